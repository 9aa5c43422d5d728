// SoundLayer: three threads meet here. The caller's thread opens, plays and queries; the
// decoder thread keeps each playing channel's ring topped up, in chunks, under `mutex`; SDL's
// audio thread runs mixCallback, which takes no lock of ours and reads only the rings and
// atomics. Values the callback publishes for the caller (clock, levels) use sequence numbers
// so the caller never sees half of an update.
#include "audio/sound_layer.h"

#include "audio/sample_ring.h"
#include "audio/stream_decoder.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct SoundStream {
    StreamDecoder decoder;
    int channel = -1;   // caller's thread only
};

namespace {

// About 0.74 s at 44.1 kHz: how far the decoder may be starved before the music breaks up.
constexpr uint32_t ringFrames = 32768;
// The decoder refills a ring once this much is free, so it wakes about ten times a second.
constexpr uint32_t chunkFrames = 4096;
// Decoded by playStream itself, so the first callback already has music.
constexpr uint32_t prefillFrames = 8192;
constexpr auto decoderPoll = std::chrono::milliseconds(10);
constexpr int levelBlockFrames = 256;
// 16384 frames of level history, far more than any device keeps buffered.
constexpr int levelHistory = 64;

struct LevelRecord {
    std::atomic<uint64_t> tag{0};   // block index + 1; 0 while being written
    std::atomic<float> left{0.0f};
    std::atomic<float> right{0.0f};
};

struct Channel {
    // Caller writes, callback reads.
    std::atomic<bool> active{false};
    std::atomic<int> volume{0};
    // Filled by the decoder side, drained by the callback.
    SampleRing ring;
    std::atomic<bool> sourceEnded{false};   // set after the last frame was committed
    // Callback writes, caller reads: frames handed to the device and when (steady clock).
    std::atomic<uint32_t> clockSequence{0};
    std::atomic<uint64_t> framesOut{0};
    std::atomic<int64_t> callbackTimeNs{0};
    LevelRecord levels[levelHistory];
    // Callback only (reset by the caller while the channel is inactive).
    uint64_t frameCount = 0;
    uint64_t block = 0;
    float blockLeft = 0.0f, blockRight = 0.0f;
    // Under the layer mutex.
    SoundStream* stream = nullptr;
    bool decoding = false;
    // Caller's thread only.
    int64_t lastHeardFrames = 0;
};

struct LayerState {
    // A program that never closed the layer must still not leave a joinable thread behind.
    ~LayerState() { SoundLayer::close(); }

    bool started = false;
    SDL_AudioDeviceID device = 0;
    bool devicePaused = true;
    int mixRate = 0;          // Hz
    int bufferFrames = 0;
    int latencyFrames = 0;
    Channel channels[SoundLayer::channelCount];
    std::vector<std::unique_ptr<SoundStream>> streams;
    std::vector<float> mixBuffer;   // callback only

    std::mutex mutex;
    std::condition_variable wake;
    bool running = false;
    std::thread decoder;

