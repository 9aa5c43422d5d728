// Image files for the decoder and texture tests, made by the tests themselves: PNG through
// libpng, JPEG through TurboJPEG, an independent JPEG decode through djpeg, and headers that
// announce sizes no decoder should try to allocate.
#pragma once

#include "scratch_folder.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace ImageFixtures {

using Bytes = std::vector<unsigned char>;

// A folder of its own per test program run, removed when the program ends.
inline std::string scratchPath(const std::string& name)
{
    static const ScratchFolder folder("pellum-images");
    return folder.path + "/" + name;
}

inline void writeFile(const std::string& path, const Bytes& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

inline Bytes readFile(const std::string& path)
{
    Bytes bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    unsigned char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(file);
    return bytes;
}

// Pixels that differ in every channel from row to row and column to column.
inline Bytes pattern(int width, int height, int channels)
{
    Bytes pixels(static_cast<size_t>(width) * height * channels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                pixels[(static_cast<size_t>(y) * width + x) * channels + c] =
                    static_cast<unsigned char>((x * 37 + y * 91 + c * 53 + x * y * 7) & 0xFF);
    return pixels;
}

// format is a libpng simplified format such as PNG_FORMAT_RGBA.
inline Bytes encodePng(int width, int height, png_uint_32 format, const Bytes& pixels)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        return {};
    Bytes bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr))
        return {};
    bytes.resize(size);
    return bytes;
}

// What the row writer below puts in the file besides the samples.
struct PngLayout {
    int bitDepth = 8;
    int colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    double gamma = 0.0;                  // the gAMA chunk's value; 0 writes none
    std::vector<png_color> palette;      // PLTE, for PNG_COLOR_TYPE_PALETTE
    std::vector<png_byte> paletteAlpha;  // tRNS for the first palette entries
};

inline void appendPngBytes(png_structp png, png_bytep data, png_size_t size)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

inline void flushNothing(png_structp) {}

// libpng's errors longjmp back here, so only trivially destructible objects live in this frame.
inline bool writePngStream(png_structp png, png_infop info, int width, int height,
                           const PngLayout& layout, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, width, height, layout.bitDepth, layout.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (layout.gamma > 0.0)
        png_set_gAMA(png, info, layout.gamma);
    if (!layout.palette.empty())
        png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
    if (!layout.paletteAlpha.empty())
        png_set_tRNS(png, info, layout.paletteAlpha.data(),
                     static_cast<int>(layout.paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// Writes samples exactly as given through libpng's row writer (16-bit samples big-endian),
// with the chunks of layout; the simplified writer cannot choose depth or gamma freely.
inline Bytes encodePngRows(int width, int height, const PngLayout& layout, const Bytes& samples)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Bytes bytes;
    const size_t rowBytes = samples.size() / static_cast<size_t>(height);
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(samples.data()) + y * rowBytes;
    if (info) {
        png_set_write_fn(png, &bytes, appendPngBytes, flushNothing);
        if (!writePngStream(png, info, width, height, layout, rows.data()))
            bytes.clear();
    }
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// rgb holds width × height × 3 bytes; subsampling is a TJSAMP_ value (TJSAMP_GRAY for grey).
inline Bytes encodeJpeg(int width, int height, const Bytes& rgb, int subsampling, int quality)
{
    tjhandle encoder = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    Bytes bytes;
    if (tjCompress2(encoder, rgb.data(), width, 0, height, TJPF_RGB, &out, &size, subsampling,
                    quality, 0) == 0)
        bytes.assign(out, out + size);
    tjFree(out);
    tjDestroy(encoder);
    return bytes;
}

// Decodes a JPEG file with libjpeg-turbo's djpeg program into RGBA (alpha 255).
inline bool djpegDecode(const std::string& path, int& width, int& height, Bytes& rgba)
{
    const std::string ppmPath = path + ".ppm";
    const std::string command = "djpeg -rgb -ppm -outfile '" + ppmPath + "' '" + path + "'";
    if (std::system(command.c_str()) != 0)
        return false;
    const Bytes ppm = readFile(ppmPath);
    std::remove(ppmPath.c_str());
    int maxValue = 0, consumed = 0;
    std::string head(ppm.begin(), ppm.begin() + std::min<size_t>(ppm.size(), 64));
    if (std::sscanf(head.c_str(), "P6 %d %d %d%n", &width, &height, &maxValue, &consumed) != 3 ||
        maxValue != 255)
        return false;
    const size_t start = static_cast<size_t>(consumed) + 1;   // one whitespace byte after maxval
    const size_t count = static_cast<size_t>(width) * height;
    if (ppm.size() < start + count * 3)
        return false;
    rgba.resize(count * 4);
    for (size_t i = 0; i < count; ++i) {
        rgba[i * 4 + 0] = ppm[start + i * 3 + 0];
        rgba[i * 4 + 1] = ppm[start + i * 3 + 1];
        rgba[i * 4 + 2] = ppm[start + i * 3 + 2];
        rgba[i * 4 + 3] = 255;
    }
    return true;
}

inline uint32_t crc32(const unsigned char* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void putBigEndian32(Bytes& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>(value >> shift));
}

// A PNG that is nothing but its signature and an RGBA IHDR announcing width × height.
inline Bytes pngHeaderOnly(uint32_t width, uint32_t height)
{
    Bytes bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putBigEndian32(bytes, 13);
    const size_t chunkStart = bytes.size();
    bytes.insert(bytes.end(), {'I', 'H', 'D', 'R'});
    putBigEndian32(bytes, width);
    putBigEndian32(bytes, height);
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0});   // 8 bits, RGBA, deflate, no filter, no interlace
    putBigEndian32(bytes, crc32(bytes.data() + chunkStart, bytes.size() - chunkStart));
    return bytes;
}

// A real JPEG whose frame header is rewritten to announce width × height.
inline Bytes jpegAnnouncing(uint16_t width, uint16_t height)
{
    Bytes bytes = encodeJpeg(16, 16, pattern(16, 16, 3), TJSAMP_444, 90);
    for (size_t i = 0; i + 8 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = static_cast<unsigned char>(height >> 8);
            bytes[i + 6] = static_cast<unsigned char>(height);
            bytes[i + 7] = static_cast<unsigned char>(width >> 8);
            bytes[i + 8] = static_cast<unsigned char>(width);
            break;
        }
    }
    return bytes;
}

}
