// StreamDecoder: pulls Vorbis packets with ov_read_float and interleaves them; a link of a
// chained file with a different format ends the stream rather than being played wrongly.
// vorbisfile is given no seek function: opened seekable it walks every link of the file
// first, and on a damaged later link that walk leaks the headers it has read.
#include "audio/stream_decoder.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Source frames decoded per call when converting.
constexpr int scratchFrames = 1024;
constexpr int outputChannels = 2;
constexpr int outputFrameBytes = outputChannels * static_cast<int>(sizeof(float));

// The largest Ogg page: a 27-byte header, 255 lacing values and 255 segments of 255 bytes.
constexpr long maxPageBytes = 27 + 255 + 255 * 255;
constexpr unsigned char endOfStreamFlag = 0x04;

// Opened with O_NONBLOCK so that a FIFO cannot hold the open, then checked on the descriptor
// itself: only a regular file is read.
std::FILE* openRegularFile(const char* path, std::string& why)
{
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        why = errno == ENOENT || errno == ENOTDIR ? "missing" : std::strerror(errno);
        return nullptr;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        why = S_ISDIR(status.st_mode)    ? "not a regular file (a folder)"
              : S_ISFIFO(status.st_mode) ? "not a regular file (a FIFO)"
                                         : "not a regular file";
        ::close(descriptor);
        return nullptr;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(descriptor, "rb");
    if (file == nullptr) {
        why = std::strerror(errno);
        ::close(descriptor);
    }
    return file;
}

// A complete file ends with a whole page that carries the end-of-stream flag. A copy cut
// anywhere after its headers would otherwise open and play up to the cut. Deliberately strict:
// a file with bytes appended after its last page is refused too. Leaves the file at its start.
bool endsWithFinalPage(std::FILE* in)
{
    std::vector<unsigned char> tail;
    if (std::fseek(in, 0, SEEK_END) == 0) {
        const long size = std::ftell(in);
        const long start = std::max(0L, size - maxPageBytes);
        if (size > 0 && std::fseek(in, start, SEEK_SET) == 0) {
            tail.resize(static_cast<size_t>(size - start));
            tail.resize(std::fread(tail.data(), 1, tail.size(), in));
        }
    }
    std::rewind(in);

    // Walk back over every capture pattern until one starts a page that ends exactly at the end.
    for (size_t at = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; at-- > 0;) {
        if (std::memcmp(&tail[at], "OggS", 4) != 0 || tail[at + 4] != 0)
            continue;
        const size_t segments = tail[at + 26];
        if (at + 27 + segments > tail.size())
            continue;
        size_t pageBytes = 27 + segments;
        for (size_t i = 0; i < segments; ++i)
            pageBytes += tail[at + 27 + i];
        if (at + pageBytes == tail.size())
            return (tail[at + 5] & endOfStreamFlag) != 0;
    }
    return false;
}

bool startsWithCapturePattern(std::FILE* in)
{
    char start[4] = {};
    const bool found = std::fread(start, 1, 4, in) == 4 && std::memcmp(start, "OggS", 4) == 0;
    std::rewind(in);
    return found;
}

std::string openReason(int error)
{
    switch (error) {
    case OV_ENOTVORBIS: return "not an Ogg Vorbis stream";
    case OV_EREAD: return "could not be read";
    case OV_EVERSION: return "an unsupported Vorbis version";
    default: return "damaged Ogg Vorbis headers";
    }
}

size_t readFromFile(void* out, size_t size, size_t count, void* source)
{
    return std::fread(out, size, count, static_cast<std::FILE*>(source));
}

int closeFromFile(void* source)
{
    return std::fclose(static_cast<std::FILE*>(source));
}

const ov_callbacks forwardOnly = {readFromFile, nullptr, closeFromFile, nullptr};

}

struct StreamDecoder::State {
    std::string path;
    OggVorbis_File file{};
    bool fileOpen = false;
    SDL_AudioStream* converter = nullptr;
    int channels = 0;
    long rate = 0;            // Hz
    bool looping = false;
    bool touched = false;     // something was read since the last rewind
    bool sourceEnded = false;
    long framesSinceStart = 0;
    int64_t delivered = 0;    // output frames read since the first frame, over every loop
    std::unique_ptr<float[]> scratch;

    bool openFile(std::string& why);
    void closeFile();
    int readSource(float* out, int maxFrames);
};

bool StreamDecoder::State::openFile(std::string& why)
{
    std::FILE* in = openRegularFile(path.c_str(), why);
    if (in == nullptr)
        return false;
    if (!startsWithCapturePattern(in) || !endsWithFinalPage(in)) {
        why = startsWithCapturePattern(in) ? "cut short" : "not an Ogg Vorbis stream";
        std::fclose(in);
        return false;
    }
    // On success the decoder owns the file and ov_clear closes it; on failure it is still ours.
    const int opened = ov_open_callbacks(in, &file, nullptr, 0, forwardOnly);
    if (opened != 0) {
        why = openReason(opened);
        std::fclose(in);
        return false;
    }
    fileOpen = true;
    return true;
}

void StreamDecoder::State::closeFile()
{
    if (fileOpen)
        ov_clear(&file);
    fileOpen = false;
}

