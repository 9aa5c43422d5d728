// SoundLayer's decoder thread: keeps each playing channel's ring topped up from its stream, a
// chunk at a time, under the layer's mutex.
#include "audio/sound_layer_state.h"

#include <algorithm>

namespace SoundLayerInternal {

// Under the layer mutex. Returns the frames added.
uint32_t refill(SoundChannel& channel, uint32_t maxFrames)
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
        for (SoundChannel& channel : state.channels) {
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

}
