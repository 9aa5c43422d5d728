// The web build's frame conversion, compiled alone: a frame read back from the GL (RGBA, bottom
// row first) into a video's BT.709 limited-range YUV 4:2:0, top row first.
#include "web/video_pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Rgb {
    unsigned char r, g, b;
};

// A width × height frame as the GL reads it: rows[0] is the top row, stored last.
std::vector<unsigned char> readBack(const std::vector<std::vector<Rgb>>& rows)
{
    const size_t height = rows.size(), width = rows[0].size();
    std::vector<unsigned char> rgba(width * height * 4);
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x) {
            unsigned char* pixel = &rgba[((height - 1 - y) * width + x) * 4];
            pixel[0] = rows[y][x].r;
            pixel[1] = rows[y][x].g;
            pixel[2] = rows[y][x].b;
            pixel[3] = 255;
        }
    return rgba;
}

std::vector<unsigned char> converted(const std::vector<std::vector<Rgb>>& rows)
{
    const int width = static_cast<int>(rows[0].size()), height = static_cast<int>(rows.size());
    std::vector<unsigned char> i420(static_cast<size_t>(VideoPixels::i420Size(width, height)));
    VideoPixels::rgbaToI420(readBack(rows).data(), width, height, i420.data());
    return i420;
}

// Y, then U and V of a 2 × 2 frame of one colour.
std::vector<unsigned char> solid(Rgb colour)
{
    return converted({{colour, colour}, {colour, colour}});
}

}

TEST(VideoPixels, SizeIsLumaAndTwoQuarterPlanes)
{
    EXPECT_EQ(VideoPixels::i420Size(1024, 768), 1024 * 768 * 3 / 2);
    EXPECT_EQ(VideoPixels::i420Size(2, 2), 6);
}

// The BT.709 limited-range values of the reference colours.
TEST(VideoPixels, ColoursAsBt709LimitedRange)
{
    EXPECT_EQ(solid({0, 0, 0}), (std::vector<unsigned char>{16, 16, 16, 16, 128, 128}));
    EXPECT_EQ(solid({255, 255, 255}), (std::vector<unsigned char>{235, 235, 235, 235, 128, 128}));
    EXPECT_EQ(solid({255, 0, 0}), (std::vector<unsigned char>{63, 63, 63, 63, 102, 240}));
    EXPECT_EQ(solid({0, 255, 0}), (std::vector<unsigned char>{173, 173, 173, 173, 42, 26}));
    EXPECT_EQ(solid({0, 0, 255}), (std::vector<unsigned char>{32, 32, 32, 32, 240, 118}));
}

TEST(VideoPixels, GreysHaveNoColour)
{
    for (int level = 0; level < 256; level += 17) {
        const unsigned char v = static_cast<unsigned char>(level);
        const std::vector<unsigned char> yuv = solid({v, v, v});
        EXPECT_EQ(yuv[4], 128) << level;
        EXPECT_EQ(yuv[5], 128) << level;
        EXPECT_EQ(yuv[0], 16 + (level * 219 + 127) / 255) << level;
    }
}

// The GL's bottom row comes out last; each chroma sample is its 2 × 2 pixels' mean.
TEST(VideoPixels, TopRowFirstAndChromaOfTheMean)
{
    const Rgb white{255, 255, 255}, black{0, 0, 0}, red{255, 0, 0};
    const std::vector<unsigned char> yuv = converted({{white, black, red, red}, {black, white, red, red}});
    EXPECT_EQ(yuv, (std::vector<unsigned char>{235, 16, 63, 63, 16, 235, 63, 63, 128, 102, 128, 240}));
    const std::vector<unsigned char> rows = converted({{white, white}, {white, white}, {black, black}, {black, black}});
    EXPECT_EQ(std::vector<unsigned char>(rows.begin(), rows.begin() + 8),
              (std::vector<unsigned char>{235, 235, 235, 235, 16, 16, 16, 16}));
}
