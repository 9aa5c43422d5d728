// Bitmap font: the embedded tables keep the atlas format (the ASCII part exactly as it always
// was), every character European names need has a glyph, and strings lay out into the expected
// pen positions and line breaks.
#include "gpu/bitmap_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int glyphCount = 95;
constexpr int rowPitch = 26;
constexpr int usedAtlasRows = 126;

// Character codes in glyph order: space, digits, lowercase, uppercase, then punctuation.
std::vector<int> expectedGlyphOrder()
{
    std::vector<int> codes{' '};
    for (int c = '0'; c <= '9'; ++c)
        codes.push_back(c);
    for (int c = 'a'; c <= 'z'; ++c)
        codes.push_back(c);
    for (int c = 'A'; c <= 'Z'; ++c)
        codes.push_back(c);
    for (int c : {33, 64, 35, 36, 37, 94, 38, 42, 40, 41, 45, 95, 61, 43, 92, 124,
                  91, 123, 93, 125, 59, 58, 34, 39, 44, 60, 46, 62, 47, 63, 96, 126})
        codes.push_back(c);
    return codes;
}

bool isEmptyGlyphCode(int code)
{
    return code == ' ' || code == 37 || code == 94 || code == 42 || code == 34 || code == 126;
}

// The small face's atlas, decoded once.
const std::vector<unsigned char>& smallAtlas()
{
    static const std::vector<unsigned char> atlas = decodeFontAtlas(smallFontFace());
    return atlas;
}

const FontGlyph& glyphOf(char ch)
{
    return fontGlyphs[fontCharMap[static_cast<unsigned char>(ch)]];
}

std::vector<GlyphQuad> layout(const char* text, int x, int y)
{
    std::vector<GlyphQuad> quads;
    layoutText(text, x, y, [&](const GlyphQuad& q) { quads.push_back(q); });
    return quads;
}

TEST(BitmapFont, TablesKeepTheAtlasFormat)
{
    EXPECT_EQ(fontAtlasWidth, 256);
    // Taller than it was since the glyphs beyond ASCII came: still a power of two.
    EXPECT_GE(fontAtlasHeight, 256);
    EXPECT_EQ(fontAtlasHeight & (fontAtlasHeight - 1), 0);
    EXPECT_EQ(fontLineHeight, 26);
    ASSERT_EQ(smallAtlas().size(), static_cast<size_t>(fontAtlasWidth * fontAtlasHeight));

    const std::vector<int> order = expectedGlyphOrder();
    ASSERT_EQ(order.size(), static_cast<size_t>(glyphCount));
    for (int i = 0; i < glyphCount; ++i)
        EXPECT_EQ(fontCharMap[order[i]], i) << "code " << order[i];
    for (int code = 0; code < 32; ++code)
        EXPECT_EQ(fontCharMap[code], -1) << "code " << code;
    EXPECT_EQ(fontCharMap[127], -1);

    std::vector<unsigned char> inBox(65536, 0);
    for (int i = 0; i < glyphCount; ++i) {
        const FontGlyph& g = fontGlyphs[i];
        const int code = order[i];
        SCOPED_TRACE("glyph " + std::to_string(i) + " for code " + std::to_string(code));

        if (isEmptyGlyphCode(code)) {
            EXPECT_EQ(g.width, 0);
            EXPECT_EQ(g.height, 0);
            EXPECT_EQ(g.advance, code == ' ' ? 4 : 7);
        } else {
            EXPECT_GT(g.width, 0);
            EXPECT_GT(g.height, 0);
            EXPECT_GT(g.advance, 0);
        }

        // Rows start 26 apart, and only the top 126 atlas rows hold glyphs.
        EXPECT_EQ(g.atlasY % rowPitch, 0);
        EXPECT_GE(g.atlasX, 0);
        EXPECT_GE(g.atlasY, 0);
        EXPECT_LE(g.atlasX + g.width, fontAtlasWidth);
        EXPECT_LE(g.atlasY + g.height, usedAtlasRows);

        // Packed left to right with a 1-pixel gap; a new row only when the box did not fit.
        if (i == 0) {
            EXPECT_EQ(g.atlasX, 0);
            EXPECT_EQ(g.atlasY, 0);
        } else {
            const FontGlyph& prev = fontGlyphs[i - 1];
            const int next = prev.atlasX + prev.width + 1;
            if (g.atlasY == prev.atlasY) {
                EXPECT_EQ(g.atlasX, next);
            } else {
                EXPECT_EQ(g.atlasY, prev.atlasY + rowPitch);
                EXPECT_EQ(g.atlasX, 0);
                EXPECT_GT(next + g.width, fontAtlasWidth);
            }
        }

        bool inked = false;
        for (int y = g.atlasY; y < g.atlasY + g.height && y < fontAtlasHeight; ++y)
            for (int x = g.atlasX; x < g.atlasX + g.width && x < fontAtlasWidth; ++x) {
                inked = inked || smallAtlas()[static_cast<size_t>(y * fontAtlasWidth + x)] != 0;
                inBox[static_cast<size_t>(y * fontAtlasWidth + x)] = 1;
            }
        if (g.width > 0) {
            EXPECT_TRUE(inked);
        }

        // At least one blank texel between any two boxes, so linear filtering at a box's
        // edge never picks up a neighbour, across a row break as well as within a row.
        for (int j = 0; j < i; ++j) {
            const FontGlyph& o = fontGlyphs[j];
            if (g.width == 0 || o.width == 0)
                continue;
            const bool apart =
                g.atlasX >= o.atlasX + o.width + 1 || o.atlasX >= g.atlasX + g.width + 1 ||
                g.atlasY >= o.atlasY + o.height + 1 || o.atlasY >= g.atlasY + g.height + 1;
            EXPECT_TRUE(apart) << "touches glyph " << j;
        }
    }

    // The ASCII glyphs' five rows hold nothing else.
    int strayTexels = 0;
    for (int i = 0; i < 5 * rowPitch * fontAtlasWidth; ++i)
        strayTexels += (!inBox[static_cast<size_t>(i)] && smallAtlas()[static_cast<size_t>(i)] != 0) ? 1 : 0;
    EXPECT_EQ(strayTexels, 0) << "atlas texels outside every glyph box";
}

