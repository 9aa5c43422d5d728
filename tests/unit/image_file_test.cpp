// The image decoder without GL: exact PNG pixels, JPEG pixels equal to libjpeg-turbo's own
// djpeg, format told by content, and size limits applied from the header alone.
#include "gpu/image_file.h"

#include "image_fixtures.h"

#include <gtest/gtest.h>

using namespace ImageFixtures;

namespace {

// A side limit none of these images reaches, so a refusal under it comes from the pixel count, not
// a side.
constexpr int noSideLimit = 1 << 30;

// Expected RGBA of samples with channels 1 to 4 (grey, grey and alpha, RGB, RGBA), each sample
// bytesPerSample bytes big-endian, of which only the high byte counts.
Bytes widenToRgba(const Bytes& samples, int channels, int bytesPerSample)
{
    Bytes rgba;
    // Steps one pixel at a time, channels x bytesPerSample bytes: for example, 8 for 16-bit RGBA.
    for (size_t i = 0; i < samples.size(); i += channels * bytesPerSample) {
        unsigned char s[4];
        for (int k = 0; k < channels; ++k)
            s[k] = samples[i + k * bytesPerSample];
        const bool grey = channels <= 2;
        const bool alpha = channels == 2 || channels == 4;
        // Grey is copied into red, green and blue; with no alpha channel the pixel is opaque, 255.
        rgba.insert(rgba.end(), {s[0], grey ? s[0] : s[1], grey ? s[0] : s[2],
                                 alpha ? s[channels - 1] : static_cast<unsigned char>(255)});
    }
    return rgba;
}

TEST(ImageFile, PngDecodesToExactRgbaTopRowFirst)
{
    const int width = 7, height = 5;   // odd sizes: rows must come out without padding
    const int pixelCount = width * height;
    PngLayout linearRgb;
    linearRgb.colourType = PNG_COLOR_TYPE_RGB;
    linearRgb.gamma = 1.0;   // far from sRGB: a gamma-converting reader changes the bytes
    PngLayout deep;
    deep.bitDepth = 16;
    // The 16-bit grey case takes two bytes per pixel: its pattern of width * height * 2 bytes is
    // read as one channel of two bytes each.
    PngLayout deepGrey;
    deepGrey.bitDepth = 16;
    deepGrey.colourType = PNG_COLOR_TYPE_GRAY;
    deepGrey.gamma = 0.7;
    // Eight palette entries, the first three with their own alpha; every index used.
    PngLayout palette;
    palette.colourType = PNG_COLOR_TYPE_PALETTE;
    palette.gamma = 1.0;
    // Only entries e < 3 get a tRNS value (alpha 0, 60, 120); the rest are opaque, 255, in the
    // expected colours.
    Bytes indices(pixelCount), paletteRgba;
    for (int e = 0; e < 8; ++e) {
        const png_color colour = {static_cast<png_byte>(e * 31), static_cast<png_byte>(200 - e * 17),
                                  static_cast<png_byte>(e * e * 3)};
        palette.palette.push_back(colour);
        const unsigned char alpha = e < 3 ? static_cast<unsigned char>(e * 60) : 255;
        if (e < 3)
            palette.paletteAlpha.push_back(alpha);
        paletteRgba.insert(paletteRgba.end(), {colour.red, colour.green, colour.blue, alpha});
    }
    Bytes paletteExpected;
    for (int i = 0; i < pixelCount; ++i) {
        // Index (i * 5) % 8 runs 0, 5, 2, 7, 4, 1, 6, 3 and then repeats. Since 5 and 8 share no
        // factor, all eight entries appear among the 35 pixels.
        indices[i] = static_cast<unsigned char>((i * 5) % 8);
        paletteExpected.insert(paletteExpected.end(), paletteRgba.begin() + indices[i] * 4,
                               paletteRgba.begin() + indices[i] * 4 + 4);
    }
    struct Case {
        const char* name;
        Bytes file;
        Bytes expected;
    } cases[] = {
        {"rgba", encodePng(width, height, PNG_FORMAT_RGBA, pattern(width, height, 4)),
         widenToRgba(pattern(width, height, 4), 4, 1)},
        {"rgb", encodePng(width, height, PNG_FORMAT_RGB, pattern(width, height, 3)),
         widenToRgba(pattern(width, height, 3), 3, 1)},
        {"grey with alpha", encodePng(width, height, PNG_FORMAT_GA, pattern(width, height, 2)),
         widenToRgba(pattern(width, height, 2), 2, 1)},
        {"rgb with a gAMA chunk of 1.0", encodePngRows(width, height, linearRgb, pattern(width, height, 3)),
         widenToRgba(pattern(width, height, 3), 3, 1)},
        {"16-bit rgba", encodePngRows(width, height, deep, pattern(width, height, 8)),
         widenToRgba(pattern(width, height, 8), 4, 2)},
        {"16-bit grey with a gAMA chunk of 0.7",
         encodePngRows(width, height, deepGrey, pattern(width, height, 2)),
         widenToRgba(pattern(width, height, 2), 1, 2)},
        {"palette with tRNS and gAMA", encodePngRows(width, height, palette, indices),
         paletteExpected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.file.empty());
        RgbaImage image;
        ASSERT_TRUE(decodeImage(c.file.data(), c.file.size(), noSideLimit, image));
        ASSERT_EQ(image.width, width);
        ASSERT_EQ(image.height, height);
        // 7 x 5 pixels at 4 bytes each is 140 bytes, with no row padding.
        ASSERT_EQ(image.pixels.size(), size_t(pixelCount * 4));
        ASSERT_EQ(c.expected.size(), image.pixels.size());
        // Stops at the first wrong byte and reports its pixel and channel: for example, byte 9 is
        // pixel 2, channel 1.
        for (int i = 0; i < pixelCount * 4; ++i)
            ASSERT_EQ(image.pixels[i], c.expected[i]) << "pixel " << i / 4 << " channel " << i % 4;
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
        // The file goes to disk because both djpeg and readImageFile read paths, not memory.
        const std::string path = scratchPath(std::string("djpeg-") + c.name + ".jpg");
        writeFile(path, encodeJpeg(c.width, c.height, pattern(c.width, c.height, 3),
                                   c.subsampling, 85));
        int width = 0, height = 0;
        Bytes expected;
        // libjpeg-turbo's djpeg decodes the same file as the reference, and the pixels must match
        // it byte for byte, including the 13 x 7 image whose blocks are partial.
        ASSERT_TRUE(djpegDecode(path, width, height, expected)) << "djpeg (libjpeg-turbo-progs)";
        RgbaImage image;
        ASSERT_TRUE(readImageFile(path.c_str(), noSideLimit, image));
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        EXPECT_EQ(image.pixels, expected);
        // Removed only when no ASSERT above has ended the test.
        std::remove(path.c_str());
    }
}

TEST(ImageFile, FormatIsToldByContent)
{
    const Bytes png = encodePng(2, 2, PNG_FORMAT_RGBA, pattern(2, 2, 4));
    const Bytes jpeg = encodeJpeg(8, 8, pattern(8, 8, 3), TJSAMP_444, 90);
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
    // The PNG signature is eight bytes, so seven cannot identify the format.
    const Bytes shortPng(png.begin(), png.begin() + 7);
    struct Case {
        const char* name;
        // Holds a reference to the locals above, which outlive the loop.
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
    // No bytes at all is also Unknown.
    EXPECT_EQ(detectImageFormat(nullptr, 0), ImageFormat::Unknown);
}

// Headers that announce more than the limits are refused before any pixel memory is taken:
// the header-only files below would need gigabytes if the decoder allocated first.
TEST(ImageFile, SizeLimitsApplyFromTheHeader)
{
    // At 300 x 2 only the width can meet the side limit.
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
    // 8193 x 8193 is 67,125,249 pixels, just over 64 Mi (67,108,864); at 4 bytes each, that is
    // more than 256 MiB.
    for (const Case& c : cases) {
        RgbaImage image;
        // 3 is a marker: a refused decode must leave the image as it was.
        image.width = 3;
        // Decodes once without and once with the reason string; both calls must give the same
        // answer.
        EXPECT_EQ(decodeImage(c.bytes.data(), c.bytes.size(), c.maxSide, image), c.decodes)
            << c.name;
        std::string why;
        EXPECT_EQ(decodeImage(c.bytes.data(), c.bytes.size(), c.maxSide, image, &why), c.decodes)
            << c.name;
        if (!c.decodes) {
            // rfind at position 0 tests that why starts with "too large".
            EXPECT_EQ(why.rfind("too large", 0), 0u) << c.name << ": " << why;
            EXPECT_EQ(image.width, 3) << c.name;
            EXPECT_TRUE(image.pixels.empty()) << c.name;
        }
    }
}

}

// Each way a file can be wrong has its own words, for the one line the user reads.
TEST(ImageFile, RefusalsSayWhy)
{
    // At 64 x 64, side limits of 32 and 63 both refuse the same images.
    const Bytes png = encodePng(64, 64, PNG_FORMAT_RGBA, pattern(64, 64, 4));
    const Bytes jpeg = encodeJpeg(64, 64, pattern(64, 64, 3), TJSAMP_444, 90);
    Bytes badPngData = png;
    badPngData[png.size() / 2] ^= 0xFF;   // inside the compressed data: its checksum fails
    struct Case {
        const char* name;
        Bytes bytes;
        int maxSide;
        const char* reason;   // what the reason starts with
    } cases[] = {
        {"text", {'h', 'e', 'l', 'l', 'o'}, noSideLimit, "not a PNG or JPEG image"},
        {"empty", {}, noSideLimit, "not a PNG or JPEG image"},
        {"png cut in its header", Bytes(png.begin(), png.begin() + 20), noSideLimit, "cut short"},
        {"png cut in its data", Bytes(png.begin(), png.begin() + png.size() / 2), noSideLimit,
         "cut short"},
        {"png with damaged data", badPngData, noSideLimit, "damaged PNG data ("},
        {"jpeg cut in its data", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2),
         noSideLimit, "cut short"},
        {"png over the GL's side", png, 32, "too large for this GL (64 x 64 pixels; it allows at most 32 x 32)"},
        {"jpeg over the GL's side", jpeg, 63, "too large for this GL (64 x 64 pixels; it allows at most 63 x 63)"},
    };
    // The PNG cut at 20 bytes ends inside its header, while the halves end in the data. The
    // damaged-data reason goes on after its opening parenthesis, so each reason is checked by its
    // start.
    for (const Case& c : cases) {
        RgbaImage image;
        std::string why;
        EXPECT_FALSE(decodeImage(c.bytes.data(), c.bytes.size(), c.maxSide, image, &why)) << c.name;
        // rfind(reason, 0) == 0 holds only when why begins with reason.
        EXPECT_EQ(why.rfind(c.reason, 0), 0u) << c.name << ": '" << why << "'";
    }
}
