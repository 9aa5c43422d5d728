// The image decoder without GL: exact PNG pixels, JPEG pixels equal to libjpeg-turbo's own
// djpeg, format told by content, and size limits applied from the header alone.
#include "gpu/image_file.h"

#include "image_fixtures.h"

#include <gtest/gtest.h>

using namespace ImageFixtures;

namespace {

constexpr int noSideLimit = 1 << 30;

TEST(ImageFile, PngDecodesToExactRgbaTopRowFirst)
{
    struct Case {
        const char* name;
        png_uint_32 format;
        int channels;
    } cases[] = {
        {"rgba", PNG_FORMAT_RGBA, 4},
        {"rgb", PNG_FORMAT_RGB, 3},
        {"grey with alpha", PNG_FORMAT_GA, 2},
    };
    const int width = 7, height = 5;   // odd sizes: rows must come out without padding
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes source = pattern(width, height, c.channels);
        const Bytes file = encodePng(width, height, c.format, source);
        ASSERT_FALSE(file.empty());
        RgbaImage image;
        ASSERT_TRUE(decodeImage(file.data(), file.size(), noSideLimit, image));
        ASSERT_EQ(image.width, width);
        ASSERT_EQ(image.height, height);
        ASSERT_EQ(image.pixels.size(), size_t(width * height * 4));
        for (int i = 0; i < width * height; ++i) {
            const unsigned char* s = &source[i * c.channels];
            const unsigned char expected[4] = {
                s[0], c.channels >= 3 ? s[1] : s[0], c.channels >= 3 ? s[2] : s[0],
                c.channels == 4 ? s[3] : c.channels == 2 ? s[1] : (unsigned char)255};
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(image.pixels[i * 4 + k], expected[k]) << "pixel " << i << " channel " << k;
        }
    }
}

TEST(ImageFile, JpegMatchesDjpeg)
{
    struct Case {
        const char* name;
        int width, height, subsampling;
    } cases[] = {
        {"4:4:4", 16, 8, TJSAMP_444},
        {"4:2:0 partial blocks", 13, 7, TJSAMP_420},
        {"greyscale", 9, 11, TJSAMP_GRAY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratchPath(std::string("djpeg-") + c.name + ".jpg");
        writeFile(path, encodeJpeg(c.width, c.height, pattern(c.width, c.height, 3),
                                   c.subsampling, 85));
        int width = 0, height = 0;
        Bytes expected;
        ASSERT_TRUE(djpegDecode(path, width, height, expected)) << "djpeg (libjpeg-turbo-progs)";
        RgbaImage image;
        ASSERT_TRUE(readImageFile(path.c_str(), noSideLimit, image));
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        EXPECT_EQ(image.pixels, expected);
        std::remove(path.c_str());
    }
}

TEST(ImageFile, FormatIsToldByContent)
{
    const Bytes png = encodePng(2, 2, PNG_FORMAT_RGBA, pattern(2, 2, 4));
    const Bytes jpeg = encodeJpeg(8, 8, pattern(8, 8, 3), TJSAMP_444, 90);
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
    const Bytes shortPng(png.begin(), png.begin() + 7);
    struct Case {
        const char* name;
        const Bytes& bytes;
        ImageFormat format;
    } cases[] = {
        {"png", png, ImageFormat::Png},
        {"jpeg", jpeg, ImageFormat::Jpeg},
        {"gif", gif, ImageFormat::Unknown},
        {"png signature cut short", shortPng, ImageFormat::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detectImageFormat(c.bytes.data(), c.bytes.size()), c.format) << c.name;
    EXPECT_EQ(detectImageFormat(nullptr, 0), ImageFormat::Unknown);
}

// Headers that announce more than the limits are refused before any pixel memory is taken:
// the header-only files below would need gigabytes if the decoder allocated first.
TEST(ImageFile, SizeLimitsApplyFromTheHeader)
{
    const Bytes wide = encodePng(300, 2, PNG_FORMAT_RGBA, pattern(300, 2, 4));
    struct Case {
        const char* name;
        Bytes bytes;
        int maxSide;
        bool decodes;
    } cases[] = {
        {"width at the side limit", wide, 300, true},
        {"width one over the side limit", wide, 299, false},
        {"png announcing 8193 x 8193 (over 64 Mi pixels)", pngHeaderOnly(8193, 8193), noSideLimit,
         false},
        {"png announcing 100000 x 100000", pngHeaderOnly(100000, 100000), noSideLimit, false},
        {"png announcing 70000 x 1 over the side limit", pngHeaderOnly(70000, 1), 16384, false},
        {"jpeg announcing 60000 x 60000", jpegAnnouncing(60000, 60000), noSideLimit, false},
        {"jpeg announcing 20000 x 16 over the side limit", jpegAnnouncing(20000, 16), 16384, false},
    };
    for (const Case& c : cases) {
        RgbaImage image;
        image.width = 3;
        EXPECT_EQ(decodeImage(c.bytes.data(), c.bytes.size(), c.maxSide, image), c.decodes)
            << c.name;
        if (!c.decodes) {
            EXPECT_EQ(image.width, 3) << c.name;
            EXPECT_TRUE(image.pixels.empty()) << c.name;
        }
    }
}

}