// One glyph expected at a pen position: quad `quad` of `text` laid out from (x, y) is `ch`
// drawn with its pen at penX and its baseline at lineY.
struct PenCase {
    const char* what;
    const char* text;
    int x, y;
    size_t quad;
    char ch;
    int penX, lineY;
};

TEST(BitmapFont, LayoutPlacesGlyphsAtThePen)
{
    auto adv = [](char ch) { return glyphOf(ch).advance; };
    const PenCase cases[] = {
        {"first letter at the start", "ab\ncd", 100, 50, 0, 'a', 100, 50},
        {"second letter after the first's advance", "ab\ncd", 100, 50, 1, 'b', 100 + adv('a'), 50},
        {"the newline itself is an empty glyph at the line start", "ab\ncd", 100, 50, 2, ' ', 100, 78},
        {"next line 28 lower and 4 right", "ab\ncd", 100, 50, 3, 'c', 104, 78},
        {"next line continues", "ab\ncd", 100, 50, 4, 'd', 104 + adv('c'), 78},
        {"space after a newline adds 4 more", "ab\n cd", 100, 50, 4, 'c', 108, 78},
        {"each newline returns to x", "a\n\nb", 30, 40, 3, 'b', 34, 96},
        {"negative start", "j", -7, -3, 0, 'j', -7, -3},
        {"tab has no glyph and advances like space", "a\tb", 10, 40, 2, 'b', 10 + adv('a') + 4, 40},
        {"code 127 advances like space", "a\x7f" "b", 10, 40, 2, 'b', 10 + adv('a') + 4, 40},
        {"code 128 advances like space", "a\x80" "b", 10, 40, 2, 'b', 10 + adv('a') + 4, 40},
        {"code 233 advances like space", "a\xe9" "b", 10, 40, 2, 'b', 10 + adv('a') + 4, 40},
        {"code 255 advances like space", "a\xff" "b", 10, 40, 2, 'b', 10 + adv('a') + 4, 40},
        {"carriage return does not break the line", "a\rb", 10, 40, 2, 'b', 10 + adv('a') + 4, 40},
        {"underscore hangs from its own offset", "x_", 5, 60, 1, '_', 5 + adv('x'), 60},
        {"empty glyph keeps its advance", "%a", 0, 30, 1, 'a', 7, 30},
    };
    for (const PenCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<GlyphQuad> quads = layout(c.text, c.x, c.y);
        ASSERT_EQ(quads.size(), std::string(c.text).size());
        ASSERT_LT(c.quad, quads.size());
        const GlyphQuad& q = quads[c.quad];
        const FontGlyph& g = glyphOf(c.ch);
        EXPECT_EQ(q.x0, static_cast<float>(c.penX + g.offsetX));
        EXPECT_EQ(q.y0, static_cast<float>(c.lineY - g.offsetY));
        EXPECT_EQ(q.x1, static_cast<float>(c.penX + g.offsetX + g.width));
        EXPECT_EQ(q.y1, static_cast<float>(c.lineY - g.offsetY + g.height));
        EXPECT_EQ(q.s0, static_cast<float>(g.atlasX) / 256.0f);
        EXPECT_EQ(q.t0, static_cast<float>(g.atlasY) / static_cast<float>(fontAtlasHeight));
        EXPECT_EQ(q.s1, static_cast<float>(g.atlasX + g.width) / 256.0f);
        EXPECT_EQ(q.t1, static_cast<float>(g.atlasY + g.height) / static_cast<float>(fontAtlasHeight));
    }
}

