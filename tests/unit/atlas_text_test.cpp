// Atlas text: a hand-written text decodes to the bytes its format says, any bytes of any channel
// count come back from their text split anywhere, the embedded atlases (the font's coverage, small
// and large) are exactly the encoder's text of what they decode to, and faulty text
// decodes to nothing.
#include "gpu/atlas_text.h"

#include "gpu/atlas_encoder.h"
#include "gpu/font_tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace {

// The digits as the format gives them: '#' to '~' without '?' and the backslash.
std::string digits(std::initializer_list<int> values)
{
    std::string text;
    for (int d : values) {
        char c = static_cast<char>('#' + d);
        if (c >= '?')
            ++c;
        if (c >= '\\')
            ++c;
        text += c;
    }
    return text;
}

std::vector<unsigned char> decodeIn(const std::vector<std::string>& pieces, int width, int height, int channels)
{
    std::vector<const char*> chunks;
    for (const std::string& piece : pieces)
        chunks.push_back(piece.c_str());
    const AtlasText atlas{width, height, channels, chunks.data(), static_cast<int32_t>(chunks.size())};
    std::vector<unsigned char> bytes(atlasTextBytes(atlas));
    if (!decodeAtlasText(atlas, bytes.data()))
        return {};
    return bytes;
}

std::vector<unsigned char> decode(const std::string& text, int width, int height = 1, int channels = 1)
{
    return decodeIn({text}, width, height, channels);
}

std::string encode(const std::vector<unsigned char>& bytes)
{
    return encodeAtlasText(bytes.data(), bytes.size());
}

std::string joined(const AtlasText& atlas)
{
    std::string text;
    for (int i = 0; i < atlas.chunkCount; ++i)
        text += atlas.chunks[i];
    return text;
}

// A palette of 0, 200 and 7, then the symbols given.
std::string threeValues(std::initializer_list<int> symbols)
{
    return digits({0, 3, 0, 0, 2, 20, 0, 7}) + digits(symbols);
}

}

TEST(AtlasText, HandWrittenTextDecodes)
{
    // Literal 200; a run of 3 of palette[0], 0; literal 0; a run of 2 of palette[1], 200;
    // literal 7.
    const std::string text = threeValues({1, 26 + 1, 0, 58 + 0, 2});
    EXPECT_EQ(decode(text, 8), (std::vector<unsigned char>{200, 0, 0, 0, 0, 200, 200, 7}));
    // The same bytes as 2 texels of 4 channels.
    EXPECT_EQ(decode(text, 2, 1, 4).size(), 8u);
}

TEST(AtlasText, LongRunsTakeDigits)
{
    // Run symbol 30 is 32 + one digit; 31 is 122 + two.
    EXPECT_EQ(decode(threeValues({26 + 30, 5}), 37), std::vector<unsigned char>(37, 0));
    EXPECT_EQ(decode(threeValues({58 + 31, 1, 2}), 122 + 92), std::vector<unsigned char>(122 + 92, 200));
    EXPECT_EQ(decode(threeValues({26 + 31, 89, 89}), 8221), std::vector<unsigned char>(8221, 0));
}

TEST(AtlasText, EscapedLiteralsNameTheWholePalette)
{
    std::vector<unsigned char> bytes;
    for (int v = 255; v >= 0; --v)
        for (int n = 0; n <= v % 3; ++n)
            bytes.push_back(static_cast<unsigned char>(v));
    const std::string text = encode(bytes);
    EXPECT_EQ(decode(text, static_cast<int>(bytes.size())), bytes);
}

TEST(AtlasText, RunsOfEveryLengthRoundTrip)
{
    for (size_t length : {1, 2, 3, 30, 31, 32, 33, 120, 121, 122, 123, 8220, 8221, 8222, 8223, 8224, 20000}) {
        SCOPED_TRACE(length);
        // Literals 9, a run of the second most frequent byte (0), a long run of the most
        // frequent (255), and a lone 17.
        std::vector<unsigned char> bytes(length + 40000, 0);
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(length), bytes.end() - 1, 255);
        bytes.insert(bytes.begin(), length, 9);
        bytes.back() = 17;
        EXPECT_EQ(decode(encode(bytes), static_cast<int>(bytes.size())), bytes);
    }
}