StreamDecoder::StreamDecoder() : state(std::make_unique<State>()) {}

StreamDecoder::~StreamDecoder() { destroy(); }

void StreamDecoder::setLoop(bool loop) { state->looping = loop; }

bool StreamDecoder::create(const char* path, int mixRate, std::string* why)
{
    std::string reason;
    const bool created = open(path, mixRate, reason);
    if (!created && why != nullptr)
        *why = reason;
    return created;
}

bool StreamDecoder::open(const char* path, int mixRate, std::string& why)
{
    State& s = *state;
    destroy();
    why = "missing";
    if (path == nullptr || mixRate <= 0)
        return false;
    s.path = path;
    if (!s.openFile(why))
        return false;

    const vorbis_info* info = ov_info(&s.file, -1);
    if (info == nullptr || info->channels < 1 || info->channels > 8 || info->rate <= 0) {
        why = "an unsupported channel count or rate";
        destroy();
        return false;
    }
    s.channels = info->channels;
    s.rate = info->rate;
    if (s.channels != outputChannels || s.rate != mixRate) {
        s.converter = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(s.channels),
                                         static_cast<int>(s.rate), AUDIO_F32SYS, outputChannels,
                                         mixRate);
        if (s.converter == nullptr) {
            why = std::string("an unsupported channel count or rate (") + SDL_GetError() + ")";
            destroy();
            return false;
        }
        s.scratch.reset(new float[scratchFrames * s.channels]);
    }
    return true;
}

void StreamDecoder::destroy()
{
    State& s = *state;
    if (s.converter != nullptr)
        SDL_FreeAudioStream(s.converter);
    s.converter = nullptr;
    s.closeFile();
    s.path.clear();
    s.scratch.reset();
    s.channels = 0;
    s.rate = 0;
    s.looping = false;
    s.touched = false;
    s.sourceEnded = false;
    s.framesSinceStart = 0;
    s.delivered = 0;
}

bool StreamDecoder::rewind()
{
    State& s = *state;
    if (!s.fileOpen)
        return false;
    if (!s.touched)
        return true;
    std::string why;
    s.closeFile();
    if (!s.openFile(why))
        return false;
    if (s.converter != nullptr)
        SDL_AudioStreamClear(s.converter);
    s.touched = false;
    s.sourceEnded = false;
    s.framesSinceStart = 0;
    s.delivered = 0;
    return true;
}

int StreamDecoder::read(float* out, int maxFrames)
{
    const int got = readConverted(out, maxFrames);
    state->delivered += got;
    return got;
}

int64_t StreamDecoder::delivered() const
{
    return state->delivered;
}

int StreamDecoder::readConverted(float* out, int maxFrames)
{
    State& s = *state;
    if (!s.fileOpen || maxFrames <= 0)
        return 0;
    s.touched = true;
    if (s.converter == nullptr)
        return s.readSource(out, maxFrames);

    // The resampler holds some frames back, so a few puts may come before the first get.
    for (;;) {
        const int ready = SDL_AudioStreamAvailable(s.converter) / outputFrameBytes;
        if (ready > 0) {
            const int bytes = std::min(ready, maxFrames) * outputFrameBytes;
            const int got = SDL_AudioStreamGet(s.converter, out, bytes);
            return got > 0 ? got / outputFrameBytes : 0;
        }
        if (s.sourceEnded)
            return 0;
        const int frames = s.readSource(s.scratch.get(), scratchFrames);
        if (frames > 0) {
            const int bytes = frames * s.channels * static_cast<int>(sizeof(float));
            if (SDL_AudioStreamPut(s.converter, s.scratch.get(), bytes) != 0)
                s.sourceEnded = true;
        } else {
            SDL_AudioStreamFlush(s.converter);
            s.sourceEnded = true;
        }
    }
}

int64_t StreamDecoder::skip(int64_t frames)
{
    constexpr int pieceFrames = 4096;
    std::vector<float> piece(static_cast<size_t>(pieceFrames) * outputChannels);
    int64_t skipped = 0;
    while (skipped < frames) {
        const int got = read(piece.data(), static_cast<int>(std::min<int64_t>(pieceFrames, frames - skipped)));
        if (got <= 0)
            break;
        skipped += got;
    }
    return skipped;
}

int StreamDecoder::State::readSource(float* out, int maxFrames)
{
    while (!sourceEnded) {
        float** pcm = nullptr;
        int link = 0;
        const long frames = ov_read_float(&file, &pcm, maxFrames, &link);
        if (frames == OV_HOLE)
            continue;   // a gap in the data; decoding goes on after it
        if (frames < 0)
            break;
        if (frames == 0) {
            // A loop needs at least one frame per pass, or an empty file would spin here.
            std::string why;
            if (looping && framesSinceStart > 0) {
                closeFile();
                if (openFile(why)) {
                    framesSinceStart = 0;
                    continue;
                }
            }
            break;
        }
        const vorbis_info* info = ov_info(&file, link);
        if (info == nullptr || info->channels != channels || info->rate != rate)
            break;
        for (long i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                out[i * channels + c] = pcm[c][i];
        framesSinceStart += frames;
        return static_cast<int>(frames);
    }
    sourceEnded = true;
    return 0;
}