    std::atomic<uint64_t> callbacks{0};
    std::atomic<uint64_t> framesMixed{0};
    std::atomic<uint64_t> underruns{0};
    std::atomic<uint32_t> lowestFill{0};
};

LayerState state;

int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Frames still unheard when a callback returns. SDL does not report device latency, so this
// is an estimate: the buffer just mixed, plus what the backend keeps queued ahead of it.
// dummy and disk "play" each buffer by sleeping for its length, so nothing more; pulseaudio
// keeps about one more buffer in flight, ALSA (its two-period hardware ring) about two.
int estimateLatencyFrames(const char* driver, int bufferFrames)
{
    int buffersInFlight = 1;
    if (driver != nullptr) {
        if (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0)
            buffersInFlight = 0;
        else if (std::strcmp(driver, "alsa") == 0)
            buffersInFlight = 2;
    }
    return bufferFrames * (1 + buffersInFlight);
}

void publishLevels(Channel& channel)
{
    LevelRecord& record = channel.levels[channel.block % levelHistory];
    record.tag.store(0, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    record.left.store(channel.blockLeft, std::memory_order_relaxed);
    record.right.store(channel.blockRight, std::memory_order_relaxed);
    record.tag.store(channel.block + 1, std::memory_order_release);
}

void noteLevels(Channel& channel, float left, float right)
{
    const uint64_t block = channel.frameCount / levelBlockFrames;
    if (block != channel.block) {
        publishLevels(channel);
        channel.block = block;
        channel.blockLeft = 0.0f;
        channel.blockRight = 0.0f;
    }
    channel.blockLeft = std::max(channel.blockLeft, std::min(std::fabs(left), 1.0f));
    channel.blockRight = std::max(channel.blockRight, std::min(std::fabs(right), 1.0f));
    channel.frameCount += 1;
}

void publishClock(Channel& channel, int64_t timeNs)
{
    const uint32_t sequence = channel.clockSequence.load(std::memory_order_relaxed);
    channel.clockSequence.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    channel.framesOut.store(channel.frameCount, std::memory_order_relaxed);
    channel.callbackTimeNs.store(timeNs, std::memory_order_relaxed);
    channel.clockSequence.store(sequence + 2, std::memory_order_release);
}

// Adds the channel's next frames into mix; returns false when its ring ran short.
bool mixChannel(Channel& channel, float* mix, uint32_t frames)
{
    const float gain = static_cast<float>(channel.volume.load(std::memory_order_relaxed))
                       / static_cast<float>(SoundLayer::maxVolume);
    uint32_t ready = channel.ring.readyFrames();
    const bool ended = channel.sourceEnded.load(std::memory_order_acquire);
    if (ended)
        ready = channel.ring.readyFrames();   // everything committed before the end flag
    else if (ready < state.lowestFill.load(std::memory_order_relaxed))
        state.lowestFill.store(ready, std::memory_order_relaxed);

    uint32_t done = 0;
    while (done < frames) {
        uint32_t region = 0;
        const float* source = channel.ring.readRegion(&region);
        region = std::min(region, frames - done);
        if (region == 0)
            break;
        for (uint32_t i = 0; i < region; ++i) {
            const float left = source[2 * i] * gain;
            const float right = source[2 * i + 1] * gain;
            mix[2 * (done + i)] += left;
            mix[2 * (done + i) + 1] += right;
            noteLevels(channel, left, right);
        }
        channel.ring.consume(region);
        done += region;
    }
    // Past the end the channel goes on playing silence, and its clock goes on with it.
    // Short before the end is an underrun: that gap is not music, so the clock waits.
    const bool shortRing = done < frames && !ended;
    if (ended)
        for (; done < frames; ++done)
            noteLevels(channel, 0.0f, 0.0f);
    publishLevels(channel);
    return !shortRing;
}

void mixPiece(int16_t* out, uint32_t frames, int64_t timeNs)
{
    float* mix = state.mixBuffer.data();
    std::fill(mix, mix + 2 * frames, 0.0f);
    // Counted before any channel's clock moves, so no channel is ever ahead of this count.
    state.framesMixed.fetch_add(frames, std::memory_order_relaxed);
    bool underrun = false;
    for (Channel& channel : state.channels) {
        if (!channel.active.load(std::memory_order_acquire))
            continue;
        if (!mixChannel(channel, mix, frames))
            underrun = true;
        publishClock(channel, timeNs);
    }
    for (uint32_t i = 0; i < 2 * frames; ++i) {
        const long sample = std::lrint(mix[i] * 32768.0f);
        out[i] = static_cast<int16_t>(std::clamp(sample, -32768L, 32767L));
    }
    if (underrun)
        state.underruns.fetch_add(1, std::memory_order_relaxed);
}

void mixCallback(void*, Uint8* stream, int length)
{
    const int64_t timeNs = nowNs();
    int16_t* out = reinterpret_cast<int16_t*>(stream);
    uint32_t frames = static_cast<uint32_t>(length) / (2 * sizeof(int16_t));
    const uint32_t pieceLimit = static_cast<uint32_t>(state.mixBuffer.size() / 2);
    while (frames > 0) {
        const uint32_t piece = std::min(frames, pieceLimit);
        mixPiece(out, piece, timeNs);
        out += 2 * piece;
        frames -= piece;
    }
    state.callbacks.fetch_add(1, std::memory_order_relaxed);
}

// Under the layer mutex. Returns the frames added.
uint32_t refill(Channel& channel, uint32_t maxFrames)
{
    uint32_t written = 0;
    while (written < maxFrames && channel.decoding) {
        uint32_t region = 0;
        float* target = channel.ring.writeRegion(&region);
        region = std::min(region, maxFrames - written);
        if (region == 0)
            break;
        const int got = channel.stream->decoder.read(target, static_cast<int>(region));
        if (got <= 0) {
            channel.decoding = false;
            channel.sourceEnded.store(true, std::memory_order_release);
            break;
        }
        channel.ring.commit(static_cast<uint32_t>(got));
        written += static_cast<uint32_t>(got);
    }
    return written;
}

void decoderLoop()
{
    std::unique_lock<std::mutex> lock(state.mutex);
    while (state.running) {
        bool anyDecoding = false;
        bool worked = false;
        for (Channel& channel : state.channels) {
            if (channel.stream == nullptr || !channel.decoding)
                continue;
            anyDecoding = true;
            if (channel.ring.freeFrames() >= chunkFrames && refill(channel, chunkFrames) > 0)
                worked = true;
        }
        if (worked) {
            // Let the caller in between chunks.
            lock.unlock();
            std::this_thread::yield();
            lock.lock();
        } else if (anyDecoding) {
            state.wake.wait_for(lock, decoderPoll);
        } else {
            state.wake.wait(lock);
        }
    }
}

bool isKnown(const SoundStream* stream)
{
    if (stream == nullptr)
        return false;
    for (const auto& owned : state.streams)
        if (owned.get() == stream)
            return true;
    return false;
}

bool isPlaying(int channel)
{
    return state.started && channel >= 0 && channel < SoundLayer::channelCount
           && state.channels[channel].stream != nullptr;
}

// Frames of the channel that have been heard, never less than at the previous call.
int64_t heardFrames(Channel& channel)
{
    uint64_t framesOut = 0;
    int64_t callbackTime = 0;
    for (;;) {
        const uint32_t before = channel.clockSequence.load(std::memory_order_acquire);
        framesOut = channel.framesOut.load(std::memory_order_relaxed);
        callbackTime = channel.callbackTimeNs.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        const uint32_t after = channel.clockSequence.load(std::memory_order_relaxed);
        if (before == after && (before & 1) == 0)
            break;
        std::this_thread::yield();
    }
    if (callbackTime == 0)
        return channel.lastHeardFrames;

    const int64_t handed = static_cast<int64_t>(framesOut);
    const int64_t elapsedNs = std::clamp<int64_t>(nowNs() - callbackTime, 0, 1000000000);
    const int64_t elapsed = elapsedNs * state.mixRate / 1000000000;
    // Between callbacks the device plays at most one buffer.
    int64_t heard = handed - state.latencyFrames + std::min<int64_t>(elapsed, state.bufferFrames);
    heard = std::clamp<int64_t>(heard, 0, handed);
    channel.lastHeardFrames = std::max(channel.lastHeardFrames, heard);
    return channel.lastHeardFrames;
}

void resetChannel(Channel& channel)
{
    channel.ring.reset();
    channel.sourceEnded.store(false, std::memory_order_relaxed);
    channel.volume.store(SoundLayer::maxVolume, std::memory_order_relaxed);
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

}

namespace SoundLayer {

int version()
{
    SDL_version linked;
    SDL_GetVersion(&linked);
    return versionNumber(linked.major, linked.minor, linked.patch);
}

bool versionAccepted(int number)
{
    return number >= minimumVersion;
}

bool init(int mixRate, int bufferFrames)
{
    close();
    if (mixRate <= 0 || bufferFrames <= 0 || bufferFrames > 65535)
        return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;

    SDL_AudioSpec wanted{};
    wanted.freq = mixRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(bufferFrames);
    wanted.callback = mixCallback;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants behind the callback.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }

    state.device = device;
    state.devicePaused = true;
    state.mixRate = mixRate;
    state.bufferFrames = obtained.samples;
    state.latencyFrames = estimateLatencyFrames(SDL_GetCurrentAudioDriver(), obtained.samples);
    state.mixBuffer.assign(static_cast<size_t>(obtained.samples) * 2, 0.0f);
    for (Channel& channel : state.channels) {
        channel.ring.create(ringFrames);
        resetChannel(channel);
    }
    state.callbacks.store(0);
    state.framesMixed.store(0);
    state.underruns.store(0);
    state.lowestFill.store(ringFrames);
    state.running = true;
    state.decoder = std::thread(decoderLoop);
    state.started = true;
    return true;
}

void close()
{
    // Closing the device waits for SDL's audio thread, so the callback is over after this.
    if (state.device != 0)
        SDL_CloseAudioDevice(state.device);
    state.device = 0;
    if (state.decoder.joinable()) {
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            state.running = false;
        }
        state.wake.notify_all();
        state.decoder.join();
    }
    for (Channel& channel : state.channels) {
        channel.active.store(false);
        channel.stream = nullptr;
        channel.decoding = false;
        channel.ring.destroy();
    }
    for (auto& stream : state.streams)
        stream->channel = -1;
    state.streams.clear();
    state.mixBuffer.clear();
    if (state.started)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state.started = false;
}

SoundStream* openStream(const char* path)
{
    if (!state.started)
        return nullptr;
    auto stream = std::make_unique<SoundStream>();
    if (!stream->decoder.create(path, state.mixRate))
        return nullptr;
    state.streams.push_back(std::move(stream));
    return state.streams.back().get();
}

bool closeStream(SoundStream* stream)
{
    if (!isKnown(stream))
        return false;
    stopStream(stream);
    state.streams.erase(std::find_if(state.streams.begin(), state.streams.end(),
                                     [stream](const auto& owned) { return owned.get() == stream; }));
    return true;
}

bool setStreamLoop(SoundStream* stream, bool loop)
{
    if (!isKnown(stream))
        return false;
    std::lock_guard<std::mutex> lock(state.mutex);
    stream->decoder.setLoop(loop);
    return true;
}

int playStream(SoundStream* stream)
{
    if (!state.started || !isKnown(stream) || stream->channel >= 0)
        return -1;
    int index = 0;
    while (index < channelCount && state.channels[index].stream != nullptr)
        ++index;
    if (index == channelCount)
        return -1;

    Channel& channel = state.channels[index];
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!stream->decoder.rewind())
            return -1;
        resetChannel(channel);
        channel.stream = stream;
        channel.decoding = true;
        stream->channel = index;
        refill(channel, prefillFrames);
    }
    channel.active.store(true, std::memory_order_release);
    if (state.devicePaused) {
        SDL_PauseAudioDevice(state.device, 0);
        state.devicePaused = false;
    }
    state.wake.notify_one();
    return index;
}