TEST(BitmapFont, LayoutEdgeShapes)
{
    // Glyphs whose boxes reach left of the pen or below the baseline are placed by their
    // offsets, not clamped to the pen.
    const FontGlyph& j = glyphOf('j');
    ASSERT_LT(j.offsetX, 0);
    EXPECT_LT(layout("j", 50, 50)[0].x0, 50.0f);
    EXPECT_GT(layout("j", 50, 50)[0].y1, 50.0f);

    EXPECT_TRUE(layout("", 10, 10).empty());
    EXPECT_TRUE(layout(nullptr, 10, 10).empty());
}

// 64-bit FNV-1a of a block of bytes.
uint64_t fnv1a(const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

TEST(BitmapFont, AsciiPartIsExactlyAsItWas)
{
    // Hashes of the tables as they were when the font held ASCII alone: the atlas's top 130
    // rows (its 5 rows of glyphs), the 95 metric rows and the character map. Any change to a
    // byte of them changes the show's text.
    ASSERT_EQ(smallAtlas().size(), static_cast<size_t>(fontAtlasWidth * fontAtlasHeight));
    EXPECT_EQ(fnv1a(smallAtlas().data(), 130 * 256), 0x9ffc7accc508fa33ull);
    EXPECT_EQ(fnv1a(fontGlyphs, glyphCount * sizeof(FontGlyph)), 0x8b29ae19e0ed1f00ull);
    EXPECT_EQ(fnv1a(fontCharMap, sizeof fontCharMap), 0xdf6f7eca54015a88ull);
    for (int code = 32; code < 127; ++code)
        EXPECT_EQ(fontGlyphCodes[fontCharMap[code]], code);
}

TEST(BitmapFont, GlyphsBeyondAsciiArePackedBelowIt)
{
    ASSERT_GT(fontGlyphCount, glyphCount);
    EXPECT_EQ(fontAtlasWidth, 256);
    ASSERT_EQ(smallAtlas().size(), static_cast<size_t>(fontAtlasWidth * fontAtlasHeight));
    std::vector<unsigned char> inBox(static_cast<size_t>(fontAtlasWidth * fontAtlasHeight), 0);
    for (int i = 0; i < fontGlyphCount; ++i) {
        const FontGlyph& g = fontGlyphs[i];
        SCOPED_TRACE("glyph " + std::to_string(i) + " for U+" + std::to_string(fontGlyphCodes[i]));
        if (i > glyphCount) {
            EXPECT_GT(fontGlyphCodes[i], fontGlyphCodes[i - 1]);
        }
        if (i >= glyphCount) {
            EXPECT_GE(fontGlyphCodes[i], 0xA0);
            EXPECT_GE(g.atlasY, 5 * rowPitch);
        }
        EXPECT_LE(g.atlasX + g.width, fontAtlasWidth);
        EXPECT_LE(g.atlasY + g.height, fontAtlasHeight);
        bool inked = false;
        for (int y = g.atlasY; y < g.atlasY + g.height; ++y)
            for (int x = g.atlasX; x < g.atlasX + g.width; ++x) {
                inked = inked || smallAtlas()[static_cast<size_t>(y * fontAtlasWidth + x)] != 0;
                inBox[static_cast<size_t>(y * fontAtlasWidth + x)] = 1;
            }
        EXPECT_EQ(inked, g.width > 0);
        for (int j = 0; j < i; ++j) {
            const FontGlyph& o = fontGlyphs[j];
            if (g.width == 0 || o.width == 0)
                continue;
            const bool apart =
                g.atlasX >= o.atlasX + o.width + 1 || o.atlasX >= g.atlasX + g.width + 1 ||
                g.atlasY >= o.atlasY + o.height + 1 || o.atlasY >= g.atlasY + g.height + 1;
            EXPECT_TRUE(apart) << "touches glyph " << j;
        }
    }
    int strayTexels = 0;
    for (size_t i = 0; i < inBox.size(); ++i)
        strayTexels += (!inBox[i] && smallAtlas()[i] != 0) ? 1 : 0;
    EXPECT_EQ(strayTexels, 0) << "atlas texels outside every glyph box";
}

TEST(BitmapFont, GlyphsByCodePoint)
{
    // Latin-1 Supplement and Latin Extended-A, all but the long s, and the typographic marks.
    std::vector<char32_t> covered;
    for (char32_t c = 0xA0; c <= 0x17E; ++c)
        covered.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2026, 0x2039, 0x203A})
        covered.push_back(c);
    for (char32_t c : covered) {
        const int glyph = fontGlyphFor(c);
        ASSERT_GE(glyph, glyphCount) << "U+" << std::hex << static_cast<unsigned>(c);
        EXPECT_EQ(fontGlyphCodes[glyph], static_cast<int32_t>(c));
    }
    EXPECT_EQ(fontGlyphCount, glyphCount + static_cast<int>(covered.size()));

    for (char32_t c = 32; c < 127; ++c)
        EXPECT_EQ(fontGlyphFor(c), fontCharMap[c]);
    for (char32_t c : {0x00, 0x07, 0x09, 0x0A, 0x0D, 0x7F, 0x80, 0x9F, 0x17F, 0x2010, 0x20AC, 0xFEFF, 0xFFFD, 0x1F384,
                       0x10FFFF})
        EXPECT_EQ(fontGlyphFor(c), -1) << "U+" << std::hex << static_cast<unsigned>(c);

    // A no-break space is drawn as a space; a soft hyphen takes no room.
    EXPECT_EQ(fontGlyphs[fontGlyphFor(0xA0)].advance, 4);
    EXPECT_EQ(fontGlyphs[fontGlyphFor(0xA0)].width, 0);
    EXPECT_EQ(fontGlyphs[fontGlyphFor(0xAD)].advance, 0);
    // Accented letters are drawn, and taller than their base letter.
    EXPECT_GT(fontGlyphs[fontGlyphFor(0xC9)].height, glyphOf('E').height);
    EXPECT_GT(fontGlyphs[fontGlyphFor(0xE9)].width, 0);
}

