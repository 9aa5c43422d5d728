// ImageFile: reads PNG and JPEG files into tightly packed RGBA8 pixels, rows from the top of
// the picture down. The format is told by the file's first bytes, never by its name. No GL.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct RgbaImage {
    int width = 0;    // pixels
    int height = 0;   // pixels
    std::vector<unsigned char> pixels;   // width × height × 4 bytes: R, G, B, A
};

enum class ImageFormat { Unknown, Png, Jpeg };

// Larger images are refused from their header, before any pixel memory is taken.
constexpr long long maxImagePixels = 64LL * 1024 * 1024;
// Files are read whole; no image the show can use comes near this.
constexpr long long maxImageFileBytes = 512LL * 1024 * 1024;

ImageFormat detectImageFormat(const unsigned char* data, size_t size);

// Decodes a PNG or JPEG held in memory. Images wider or taller than maxSide pixels, or over
// maxImagePixels, are refused. On false, image is left as it was and `why`, when given, holds
// a short reason ("not a PNG or JPEG image", "cut short", "too large ...", "damaged ...").
bool decodeImage(const unsigned char* data, size_t size, int maxSide, RgbaImage& image,
                 std::string* why = nullptr);

// Reads the file at path (a regular file only, never blocking) and decodes it as decodeImage does.
bool readImageFile(const char* path, int maxSide, RgbaImage& image, std::string* why = nullptr);

// Writes an 8-bit RGBA PNG, rows from the top; false when the file cannot be written.
bool writePngFile(const char* path, const RgbaImage& image);
