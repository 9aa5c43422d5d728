// Emoji atlases: both faces decode to premultiplied RGBA of their size, every emoji has a box a
// line tall standing on the baseline, the large boxes are the small ones scaled, the pictures
// keep their colours, and nothing lies outside the boxes.
#include "gpu/font_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Mean {
    double r = 0, g = 0, b = 0, a = 0;
    int coloured = 0;   // texels whose channels differ by more than a quarter of their alpha
};

// The mean premultiplied colour over a box of an RGBA atlas.
Mean meanOver(const std::vector<unsigned char>& atlas, int atlasWidth, const FontGlyph& box)
{
    Mean m;
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x) {
            const unsigned char* t = &atlas[static_cast<size_t>(((box.atlasY + y) * atlasWidth + box.atlasX + x) * 4)];
            m.r += t[0];
            m.g += t[1];
            m.b += t[2];
            m.a += t[3];
            const int spread = std::max({t[0], t[1], t[2]}) - std::min({t[0], t[1], t[2]});
            m.coloured += t[3] > 128 && spread * 4 > t[3] ? 1 : 0;
        }
    const double area = static_cast<double>(box.width) * box.height;
    m.r /= area;
    m.g /= area;
    m.b /= area;
    m.a /= area;
    return m;
}

std::string codeName(int i) { return "emoji " + std::to_string(i) + " U+" + std::to_string(emojiCodes[i]); }

}

TEST(EmojiAtlas, DecodesToRgbaOfItsSize)
{
    const std::vector<unsigned char> small = decodeEmojiAtlas(smallEmojiFace());
    const std::vector<unsigned char> large = decodeEmojiAtlas(largeEmojiFace());
    EXPECT_EQ(small.size(), static_cast<size_t>(emojiAtlasWidth) * emojiAtlasHeight * 4);
    EXPECT_EQ(large.size(), static_cast<size_t>(largeEmojiAtlasWidth) * largeEmojiAtlasHeight * 4);
    EXPECT_EQ(emojiAtlasWidth, 256);
    EXPECT_EQ(emojiAtlasHeight, 256);
    EXPECT_EQ(largeEmojiAtlasWidth, 1024);
    EXPECT_EQ(largeEmojiAtlasHeight, 512);
    // Each decoder takes only its own kind of atlas.
    EXPECT_TRUE(decodeFontAtlas(smallEmojiFace()).empty());
    EXPECT_TRUE(decodeEmojiAtlas(smallFontFace()).empty());
    EXPECT_EQ(smallFontFace().emoji, &smallEmojiFace());
    EXPECT_EQ(largeFontFace().emoji, &largeEmojiFace());
    EXPECT_EQ(largeEmojiFace().scale, largeFontScale);
}

TEST(EmojiAtlas, EveryEmojiHasALineTallBoxOnTheBaseline)
{
    ASSERT_GE(emojiCount, 36);
    for (int i = 0; i < emojiCount; ++i) {
        SCOPED_TRACE(codeName(i));
        if (i > 0) {
            EXPECT_LT(emojiCodes[i - 1], emojiCodes[i]);
        }
        EXPECT_EQ(emojiFor(static_cast<char32_t>(emojiCodes[i])), i);
        EXPECT_LT(fontGlyphFor(static_cast<char32_t>(emojiCodes[i])), 0) << "a character of the font as well";
        const FontGlyph& s = emojiGlyphs[i];
        EXPECT_EQ(s.height, fontLineHeight);
        EXPECT_EQ(s.offsetY, s.height) << "stands on the baseline";
        EXPECT_EQ(s.offsetX, 0);
        EXPECT_EQ(s.advance, s.width);
        EXPECT_GE(s.width, s.height);
        const FontGlyph& l = largeEmojiGlyphs[i];
        const int k = largeFontScale;
        EXPECT_EQ(l.offsetX, s.offsetX * k);
        EXPECT_EQ(l.offsetY, s.offsetY * k);
        EXPECT_EQ(l.width, s.width * k);
        EXPECT_EQ(l.height, s.height * k);
        EXPECT_EQ(l.advance, s.advance * k);
    }
    for (char32_t c : {0x1F3FBu, 0x1F1E6u, 0x200Du, 0xFE0Fu, 0x1F984u, 0x41u})
        EXPECT_LT(emojiFor(c), 0) << c;
}