TEST(BitmapFont, Utf8TextLaysOutOneQuadPerCharacter)
{
    // "Zoë…": Z, o, e-diaeresis (2 bytes), ellipsis (3 bytes).
    const std::vector<GlyphQuad> quads = layout("Zo\xC3\xAB\xE2\x80\xA6", 10, 40);
    ASSERT_EQ(quads.size(), 4u);
    const FontGlyph& e = fontGlyphs[fontGlyphFor(0xEB)];
    const int penX = 10 + glyphOf('Z').advance + glyphOf('o').advance;
    EXPECT_EQ(quads[2].x0, static_cast<float>(penX + e.offsetX));
    EXPECT_EQ(quads[2].t0, static_cast<float>(e.atlasY) / static_cast<float>(fontAtlasHeight));
    const FontGlyph& ellipsis = fontGlyphs[fontGlyphFor(0x2026)];
    EXPECT_EQ(quads[3].x0, static_cast<float>(penX + e.advance + ellipsis.offsetX));

    EXPECT_EQ(textAdvance("Zo\xC3\xAB\xE2\x80\xA6"), penX - 10 + e.advance + ellipsis.advance);
    EXPECT_EQ(textAdvance("a b"), 2 * glyphOf('a').advance + 4);
    // A faulty byte is one character the font lacks: a space.
    EXPECT_EQ(textAdvance("a\xFF"), glyphOf('a').advance + 4);
    EXPECT_EQ(textAdvance(""), 0);
}

}
