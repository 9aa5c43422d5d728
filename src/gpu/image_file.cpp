// ImageFile: PNG through libpng's simplified API, JPEG through TurboJPEG; both decode into
// one RGBA buffer that is sized from a header already checked against the limits.
#include "gpu/image_file.h"

#include <png.h>
#include <turbojpeg.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr unsigned char pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char jpegSignature[] = {0xFF, 0xD8, 0xFF};

bool sizeAllowed(long long width, long long height, int maxSide)
{
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide &&
           width * height <= maxImagePixels;
}

bool decodePng(const unsigned char* data, size_t size, int maxSide, RgbaImage& out)
{
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size))
        return false;
    if (!sizeAllowed(png.width, png.height, maxSide)) {
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    RgbaImage image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    // A zero row stride means rows packed top first; on failure libpng frees its own state.
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr))
        return false;
    out = std::move(image);
    return true;
}

struct TurboJpegCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

bool decodeJpeg(const unsigned char* data, size_t size, int maxSide, RgbaImage& out)
{
    const std::unique_ptr<void, TurboJpegCloser> decoder(tjInitDecompress());
    if (!decoder)
        return false;
    int width = 0, height = 0, subsampling = 0, colourSpace = 0;
    if (tjDecompressHeader3(decoder.get(), data, size, &width, &height, &subsampling,
                            &colourSpace) != 0)
        return false;
    if (!sizeAllowed(width, height, maxSide))
        return false;
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    // Warnings (a truncated stream decodes with grey filler) count as failures.
    if (tjDecompress2(decoder.get(), data, size, image.pixels.data(), width, 0, height, TJPF_RGBA,
                      TJFLAG_ACCURATEDCT) != 0)
        return false;
    out = std::move(image);
    return true;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool readWholeFile(const char* path, std::vector<unsigned char>& bytes)
{
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(file.get());
    if (size <= 0 || size > maxImageFileBytes || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;
    bytes.resize(static_cast<size_t>(size));
    return std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

}

ImageFormat detectImageFormat(const unsigned char* data, size_t size)
{
    if (size >= sizeof(pngSignature) && std::memcmp(data, pngSignature, sizeof(pngSignature)) == 0)
        return ImageFormat::Png;
    if (size >= sizeof(jpegSignature) &&
        std::memcmp(data, jpegSignature, sizeof(jpegSignature)) == 0)
        return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

bool decodeImage(const unsigned char* data, size_t size, int maxSide, RgbaImage& image)
{
    switch (detectImageFormat(data, size)) {
    case ImageFormat::Png:
        return decodePng(data, size, maxSide, image);
    case ImageFormat::Jpeg:
        return decodeJpeg(data, size, maxSide, image);
    case ImageFormat::Unknown:
        break;
    }
    return false;
}

bool readImageFile(const char* path, int maxSide, RgbaImage& image)
{
    std::vector<unsigned char> bytes;
    if (!path || !readWholeFile(path, bytes))
        return false;
    return decodeImage(bytes.data(), bytes.size(), maxSide, image);
}

bool writePngFile(const char* path, const RgbaImage& image)
{
    if (image.width <= 0 || image.height <= 0
        || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4)
        return false;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    const bool written = png_image_write_to_file(&png, path, 0, image.pixels.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return written;
}
