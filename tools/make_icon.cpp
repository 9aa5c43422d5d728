// make_icon: the program's desktop icon, made from the logo: its artwork cut from
// data/santa4.png, centred on a transparent square and scaled down by area averaging.
// The build runs it, so the icon is never stored in the repository.
//
// Usage: make_icon LOGO.png ICON.png [SIZE]   (SIZE in pixels, 256 by default)
#include "gpu/image_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The artwork (cap, word and holly) in the 1024 × 512 logo, in logo pixels; the faint
// snowflakes around it are left out.
struct Box {
    int x0, y0, x1, y1;   // exclusive upper bounds
};
constexpr Box artwork = {130, 50, 960, 420};

// Premultiplied averages over the source area of each icon pixel, so that transparent pixels
// lend no colour to the edges.
RgbaImage scaleSquare(const RgbaImage& logo, const Box& box, int size)
{
    const int side = std::max(box.x1 - box.x0, box.y1 - box.y0);
    const int left = box.x0 - (side - (box.x1 - box.x0)) / 2;
    const int top = box.y0 - (side - (box.y1 - box.y0)) / 2;
    RgbaImage icon;
    icon.width = size;
    icon.height = size;
    icon.pixels.assign(static_cast<size_t>(size) * size * 4, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double sum[4] = {0, 0, 0, 0};
            int count = 0;
            for (int sy = top + y * side / size; sy < top + (y + 1) * side / size; ++sy) {
                for (int sx = left + x * side / size; sx < left + (x + 1) * side / size; ++sx) {
                    ++count;
                    if (sx < box.x0 || sx >= box.x1 || sy < box.y0 || sy >= box.y1 ||
                        sx >= logo.width || sy >= logo.height)
                        continue;
                    const unsigned char* p = &logo.pixels[(static_cast<size_t>(sy) * logo.width + sx) * 4];
                    const double alpha = p[3] / 255.0;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c] * alpha;
                    sum[3] += p[3];
                }
            }
            if (count == 0 || sum[3] == 0.0)
                continue;
            unsigned char* out = &icon.pixels[(static_cast<size_t>(y) * size + x) * 4];
            const double alphaSum = sum[3] / 255.0;
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<unsigned char>(std::clamp(sum[c] / alphaSum + 0.5, 0.0, 255.0));
            out[3] = static_cast<unsigned char>(std::clamp(sum[3] / count + 0.5, 0.0, 255.0));
        }
    }
    return icon;
}

}

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: make_icon LOGO.png ICON.png [SIZE]\n");
        return 2;
    }
    const int size = argc == 4 ? std::atoi(argv[3]) : 256;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "make_icon: size must be 16 to 1024 pixels\n");
        return 2;
    }
    RgbaImage logo;
    std::string why;
    if (!readImageFile(argv[1], 1 << 16, logo, &why)) {
        std::fprintf(stderr, "make_icon: %s: %s\n", argv[1], why.c_str());
        return 1;
    }
    if (!writePngFile(argv[2], scaleSquare(logo, artwork, size))) {
        std::fprintf(stderr, "make_icon: %s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