bool stopStream(SoundStream* stream)
{
    if (!isKnown(stream) || stream->channel < 0)
        return false;
    Channel& channel = state.channels[stream->channel];
    // Waits for a callback in progress, so the ring is free to reuse afterwards.
    SDL_LockAudioDevice(state.device);
    channel.active.store(false, std::memory_order_relaxed);
    SDL_UnlockAudioDevice(state.device);
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        channel.stream = nullptr;
        channel.decoding = false;
    }
    stream->channel = -1;
    return true;
}

int streamPositionMs(SoundStream* stream)
{
    if (!isKnown(stream) || stream->channel < 0)
        return 0;
    const int64_t heard = heardFrames(state.channels[stream->channel]);
    return static_cast<int>(heard * 1000 / state.mixRate);
}

bool setChannelVolume(int channel, int volume)
{
    if (!isPlaying(channel))
        return false;
    state.channels[channel].volume.store(std::clamp(volume, 0, maxVolume),
                                         std::memory_order_relaxed);
    return true;
}

int channelVolume(int channel)
{
    if (!isPlaying(channel))
        return -1;
    return state.channels[channel].volume.load(std::memory_order_relaxed);
}

bool channelLevels(int channel, float* left, float* right)
{
    if (!isPlaying(channel))
        return false;
    Channel& playing = state.channels[channel];
    const int64_t heard = heardFrames(playing);
    const uint64_t handed = playing.framesOut.load(std::memory_order_relaxed);
    float heardLeft = 0.0f, heardRight = 0.0f;
    if (handed > 0) {
        // The frame now at the speaker, or the last one handed over if all have been heard.
        const uint64_t frame = std::min<uint64_t>(static_cast<uint64_t>(heard), handed - 1);
        const uint64_t block = frame / levelBlockFrames;
        const LevelRecord& record = playing.levels[block % levelHistory];
        // A record caught mid-write reads again; the writer holds it for nanoseconds.
        for (int attempt = 0; attempt < 4; ++attempt) {
            const uint64_t tag = record.tag.load(std::memory_order_acquire);
            const float blockLeft = record.left.load(std::memory_order_relaxed);
            const float blockRight = record.right.load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            if (tag == block + 1 && record.tag.load(std::memory_order_relaxed) == tag) {
                heardLeft = blockLeft;
                heardRight = blockRight;
                break;
            }
        }
    }
    *left = heardLeft;
    *right = heardRight;
    return true;
}

SoundStats stats()
{
    SoundStats result;
    result.callbacks = state.callbacks.load(std::memory_order_relaxed);
    result.framesMixed = state.framesMixed.load(std::memory_order_relaxed);
    result.underruns = state.underruns.load(std::memory_order_relaxed);
    result.lowestFillFrames = state.lowestFill.load(std::memory_order_relaxed);
    return result;
}

}
