// WebVorbis: owns the decoded samples between the decoder and the JavaScript that copies them
// into an AudioBuffer (web_vorbis.js); stb_vorbis (Debian's libstb-dev) does the decoding.
#include "web/web_vorbis.h"

#include <emscripten.h>

#include <vector>

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

// web_vorbis.js
extern "C" void defineDecoder();

namespace {

constexpr int maxChannels = 2;

struct {
    std::vector<float> channels[maxChannels];
    int channelCount = 0;
    int sampleRate = 0;
} decoded;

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
