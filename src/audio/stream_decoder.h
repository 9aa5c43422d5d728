// StreamDecoder: one Ogg Vorbis file streamed from disk and delivered as stereo float frames
// at the mix rate. Files of another rate or channel count go through an SDL audio stream.
// The file is read front to back only; going back to its start opens it again.
// Not thread-safe: its owner serialises every call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class StreamDecoder {
public:
    StreamDecoder();
    ~StreamDecoder();
    StreamDecoder(const StreamDecoder&) = delete;
    StreamDecoder& operator=(const StreamDecoder&) = delete;

    // False when the file is missing, not a regular file, cut short or not a Vorbis stream;
    // `why`, when given, then says which.
    bool create(const char* path, int mixRate, std::string* why = nullptr);
    void destroy();
    void setLoop(bool loop);
    // Back to the first frame (the file is opened again); false when it no longer opens.
    bool rewind();
    // Up to maxFrames interleaved stereo frames; 0 only at the end (never, when looping).
    int read(float* out, int maxFrames);
    // Decodes and drops up to `frames` frames; returns how many there were before the end.
    int64_t skip(int64_t frames);
    // Frames read (or skipped) since the first frame; where the next read starts.
    int64_t delivered() const;

private:
    int readConverted(float* out, int maxFrames);
    bool open(const char* path, int mixRate, std::string& why);

    struct State;   // the decoder and converter handles, kept out of this header
    std::unique_ptr<State> state;
};
