// VideoPixels: fixed-point BT.709 (16 fractional bits), limited range: Y = 16 + 219 × Y' / 255,
// Cb and Cr = 128 + 224 × (B − Y') / 1.8556 and (R − Y') / 1.5748, over 255.
#include "web/video_pixels.h"

#include <cstdint>

namespace {

// Y from R, G, B: 0.2126, 0.7152, 0.0722 × 219 / 255.
constexpr int32_t yR = 11966, yG = 40254, yB = 4064;
// Cb and Cr from R, G, B; each row sums to 0, so grey has no colour.
constexpr int32_t uR = -6596, uG = -22189, uB = 28785;
constexpr int32_t vR = 28785, vG = -26145, vB = -2640;

unsigned char lumaOf(const unsigned char* pixel)
{
    return static_cast<unsigned char>(16 + ((yR * pixel[0] + yG * pixel[1] + yB * pixel[2] + 32768) >> 16));
}

// From sums over four pixels: two more bits to shift away.
unsigned char chromaOf(int32_t r, int32_t g, int32_t b, int32_t cR, int32_t cG, int32_t cB)
{
    return static_cast<unsigned char>(128 + ((cR * r + cG * g + cB * b + (1 << 17)) >> 18));
}

}

namespace VideoPixels {

int i420Size(int width, int height)
{
    return width * height + 2 * (width / 2) * (height / 2);
}

void rgbaToI420(const unsigned char* rgba, int width, int height, unsigned char* i420)
{
    unsigned char* yPlane = i420;
    unsigned char* uPlane = yPlane + width * height;
    unsigned char* vPlane = uPlane + (width / 2) * (height / 2);
    const int stride = width * 4;
    for (int row = 0; row < height; row += 2) {
        // The GL's rows start at the bottom; the video's at the top.
        const unsigned char* upper = rgba + (height - 1 - row) * stride;
        const unsigned char* lower = upper - stride;
        unsigned char* yUpper = yPlane + row * width;
        unsigned char* yLower = yUpper + width;
        unsigned char* u = uPlane + (row / 2) * (width / 2);
        unsigned char* v = vPlane + (row / 2) * (width / 2);
        for (int x = 0; x < width; x += 2) {
            const unsigned char* a = upper + x * 4;
            const unsigned char* b = lower + x * 4;
            yUpper[x] = lumaOf(a);
            yUpper[x + 1] = lumaOf(a + 4);
            yLower[x] = lumaOf(b);
            yLower[x + 1] = lumaOf(b + 4);
            const int32_t r = a[0] + a[4] + b[0] + b[4];
            const int32_t g = a[1] + a[5] + b[1] + b[5];
            const int32_t bl = a[2] + a[6] + b[2] + b[6];
            u[x / 2] = chromaOf(r, g, bl, uR, uG, uB);
            v[x / 2] = chromaOf(r, g, bl, vR, vG, vB);
        }
    }
}

}
