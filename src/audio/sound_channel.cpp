// SoundChannel: the callback publishes with sequence numbers (a count per clock update, the
// block index per level record) so the caller never reads half of an update, and neither side
// waits for the other.
#include "audio/sound_channel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

// Fills the current block's record in the 64-entry history: the tag goes to 0 first and to block +
// 1 last, so a reader that sees the same nonzero tag before and after its loads has a whole
// record.
void publishLevels(SoundChannel& channel)
{
    LevelRecord& record = channel.levels[channel.block % SoundChannel::levelHistory];
    record.tag.store(0, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    record.left.store(channel.blockLeft, std::memory_order_relaxed);
    record.right.store(channel.blockRight, std::memory_order_relaxed);
    record.tag.store(channel.block + 1, std::memory_order_release);
}

void noteLevels(SoundChannel& channel, float left, float right)
{
    // Blocks are 256 frames; e.g. frame 600 is in block 2, and the step from block 1 publishes
    // block 1's final peaks before block 2 starts from 0.
    const uint64_t block = channel.frameCount / SoundChannel::levelBlockFrames;
    if (block != channel.block) {
        publishLevels(channel);
        channel.block = block;
        channel.blockLeft = 0.0f;
        channel.blockRight = 0.0f;
    }
    // Each block keeps the peak of the absolute sample, capped at 1.
    channel.blockLeft = std::max(channel.blockLeft, std::min(std::fabs(left), 1.0f));
    channel.blockRight = std::max(channel.blockRight, std::min(std::fabs(right), 1.0f));
    channel.frameCount += 1;
}

void publishClock(SoundChannel& channel, int64_t timeNs)
{
    // The count is odd while the two values change and even again after, e.g. 4 → 5 → 6.
    const uint32_t sequence = channel.clockSequence.load(std::memory_order_relaxed);
    channel.clockSequence.store(sequence + 1, std::memory_order_relaxed);
    // The fence keeps the odd count ahead of the value stores for a reader that fences with
    // acquire.
    std::atomic_thread_fence(std::memory_order_release);
    channel.framesOut.store(channel.frameCount, std::memory_order_relaxed);
    channel.callbackTimeNs.store(timeNs, std::memory_order_relaxed);
    channel.clockSequence.store(sequence + 2, std::memory_order_release);
}

}

int64_t steadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// With every tag at 0 no record matches a block, so the levels read 0 until the callback publishes
// again.
void resetChannel(SoundChannel& channel, int volume)
{
    channel.ring.reset();
    channel.sourceEnded.store(false, std::memory_order_relaxed);
    channel.volume.store(volume, std::memory_order_relaxed);
    channel.framesOut.store(0, std::memory_order_relaxed);
    channel.callbackTimeNs.store(0, std::memory_order_relaxed);
    for (LevelRecord& record : channel.levels)
        record.tag.store(0, std::memory_order_relaxed);
    channel.frameCount = 0;
    channel.block = 0;
    channel.blockLeft = 0.0f;
    channel.blockRight = 0.0f;
    channel.lastHeardFrames = 0;
}

MixResult mixChannel(SoundChannel& channel, float* mix, uint32_t frames, int64_t timeNs)
{
    MixResult result;
    // A volume of 0..255 becomes a gain of 0..1; e.g. 192 gives about 0.75.
    const float gain = static_cast<float>(channel.volume.load(std::memory_order_relaxed)) / 255.0f;
    result.readyFrames = channel.ring.readyFrames();
    // The acquire load of the flag makes every frame committed before it visible, so the second
    // count includes them all.
    result.ended = channel.sourceEnded.load(std::memory_order_acquire);
    if (result.ended)
        result.readyFrames = channel.ring.readyFrames();   // all was committed before the flag

    uint32_t done = 0;
    // Ready frames may come in two regions when they wrap, so regions are taken until the buffer
    // is full or none are ready.
    while (done < frames) {
        uint32_t region = 0;
        const float* source = channel.ring.readRegion(&region);
        region = std::min(region, frames - done);
        if (region == 0)
            break;
        for (uint32_t i = 0; i < region; ++i) {
            const float left = source[2 * i] * gain;
            const float right = source[2 * i + 1] * gain;
            // The samples are added, not assigned, so several channels can mix into one buffer.
            mix[2 * (done + i)] += left;
            mix[2 * (done + i) + 1] += right;
            noteLevels(channel, left, right);
        }
        // Slots go back to the producer only after the region is mixed.
        channel.ring.consume(region);
        done += region;
    }
    // Short before the end, the gap is not music, so the clock waits for it.
    result.shortRing = done < frames && !result.ended;
    // The silent rest of the buffer is still counted as frames with zero levels, so framesOut
    // grows by the whole buffer.
    if (result.ended)
        for (; done < frames; ++done)
            noteLevels(channel, 0.0f, 0.0f);
    // The block in progress is published each callback too, so its partial peak can be read before
    // the block fills.
    publishLevels(channel);
    publishClock(channel, timeNs);
    return result;
}

