// WavFile: a canonical 44-byte header followed by the little-endian samples.
#include "audio/wav_file.h"

#include <cstdio>
#include <memory>

namespace {

// Stores the value little-endian, byte i taking bits 8i to 8i+7; 0x00010024 becomes 24 00 01 00.
void putU32(unsigned char* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

void putU16(unsigned char* at, uint16_t value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

}

bool writeWavFile(const char* path, const std::vector<int16_t>& samples, int rate, int channels)
{
    const uint64_t dataBytes = static_cast<uint64_t>(samples.size()) * 2;
    // The RIFF size field holds 36 + dataBytes in 32 bits, so larger data could not be described;
    // a rate or channel count below 1 is refused too.
    if (rate <= 0 || channels <= 0 || dataBytes > 0xFFFFFFFFull - 36)
        return false;
    unsigned char header[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    // Everything after this field: 36 header bytes plus the data; 100 stereo frames give 436.
    putU32(header + 4, static_cast<uint32_t>(36 + dataBytes));
    putU32(header + 16, 16);                                  // format chunk size
    putU16(header + 20, 1);                                   // integer PCM
    putU16(header + 22, static_cast<uint16_t>(channels));
    putU32(header + 24, static_cast<uint32_t>(rate));
    // 44100 Hz stereo gives 176400.
    putU32(header + 28, static_cast<uint32_t>(rate * channels * 2));   // bytes per second
    putU16(header + 32, static_cast<uint16_t>(channels * 2));          // bytes per frame
    putU16(header + 34, 16);                                            // bits per sample
    header[36] = 'd'; header[37] = 'a'; header[38] = 't'; header[39] = 'a';
    putU32(header + 40, static_cast<uint32_t>(dataBytes));

    // The deleter closes the file on every early return.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "wb"), std::fclose);
    if (!file)
        return false;
    bool written = std::fwrite(header, 1, sizeof header, file.get()) == sizeof header;
    std::vector<unsigned char> bytes(static_cast<size_t>(dataBytes));
    for (size_t i = 0; i < samples.size(); ++i)
        putU16(&bytes[2 * i], static_cast<uint16_t>(samples[i]));
    written = written && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // Released first so the deleter cannot close it twice; a failed close also returns false.
    return std::fclose(file.release()) == 0 && written;
}
