// WavFile: writes 16-bit PCM as a RIFF WAVE file, for the music of a capture.
#pragma once

#include <cstdint>
#include <vector>

// Interleaved samples; false when the file cannot be written or is too large for the format.
bool writeWavFile(const char* path, const std::vector<int16_t>& samples, int rate, int channels);
