// AudioFixture: WAV writing, oggenc/oggdec through the shell, and driver selection by environment.
#include "audio/audio_fixture.h"

#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <fstream>

namespace AudioFixture {

namespace {

void put16(std::ofstream& out, uint16_t value)
{
    // Low byte first, as WAV requires: 0x1234 is written as 0x34 then 0x12.
    const char bytes[2] = {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, uint32_t value)
{
    // The low half is written first, so the whole 32-bit value ends up little-endian.
    put16(out, static_cast<uint16_t>(value & 0xffff));
    put16(out, static_cast<uint16_t>(value >> 16));
}

bool run(const std::string& command)
{
    // Only an exit status of 0 counts as success; a failed command or a shell that cannot run
    // gives false.
    return std::system(command.c_str()) == 0;
}

}

std::vector<int16_t> tone(int sampleRate, int channels, double hz, double seconds,
                          const std::vector<double>& amplitudes, double silenceSeconds)
{
    // Truncated to whole frames: 0.5 s at 44100 Hz gives 22050 frames.
    const size_t frames = static_cast<size_t>(seconds * sampleRate);
    const size_t silent = static_cast<size_t>(silenceSeconds * sampleRate);
    // The silent tail keeps the zeros it starts with. amplitudes needs at least `channels`
    // entries.
    std::vector<int16_t> samples((frames + silent) * channels, 0);
    const double twoPi = 6.283185307179586;
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[i * channels + c] = static_cast<int16_t>(std::lround(
                32767.0 * amplitudes[c] * std::cos(twoPi * hz * static_cast<double>(i) / sampleRate)));
    return samples;
}

std::string makeOgg(const TempDir& dir, const std::string& name, int sampleRate, int channels,
                    const std::vector<int16_t>& samples)
{
    const std::string wav = dir.file(name + ".wav");
    const std::string ogg = dir.file(name + ".ogg");
    {
        std::ofstream out(wav, std::ios::binary);
        // Two bytes per 16-bit sample.
        const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
        out.write("RIFF", 4);
        // 36 counts the bytes after this field up to the sample data: "WAVEfmt " (8), the 16-byte
        // format block, and "data" with its size (8), plus 4.
        put32(out, 36 + dataBytes);
        out.write("WAVEfmt ", 8);
        put32(out, 16);
        put16(out, 1);   // PCM
        put16(out, static_cast<uint16_t>(channels));
        put32(out, static_cast<uint32_t>(sampleRate));
        // Byte rate, followed by block align: stereo at 44100 Hz gives 176400 bytes per second and
        // 4 bytes per frame.
        put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
        put16(out, static_cast<uint16_t>(channels * 2));
        put16(out, 16);
        out.write("data", 4);
        put32(out, dataBytes);
        for (int16_t sample : samples)
            put16(out, static_cast<uint16_t>(sample));
        // A failed write returns an empty path, just as a failed encode does, so callers check for
        // one condition only.
        if (!out)
            return "";
    }
    // Paths are single-quoted for the shell. -Q keeps oggenc quiet and -q 6 sets the quality.
    if (!run("oggenc -Q -q 6 -o '" + ogg + "' '" + wav + "'"))
        return "";
    return ogg;
}

std::vector<int16_t> decode(const TempDir& dir, const std::string& ogg)
{
    const std::string raw = dir.file("decoded.raw");
    // -R: headerless little-endian signed 16-bit, the same layout the disk driver writes.
    if (!run("oggdec -Q -R -o '" + raw + "' '" + ogg + "'"))
        return {};
    return readPcm(raw);
}

std::vector<int16_t> readPcm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<int16_t> samples;
    unsigned char bytes[2];
    // Reads whole two-byte pairs only; an odd byte at the end is dropped.
    while (in.read(reinterpret_cast<char*>(bytes), 2))
        samples.push_back(static_cast<int16_t>(bytes[0] | (bytes[1] << 8)));
    return samples;
}

void useDriver(const char* driver, const std::string& captureFile)
{
    // The final 1 overwrites any value already set in the environment.
    setenv("SDL_AUDIODRIVER", driver, 1);
    // An empty captureFile leaves SDL_DISKAUDIOFILE as it was.
    if (!captureFile.empty())
        setenv("SDL_DISKAUDIOFILE", captureFile.c_str(), 1);
}

int openFileCount()
{
    int count = 0;
    // Counts every entry, including "." and ".." and the descriptor opendir holds itself, so only
    // the difference between two calls is meaningful. Returns 0 where the folder cannot be opened.
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir) != nullptr)
            ++count;
        closedir(dir);
    }
    return count;
}

}
