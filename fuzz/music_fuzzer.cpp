// Music fuzzer: arbitrary bytes as the show's music file, through the calls the show makes:
// the offline sound layer, MusicStream::open on a file (with every check the file path gets),
// play, the first seconds mixed, then the position and levels queried as the meter does.
// The bytes go to a file of this process on a memory file system, rewritten for each input.
#include "audio/music_stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr int renderedMs = 2000;
constexpr int stepMs = 100;

const std::string& scratchPath()
{
    static const std::string path = [] {
        const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(folder) + "/pellum-music-fuzz-" + std::to_string(getpid()) + ".ogg";
    }();
    return path;
}

bool writeScratch(const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(scratchPath().c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

void checkQuery(int untilMs)
{
    float position = 0.0f, left = 0.0f, right = 0.0f;
    MusicStream::query(&position, &left, &right);
    if (!(position >= 0.0f && position <= static_cast<float>(untilMs) + 1.0f))
        std::abort();
    if (!(left >= 0.0f && left <= 1.0f && right >= 0.0f && right <= 1.0f))
        std::abort();
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::atexit([] { std::remove(scratchPath().c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeScratch(data, size))
        std::abort();
    MusicStream::resetSlots();
    if (!MusicStream::initOffline())
        std::abort();
    if (MusicStream::open(scratchPath().c_str())) {
        MusicStream::play(false);
        MusicStream::setVolumePercent(75);
        for (int ms = stepMs; ms <= renderedMs; ms += stepMs) {
            MusicStream::renderUntil(ms, nullptr);
            checkQuery(ms);
        }
        MusicStream::stop();
    }
    MusicStream::closeAll();
    return 0;
}
