// ImageFile: PNG through libpng's row reader, JPEG through TurboJPEG; both decode into one
// RGBA buffer that is sized from a header already checked against the limits. PNG samples
// come out as stored: libpng's simplified reader would apply the file's gamma.
#include "gpu/image_file.h"

#include "platform/file_system.h"

#include <png.h>
#include <turbojpeg.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr unsigned char pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char jpegSignature[] = {0xFF, 0xD8, 0xFF};

// Empty when the size can be decoded, otherwise why not.
std::string sizeProblem(long long width, long long height, int maxSide)
{
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width <= 0 || height <= 0)
        return "damaged (" + size + ")";
    if (width > maxSide || height > maxSide)
        return "too large for this GL (" + size + "; it allows at most " + std::to_string(maxSide) +
               " x " + std::to_string(maxSide) + ")";
    if (width * height > maxImagePixels)
        return "too large (" + size + "; at most " + std::to_string(maxImagePixels) + " pixels)";
    return std::string();
}

constexpr char truncatedMessage[] = "truncated";
constexpr size_t messageSize = 160;

struct PngSource {
    const unsigned char* data;
    size_t size;
    size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->offset)
        png_error(png, truncatedMessage);
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

// Failures are answered by the return value, not printed; libpng's words are kept for the reason.
void failSilently(png_structp png, png_const_charp message)
{
    char* kept = static_cast<char*>(png_get_error_ptr(png));
    if (kept != nullptr && message != nullptr) {
        std::strncpy(kept, message, messageSize - 1);
        kept[messageSize - 1] = '\0';
    }
    png_longjmp(png, 1);
}

std::string pngReason(const char* message)
{
    if (std::strcmp(message, truncatedMessage) == 0)
        return "cut short";
    return std::string("damaged PNG data (") + (*message ? message : "unknown error") + ")";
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

bool decodePng(const unsigned char* data, size_t size, int maxSide, RgbaImage& out, std::string& why)
{
    // The size first, from the IHDR chunk that must follow the signature, so that a file too
    // large for the GL is called that even when it is cut short too.
    if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0) {
        auto bigEndian = [](const unsigned char* p) {
            return (static_cast<long long>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        };
        why = sizeProblem(bigEndian(data + 16), bigEndian(data + 20), maxSide);
        if (!why.empty() && why.rfind("damaged", 0) != 0)
            return false;
    }
    char message[messageSize] = {};
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, message, failSilently, ignoreWarning);
    if (!reader.png)
        return false;
    reader.info = png_create_info_struct(reader.png);
    if (!reader.info)
        return false;
    PngSource source = {data, size, 0};
    png_set_read_fn(reader.png, &source, readFromMemory);
    // Every ancillary chunk but tRNS is skipped unread: libpng would otherwise reserve what
    // a damaged length field claims for, say, an sPLT chunk (2 GB from a 48-byte file).
    png_set_keep_unknown_chunks(reader.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_uint_32 width = 0, height = 0;
    if (!readPngHeader(reader.png, reader.info, width, height)) {
        why = pngReason(message);
        return false;
    }
    why = sizeProblem(width, height, maxSide);
    if (!why.empty())
        return false;
    RgbaImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image.pixels.data() + static_cast<size_t>(y) * width * 4;
    if (!readPngRows(reader.png, rows.data())) {
        why = pngReason(message);
        return false;
    }
    out = std::move(image);
    return true;
}

struct TurboJpegCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

// TurboJPEG's words for a stream that stops early all begin "Premature end".
std::string jpegReason(void* decoder)
{
    const char* message = tjGetErrorStr2(decoder);
    if (message == nullptr || *message == '\0')
        return "damaged JPEG data";
    if (std::strstr(message, "Premature end") != nullptr)
        return "cut short";
    return std::string("damaged JPEG data (") + message + ")";
}

bool decodeJpeg(const unsigned char* data, size_t size, int maxSide, RgbaImage& out, std::string& why)
{
    const std::unique_ptr<void, TurboJpegCloser> decoder(tjInitDecompress());
    if (!decoder)
        return false;
    int width = 0, height = 0, subsampling = 0, colourSpace = 0;
    if (tjDecompressHeader3(decoder.get(), data, size, &width, &height, &subsampling,
                            &colourSpace) != 0) {
        why = jpegReason(decoder.get());
        return false;
    }
    why = sizeProblem(width, height, maxSide);
    if (!why.empty())
        return false;
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    // Warnings (a truncated stream decodes with grey filler) count as failures.
    if (tjDecompress2(decoder.get(), data, size, image.pixels.data(), width, 0, height, TJPF_RGBA,
                      TJFLAG_ACCURATEDCT) != 0) {
        why = jpegReason(decoder.get());
        return false;
    }
    out = std::move(image);
    return true;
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

bool decodeImage(const unsigned char* data, size_t size, int maxSide, RgbaImage& image,
                 std::string* why)
{
    std::string reason;
    bool decoded = false;
    switch (detectImageFormat(data, size)) {
    case ImageFormat::Png:
        decoded = decodePng(data, size, maxSide, image, reason);
        break;
    case ImageFormat::Jpeg:
        decoded = decodeJpeg(data, size, maxSide, image, reason);
        break;
    case ImageFormat::Unknown:
        reason = "not a PNG or JPEG image";
        break;
    }
    if (!decoded && why != nullptr)
        *why = reason.empty() ? "could not be decoded" : reason;
    return decoded;
}

bool readImageFile(const char* path, int maxSide, RgbaImage& image, std::string* why)
{
    std::vector<unsigned char> bytes;
    std::string reason;
    if (!readRegularFile(path, maxImageFileBytes, &bytes, &reason)) {
        if (why != nullptr)
            *why = reason;
        return false;
    }
    return decodeImage(bytes.data(), bytes.size(), maxSide, image, why);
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
