// Font faces: the large face holds the small face's glyphs at its scale, lays every string out
// exactly as the small face does, decodes into boxes that hold those glyphs, and is chosen only
// above the show's own drawing scale.
#include "gpu/font_layout.h"
#include "gpu/large_font_atlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// How far a large box edge may lie from the small one, in font units: the small face is hinted
// to whole pixels, the large one is drawn from the outline four times finer.
constexpr float edgeSlack = 1.5f;

double coverageSum(const unsigned char* atlas, int atlasWidth, const FontGlyph& g)
{
    double sum = 0.0;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            sum += atlas[(g.atlasY + y) * atlasWidth + g.atlasX + x];
    return sum;
}

}

TEST(FontFaces, LargeMetricsAreTheSmallOnesScaled)
{
    const FontFace& large = largeFontFace();
    ASSERT_GE(large.scale, 2);
    EXPECT_EQ(large.atlasWidth, fontAtlasWidth * large.scale);
    EXPECT_EQ(large.atlasHeight & (large.atlasHeight - 1), 0);
    const float unit = 1.0f / static_cast<float>(large.scale);
    for (int i = 0; i < fontGlyphCount; ++i) {
        const FontGlyph& s = fontGlyphs[i];
        const FontGlyph& l = large.glyphs[i];
        SCOPED_TRACE("glyph " + std::to_string(i) + " for U+" + std::to_string(fontGlyphCodes[i]));
        EXPECT_EQ(l.advance, s.advance * large.scale);
        EXPECT_EQ(l.width == 0, s.width == 0);
        EXPECT_EQ(l.height == 0, s.height == 0);
        if (s.width == 0)
            continue;
        EXPECT_NEAR(l.offsetX * unit, s.offsetX, edgeSlack);
        EXPECT_NEAR(l.offsetY * unit, s.offsetY, edgeSlack);
        EXPECT_NEAR((l.offsetX + l.width) * unit, s.offsetX + s.width, edgeSlack);
        EXPECT_NEAR((l.offsetY - l.height) * unit, s.offsetY - s.height, edgeSlack);
        EXPECT_GE(l.atlasX, 0);
        EXPECT_GE(l.atlasY, 0);
        EXPECT_LE(l.atlasX + l.width, large.atlasWidth);
        EXPECT_LE(l.atlasY + l.height, large.atlasHeight);
    }
}

TEST(FontFaces, LargeFaceLaysOutExactlyAsTheSmallOne)
{
    const FontFace& large = largeFontFace();
    const char* texts[] = {
        "Pellum Christmas 2004",
        "It's about good cricket",
        "Not some old scandinavian guy\nwith a sled and a weight problem",
        "Zo\xC3\xAB, Bj\xC3\xB6rk, \xC5\x81\xC3\xB3\x64\xC5\xBA \xE2\x80\x94 \xE2\x80\x9Equoted\xE2\x80\x9C\xE2\x80\xA6",
        "tab\there\x7F and a faulty \xFF byte",
        "Merry \xF0\x9F\x8E\x84 Christmas \xE2\x9D\xA4\xEF\xB8\x8F\xF0\x9F\x98\x8A",
        "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        TextPen smallPen{40, 40, 300};
        TextPen largePen = smallPen;
        const char* s = text;
        int count = 0;
        while (const char32_t codePoint = nextCodePoint(&s)) {
            const GlyphQuad a = layoutNextCodePoint(smallFontFace(), smallPen, codePoint);
            const GlyphQuad b = layoutNextCodePoint(large, largePen, codePoint);
            ASSERT_EQ(largePen.penX, smallPen.penX) << "after character " << count;
            ASSERT_EQ(largePen.lineY, smallPen.lineY) << "after character " << count;
            EXPECT_NEAR(b.x0, a.x0, edgeSlack);
            EXPECT_NEAR(b.y0, a.y0, edgeSlack);
            EXPECT_NEAR(b.x1, a.x1, edgeSlack);
            EXPECT_NEAR(b.y1, a.y1, edgeSlack);
            ++count;
        }
        int quads = 0;
        layoutText(large, text, 40, 300, [&](const GlyphQuad&) { ++quads; });
        EXPECT_EQ(quads, count);
    }
}

TEST(FontFaces, LargeCoverageFillsEachGlyphBox)
{
    const FontFace& large = largeFontFace();
    // The face carries no atlas text (the page's module lacks it); the desktop decodes its own.
    EXPECT_TRUE(decodeFontAtlas(large).empty());
    const std::vector<unsigned char> atlas = decodeLargeFontAtlas();
    ASSERT_EQ(atlas.size(), static_cast<size_t>(large.atlasWidth) * large.atlasHeight);
    const std::vector<unsigned char> smallAtlas = decodeFontAtlas(smallFontFace());
    ASSERT_EQ(smallAtlas.size(), static_cast<size_t>(fontAtlasWidth) * fontAtlasHeight);

    std::vector<unsigned char> inBox(atlas.size(), 0);
    const double area = static_cast<double>(large.scale) * large.scale;
    for (int i = 0; i < fontGlyphCount; ++i) {
        const FontGlyph& s = fontGlyphs[i];
        const FontGlyph& l = large.glyphs[i];
        SCOPED_TRACE("glyph " + std::to_string(i) + " for U+" + std::to_string(fontGlyphCodes[i]));
        for (int y = 0; y < l.height; ++y)
            for (int x = 0; x < l.width; ++x)
                inBox[static_cast<size_t>(l.atlasY + y) * large.atlasWidth + l.atlasX + x] += 1;
        if (s.width == 0)
            continue;
        // The same ink: a glyph scale times as large covers scale squared times the texels,
        // give or take what hinting adds to or takes from a thin stroke: two small pixels.
        const double small = coverageSum(smallAtlas.data(), fontAtlasWidth, s) * area;
        EXPECT_NEAR(coverageSum(atlas.data(), large.atlasWidth, l), small, 0.12 * small + 2 * 255 * area);
    }
    for (size_t i = 0; i < atlas.size(); ++i) {
        ASSERT_LE(inBox[i], 1) << "boxes overlap at texel " << i;
        if (inBox[i] == 0) {
            ASSERT_EQ(atlas[i], 0) << "coverage outside every box at texel " << i;
        }
    }
}

TEST(FontFaces, ChosenByPixelsPerUnit)
{
    struct Case {
        float pixelsPerUnit;
        bool large;
    };
    // 2 is the text at 1024 × 768; 1920 × 1080 and 3840 × 2160 draw it at 2 × 1080 / 768 and 2 × 2160 / 768.
    const Case cases[] = {{0.5f, false}, {1.0f, false}, {1.6f, false}, {2.0f, false}, {2.01f, true},
                          {2.8125f, true}, {5.625f, true}, {11.25f, true}};
    for (const Case& c : cases)
        EXPECT_EQ(&fontFaceFor(c.pixelsPerUnit) == &largeFontFace(), c.large) << c.pixelsPerUnit;
    EXPECT_EQ(smallFontFace().scale, 1);
    EXPECT_EQ(smallFontFace().glyphs, fontGlyphs);
}
