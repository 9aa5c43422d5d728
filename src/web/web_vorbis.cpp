// WebVorbis: owns the decoded samples between the decoder and the JavaScript that copies them
// into an AudioBuffer; stb_vorbis (Debian's libstb-dev) does the decoding.
#include "web/web_vorbis.h"

#include <emscripten.h>

#include <vector>

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace {

constexpr int maxChannels = 2;

struct {
    std::vector<float> channels[maxChannels];
    int channelCount = 0;
    int sampleRate = 0;
} decoded;

EM_JS(void, defineDecoder, (), {
    Module.pellumDecodeWasm = function(arrayBuffer) {
        var bytes = new Uint8Array(arrayBuffer);
        var pointer = Module._malloc(bytes.length);
        HEAPU8.set(bytes, pointer);
        var frames = Module._pellumDecodeVorbis(pointer, bytes.length);
        Module._free(pointer);
        if (frames <= 0) throw new Error('the wasm decoder cannot read the music');
        var channels = Module._pellumVorbisChannels();
        var rate = Module._pellumVorbisRate();
        // createBuffer of an offline context: AudioBuffer's own constructor is newer.
        var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
        var buffer = new Offline(channels, 1, rate).createBuffer(channels, frames, rate);
        for (var c = 0; c < channels; ++c) {
            var samples = HEAPF32.subarray(Module._pellumVorbisSamples(c) >> 2,
                                           (Module._pellumVorbisSamples(c) >> 2) + frames);
            buffer.getChannelData(c).set(samples);
        }
        Module._pellumVorbisRelease();
        return buffer;
    };
});

}

// The module's side of Module.pellumDecodeWasm: decodes the whole file into the samples held
// here; the number of frames per channel, or -1 when the bytes are not Ogg Vorbis this can play.
extern "C" EMSCRIPTEN_KEEPALIVE int pellumDecodeVorbis(const unsigned char* bytes, int length)
{
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(bytes, length, &error, nullptr);
    if (!vorbis)
        return -1;
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels < 1 || info.channels > maxChannels) {
        stb_vorbis_close(vorbis);
        return -1;
    }
    decoded.channelCount = info.channels;
    decoded.sampleRate = static_cast<int>(info.sample_rate);
    const unsigned int expected = stb_vorbis_stream_length_in_samples(vorbis);
    for (auto& channel : decoded.channels) {
        channel.clear();
        channel.reserve(expected);
    }
    constexpr int block = 4096;
    std::vector<float> parts[maxChannels];
    float* outputs[maxChannels] = {};
    for (int c = 0; c < info.channels; ++c) {
        parts[c].resize(block);
        outputs[c] = parts[c].data();
    }
    for (;;) {
        const int got = stb_vorbis_get_samples_float(vorbis, info.channels, outputs, block);
        if (got <= 0)
            break;
        for (int c = 0; c < info.channels; ++c)
            decoded.channels[c].insert(decoded.channels[c].end(), outputs[c], outputs[c] + got);
    }
    stb_vorbis_close(vorbis);
    const int frames = static_cast<int>(decoded.channels[0].size());
    return frames > 0 ? frames : -1;
}

extern "C" EMSCRIPTEN_KEEPALIVE int pellumVorbisChannels() { return decoded.channelCount; }

extern "C" EMSCRIPTEN_KEEPALIVE int pellumVorbisRate() { return decoded.sampleRate; }

extern "C" EMSCRIPTEN_KEEPALIVE const float* pellumVorbisSamples(int channel)
{
    return decoded.channels[channel].data();
}

// Once copied into the AudioBuffer, the module's copy is only memory.
extern "C" EMSCRIPTEN_KEEPALIVE void pellumVorbisRelease()
{
    for (auto& channel : decoded.channels)
        std::vector<float>().swap(channel);
}

namespace WebVorbis {

void install() { defineDecoder(); }

}
