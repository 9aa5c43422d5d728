// SoundLayer's mixer: what SDL's audio thread runs. It takes no lock of ours and touches only
// the channels' rings and atomics, so a slow decoder never holds up the device.
#include "audio/sound_layer_state.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace SoundLayerInternal {

void mixPiece(int16_t* out, uint32_t frames, int64_t timeNs)
{
    float* mix = state.mixBuffer.data();
    std::fill(mix, mix + 2 * frames, 0.0f);
    // Counted before any channel's clock moves, so no channel is ever ahead of this count.
    state.framesMixed.fetch_add(frames, std::memory_order_relaxed);
    bool underrun = false;
    for (SoundChannel& channel : state.channels) {
        if (!channel.active.load(std::memory_order_acquire))
            continue;
        const MixResult result = mixChannel(channel, mix, frames, timeNs);
        if (result.shortRing)
            underrun = true;
        if (!result.ended && result.readyFrames < state.lowestFill.load(std::memory_order_relaxed))
            state.lowestFill.store(result.readyFrames, std::memory_order_relaxed);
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
    if (pieceLimit == 0) {
        std::memset(stream, 0, static_cast<size_t>(length));
        return;
    }
    while (frames > 0) {
        const uint32_t piece = std::min(frames, pieceLimit);
        mixPiece(out, piece, timeNs);
        out += 2 * piece;
        frames -= piece;
    }
    state.callbacks.fetch_add(1, std::memory_order_relaxed);
}

}
