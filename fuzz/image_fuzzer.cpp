// Image fuzzer: arbitrary bytes through decodeImage, as the show's texture loading calls it.
// A small side limit keeps each input quick; what is accepted must be a consistent image.
#include "gpu/image_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int maxSide = 4096;

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RgbaImage image;
    if (!decodeImage(data, size, maxSide, image)) {
        // A refusal leaves the image as it was.
        if (image.width != 0 || image.height != 0 || !image.pixels.empty())
            std::abort();
        return 0;
    }
    if (image.width < 1 || image.height < 1 || image.width > maxSide || image.height > maxSide
        || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4)
        std::abort();
    return 0;
}
