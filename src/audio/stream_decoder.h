// StreamDecoder: one Ogg Vorbis file streamed from disk and delivered as stereo float frames
// at the mix rate. Files of another rate or channel count go through an SDL audio stream.
// Not thread-safe: its owner serialises every call.
#pragma once

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <SDL.h>

#include <memory>

class StreamDecoder {
public:
    StreamDecoder() = default;
    ~StreamDecoder() { destroy(); }
    StreamDecoder(const StreamDecoder&) = delete;
    StreamDecoder& operator=(const StreamDecoder&) = delete;

    // False when the file is missing or its headers are not a complete Vorbis stream.
    bool create(const char* path, int mixRate);
    void destroy();
    void setLoop(bool loop) { looping = loop; }
    // Back to the first frame; false when the file cannot seek there.
    bool rewind();
    // Up to maxFrames interleaved stereo frames; 0 only at the end (never, when looping).
    int read(float* out, int maxFrames);

private:
    int readSource(float* out, int maxFrames);

    OggVorbis_File file{};
    bool fileOpen = false;
    SDL_AudioStream* converter = nullptr;
    int channels = 0;
    long rate = 0;            // Hz
    bool looping = false;
    bool touched = false;     // something was read since the last rewind
    bool sourceEnded = false;
    long framesSinceStart = 0;
    std::unique_ptr<float[]> scratch;
};
