// Frame readback: GL returns the bottom row first, so rows are swapped in place.
#include "gpu/frame_readback.h"

#include <GL/glew.h>

#include <algorithm>

void readFrame(int width, int height, RgbaImage& image)
{
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    image.width = width;
    image.height = height;
    image.pixels.resize(rowBytes * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.pixels.begin() + static_cast<long>(top * rowBytes),
                         image.pixels.begin() + static_cast<long>((top + 1) * rowBytes),
                         image.pixels.begin() + static_cast<long>(bottom * rowBytes));
    for (size_t alpha = 3; alpha < image.pixels.size(); alpha += 4)
        image.pixels[alpha] = 255;
}