TEST(AtlasText, AnyBytesOfAnyChannelCountRoundTrip)
{
    std::mt19937 random(2004);
    for (int channels : {1, 2, 3, 4}) {
        SCOPED_TRACE(channels);
        const int width = 37, height = 23;
        std::vector<unsigned char> bytes(static_cast<size_t>(width * height * channels));
        // Blank and opaque stretches between noise, as an atlas has.
        for (size_t i = 0; i < bytes.size(); ++i) {
            const unsigned r = static_cast<unsigned>(random() % 100);
            bytes[i] = static_cast<unsigned char>(r < 50 ? 0 : r < 65 ? 255 : random() % 256);
        }
        const std::string text = encode(bytes);
        EXPECT_EQ(decode(text, width, height, channels), bytes);
        EXPECT_EQ(encode(bytes), text) << "the same bytes give the same text";
    }
    const std::vector<unsigned char> none;
    EXPECT_EQ(decode(encode(none), 0, 0, 4), none);
}

TEST(AtlasText, SymbolsMayStraddleChunks)
{
    std::vector<unsigned char> bytes(9000, 0);
    bytes[100] = 1;
    bytes[200] = 2;
    for (int v = 3; v < 80; ++v)
        bytes[static_cast<size_t>(300 + v)] = static_cast<unsigned char>(v);
    const std::string text = encode(bytes);
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(decodeIn({text.substr(0, cut), "", text.substr(cut)}, 9000, 1, 1), bytes);
    }
}

TEST(AtlasText, TheEmbeddedAtlasesAreTheirOwnText)
{
    const struct {
        const AtlasText* atlas;
        int channels;
    } embedded[] = {{&fontAtlasText, 1}, {&largeFontAtlasText, 1}};
    for (const auto& e : embedded) {
        const AtlasText* atlas = e.atlas;
        SCOPED_TRACE(std::to_string(atlas->width) + " x " + std::to_string(atlas->height));
        EXPECT_EQ(atlas->channels, e.channels);
        std::vector<unsigned char> bytes(atlasTextBytes(*atlas));
        ASSERT_EQ(bytes.size(), static_cast<size_t>(atlas->width) * atlas->height * e.channels);
        ASSERT_TRUE(decodeAtlasText(*atlas, bytes.data()));
        EXPECT_EQ(encode(bytes), joined(*atlas));
        // Literals of a sane size.
        for (int i = 0; i < atlas->chunkCount; ++i)
            EXPECT_LE(std::string(atlas->chunks[i]).size(), 8192u);
    }
}

TEST(AtlasText, FaultyTextDecodesToNothing)
{
    const std::string good = threeValues({1, 26 + 1, 0, 58 + 0, 2});
    ASSERT_EQ(decode(good, 8).size(), 8u);
    // Every shorter text ends early; a longer one goes on past the image.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_TRUE(decode(good.substr(0, length), 8).empty()) << length;
    EXPECT_TRUE(decode(good + digits({0}), 8).empty());
    EXPECT_TRUE(decode(good, 9).empty());
    EXPECT_TRUE(decode(good, 7).empty());
    // Characters outside the digits.
    for (char c : {'?', '\\', '"', ' ', '\n', '\x7f', '\x80', '\xff'}) {
        std::string text = good;
        text[text.size() - 1] = c;
        EXPECT_TRUE(decode(text, 8).empty()) << static_cast<int>(static_cast<unsigned char>(c));
    }
    // Palette entries the palette lacks, as a literal, an escaped literal or a run.
    EXPECT_TRUE(decode(threeValues({3}), 1).empty());
    EXPECT_TRUE(decode(threeValues({23, 0}), 1).empty());
    EXPECT_TRUE(decode(digits({0, 1, 0, 0}) + digits({58}), 2).empty());
    // A palette too long, or a value beyond a byte.
    EXPECT_TRUE(decode(digits({2, 87}) + std::string(2 * 257, '#'), 0).empty());
    EXPECT_TRUE(decode(digits({0, 1, 2, 76, 0}), 1).empty());
    // Sizes no image has.
    EXPECT_TRUE(decode(good, 8, 1, 0).empty());
    EXPECT_TRUE(decode(good, -8, -1).empty());
}