int64_t heardFrames(SoundChannel& channel, const DeviceTiming& timing, int64_t nowNs)
{
    uint64_t framesOut = 0;
    int64_t callbackTime = 0;
    for (;;) {
        // The reads are retried until the count is the same before and after and even, so no
        // update ran between them.
        const uint32_t before = channel.clockSequence.load(std::memory_order_acquire);
        framesOut = channel.framesOut.load(std::memory_order_relaxed);
        callbackTime = channel.callbackTimeNs.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        const uint32_t after = channel.clockSequence.load(std::memory_order_relaxed);
        if (before == after && (before & 1) == 0)
            break;
        std::this_thread::yield();
    }
    // Before any callback the previous answer stands, which starts at 0.
    if (callbackTime == 0)
        return channel.lastHeardFrames;

    // Handed over, less what the device still holds, plus what it has played since; between
    // two callbacks it plays at most one buffer.
    const int64_t handed = static_cast<int64_t>(framesOut);
    // The time since the callback is clamped to 0..1 s, then to one buffer; e.g. 5 ms at 44100 Hz
    // gives 220 frames, under a buffer of 1024.
    const int64_t elapsedNs = std::clamp<int64_t>(nowNs - callbackTime, 0, 1000000000);
    const int64_t elapsed = std::min<int64_t>(elapsedNs * timing.mixRate / 1000000000,
                                              timing.bufferFrames);
    // e.g. 10240 handed, 2048 latency and 220 elapsed give 8412 heard; the result never goes below
    // 0 or above what was handed.
    const int64_t heard = std::clamp<int64_t>(handed - timing.latencyFrames + elapsed, 0, handed);
    // Keeping the largest answer stops the position stepping back when a new callback's estimate
    // lands lower.
    channel.lastHeardFrames = std::max(channel.lastHeardFrames, heard);
    return channel.lastHeardFrames;
}

void heardLevels(SoundChannel& channel, const DeviceTiming& timing, int64_t nowNs, float* left,
                 float* right)
{
    *left = 0.0f;
    *right = 0.0f;
    const int64_t heard = heardFrames(channel, timing, nowNs);
    const uint64_t handed = channel.framesOut.load(std::memory_order_relaxed);
    // With nothing handed over both levels stay 0.
    if (handed == 0)
        return;
    // The frame now at the speaker, or the last one handed over if all have been heard.
    const uint64_t frame = std::min<uint64_t>(static_cast<uint64_t>(heard), handed - 1);
    // e.g. frame 8412 is in block 32, kept in record 32 % 64 = 32.
    const uint64_t block = frame / SoundChannel::levelBlockFrames;
    const LevelRecord& record = channel.levels[block % SoundChannel::levelHistory];
    // A record caught mid-write reads again; the writer holds it for nanoseconds.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // The tag must equal block + 1 both before and after the value loads; otherwise the record
        // is being written or already holds a later block, and after four tries the levels stay 0.
        const uint64_t tag = record.tag.load(std::memory_order_acquire);
        const float blockLeft = record.left.load(std::memory_order_relaxed);
        const float blockRight = record.right.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (tag == block + 1 && record.tag.load(std::memory_order_relaxed) == tag) {
            *left = blockLeft;
            *right = blockRight;
            return;
        }
    }
}
