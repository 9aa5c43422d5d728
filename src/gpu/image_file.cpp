// ImageFile: PNG through libpng's row reader, JPEG through TurboJPEG; both decode into one
// RGBA buffer that is sized from a header already checked against the limits. PNG samples
// come out as stored: libpng's simplified reader would apply the file's gamma.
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

struct PngSource {
    const unsigned char* data;
    size_t size;
    size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->offset)
        png_error(png, "truncated");
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

// Failures are answered by the return value, not printed.
void failSilently(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

// libpng reports errors by longjmp to the setjmp below, so the two functions that call into it
// hold only trivially destructible objects; everything with a destructor lives in the caller.
bool readPngHeader(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    // Every colour type and depth to 8-bit RGBA as stored: no gamma calls, so a gAMA chunk
    // changes nothing, and 16-bit samples keep their high byte.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == static_cast<png_size_t>(width) * 4;
}

bool readPngRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

bool decodePng(const unsigned char* data, size_t size, int maxSide, RgbaImage& out)
{
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failSilently, ignoreWarning);
    if (!reader.png)
        return false;
    reader.info = png_create_info_struct(reader.png);
    if (!reader.info)
        return false;
    PngSource source = {data, size, 0};
    png_set_read_fn(reader.png, &source, readFromMemory);
    png_uint_32 width = 0, height = 0;
    if (!readPngHeader(reader.png, reader.info, width, height) ||
        !sizeAllowed(width, height, maxSide))
        return false;
    RgbaImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image.pixels.data() + static_cast<size_t>(y) * width * 4;
    if (!readPngRows(reader.png, rows.data()))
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