TEST(EmojiAtlas, PicturesKeepTheirColoursInsideTheirBoxes)
{
    struct FaceCase {
        const FontFace& face;
        std::vector<unsigned char> atlas;
    };
    const FaceCase faces[] = {{smallEmojiFace(), decodeEmojiAtlas(smallEmojiFace())},
                              {largeEmojiFace(), decodeEmojiAtlas(largeEmojiFace())}};
    for (const FaceCase& f : faces) {
        SCOPED_TRACE(f.face.atlasWidth);
        ASSERT_EQ(f.atlas.size(), static_cast<size_t>(f.face.atlasWidth) * f.face.atlasHeight * 4);
        // Boxes apart by a texel at least, so linear filtering never reads a neighbour.
        std::vector<int> owner(static_cast<size_t>(f.face.atlasWidth) * f.face.atlasHeight, -1);
        for (int i = 0; i < emojiCount; ++i) {
            const FontGlyph& g = f.face.glyphs[i];
            ASSERT_GE(g.atlasX, 0);
            ASSERT_GE(g.atlasY, 0);
            ASSERT_LE(g.atlasX + g.width, f.face.atlasWidth);
            ASSERT_LE(g.atlasY + g.height, f.face.atlasHeight);
            for (int y = std::max(g.atlasY - 1, 0); y < std::min(g.atlasY + g.height + 1, f.face.atlasHeight); ++y)
                for (int x = std::max(g.atlasX - 1, 0); x < std::min(g.atlasX + g.width + 1, f.face.atlasWidth); ++x) {
                    int& o = owner[static_cast<size_t>(y * f.face.atlasWidth + x)];
                    const bool inside = x >= g.atlasX && x < g.atlasX + g.width && y >= g.atlasY && y < g.atlasY + g.height;
                    ASSERT_TRUE(o == -1 || (o < -1 && !inside)) << codeName(i) << " touches another box at " << x << ", " << y;
                    if (inside)
                        o = i;
                    else if (o == -1)
                        o = -2;   // a box's margin
                }
        }
        for (size_t t = 0; t < owner.size(); ++t) {
            const unsigned char* texel = &f.atlas[t * 4];
            ASSERT_TRUE(texel[0] <= texel[3] && texel[1] <= texel[3] && texel[2] <= texel[3])
                << "not premultiplied at texel " << t;
            if (owner[t] < 0) {
                ASSERT_EQ(texel[3], 0) << "a picture outside every box at texel " << t;
            }
        }
    }

    // Known pictures in their own colours: the tree green, the heart red, the snowflake light
    // blue, the star yellow; and much of each is coloured, not grey.
    struct Colour {
        char32_t code;
        int dominant;   // 0 red, 1 green, 2 blue
        int weakest;
    };
    const Colour colours[] = {{0x1F384, 1, 2}, {0x2764, 0, 2}, {0x2744, 2, 0}, {0x2B50, 0, 2}};
    for (const FaceCase& f : faces) {
        for (const Colour& c : colours) {
            SCOPED_TRACE(std::to_string(f.face.atlasWidth) + " U+" + std::to_string(c.code));
            const int i = emojiFor(c.code);
            ASSERT_GE(i, 0);
            const Mean m = meanOver(f.atlas, f.face.atlasWidth, f.face.glyphs[i]);
            const double channels[3] = {m.r, m.g, m.b};
            EXPECT_GT(m.a, 255 * 0.25) << "the picture covers its box";
            EXPECT_GT(channels[c.dominant], channels[c.weakest] + 0.15 * m.a);
            EXPECT_GT(m.coloured, f.face.glyphs[i].width * f.face.glyphs[i].height / 8);
        }
    }

    // The large face holds the same pictures: alike on average, box by box.
    for (int i = 0; i < emojiCount; ++i) {
        SCOPED_TRACE(codeName(i));
        const Mean s = meanOver(faces[0].atlas, emojiAtlasWidth, emojiGlyphs[i]);
        const Mean l = meanOver(faces[1].atlas, largeEmojiAtlasWidth, largeEmojiGlyphs[i]);
        EXPECT_NEAR(s.r, l.r, 3.0);
        EXPECT_NEAR(s.g, l.g, 3.0);
        EXPECT_NEAR(s.b, l.b, 3.0);
        EXPECT_NEAR(s.a, l.a, 3.0);
    }
}
