// WebVorbis: owns the decoded samples between the decoder and the JavaScript that copies them
// out (web_vorbis.js): the whole file at once, or the music as its bytes arrive (one stream at a
// time: the bytes not yet decoded wait here); stb_vorbis (Debian's libstb-dev) does the decoding.
#include "web/web_vorbis.h"

#include <emscripten.h>

#include <vector>

#define STB_VORBIS_NO_STDIO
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

namespace {

struct {
    stb_vorbis* vorbis = nullptr;
    std::vector<unsigned char> pending;   // arrived, not yet decoded
    size_t used = 0;                      // of pending, already decoded
    bool broken = false;
} stream;

void closeStream()
{
    if (stream.vorbis)
        stb_vorbis_close(stream.vorbis);
    stream.vorbis = nullptr;
    std::vector<unsigned char>().swap(stream.pending);
    stream.used = 0;
    stream.broken = false;
}

// Decodes what the pending bytes hold, appending to the decoded samples; false once the bytes
// cannot be Ogg Vorbis that this plays.
bool decodePending()
{
    if (!stream.vorbis) {
        int used = 0, error = 0;
        stream.vorbis = stb_vorbis_open_pushdata(stream.pending.data(), static_cast<int>(stream.pending.size()),
                                                 &used, &error, nullptr);
        if (!stream.vorbis)
            return error == VORBIS_need_more_data;
        const stb_vorbis_info info = stb_vorbis_get_info(stream.vorbis);
        if (info.channels < 1 || info.channels > maxChannels)
            return false;
        decoded.channelCount = info.channels;
        decoded.sampleRate = static_cast<int>(info.sample_rate);
        stream.used = static_cast<size_t>(used);
    }
    for (;;) {
        int channels = 0, samples = 0;
        float** output = nullptr;
        const int used = stb_vorbis_decode_frame_pushdata(
            stream.vorbis, stream.pending.data() + stream.used, static_cast<int>(stream.pending.size() - stream.used),
            &channels, &output, &samples);
        if (used == 0 && samples == 0)
            break;
        stream.used += static_cast<size_t>(used);
        for (int c = 0; c < decoded.channelCount && samples > 0; ++c) {
            const float* from = output[c < channels ? c : 0];
            decoded.channels[c].insert(decoded.channels[c].end(), from, from + samples);
        }
    }
    // What is decoded is let go of, once it is most of what is held.
    if (stream.used > stream.pending.size() / 2) {
        stream.pending.erase(stream.pending.begin(), stream.pending.begin() + static_cast<long>(stream.used));
        stream.used = 0;
    }
    return true;
}

}

// The streaming side of web_vorbis.js: a new stream, then each arrival of bytes; the frames
// decoded and not yet taken (pellumVorbisSamples, pellumVorbisTaken), or -1 once the bytes are not
// Ogg Vorbis this can play.
extern "C" EMSCRIPTEN_KEEPALIVE void pellumVorbisStreamOpen()
{
    closeStream();
    pellumVorbisRelease();
    decoded.channelCount = 0;
    decoded.sampleRate = 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE int pellumVorbisStreamFeed(const unsigned char* bytes, int length)
{
    if (stream.broken)
        return -1;
    stream.pending.insert(stream.pending.end(), bytes, bytes + length);
    if (!decodePending()) {
        stream.broken = true;
        return -1;
    }
    return static_cast<int>(decoded.channels[0].size());
}

extern "C" EMSCRIPTEN_KEEPALIVE void pellumVorbisTaken()
{
    for (auto& channel : decoded.channels)
        channel.clear();
}

extern "C" EMSCRIPTEN_KEEPALIVE void pellumVorbisStreamClose()
{
    closeStream();
    pellumVorbisRelease();
}

namespace WebVorbis {

void install() { defineDecoder(); }

}
