// Font layout: glyph lookup and pen movement, with no GL. The tables themselves live in
// atlas/font_small.cpp, written by tools/fontgen.
#include "gpu/font_layout.h"

#include <algorithm>

namespace {

constexpr int spaceGlyph = 0;
constexpr int asciiGlyphCount = 95;
constexpr int lineGap = 2;   // extra units between lines on top of the line height

int drawnGlyph(char32_t codePoint)
{
    const int glyph = fontGlyphFor(codePoint);
    return glyph < 0 ? spaceGlyph : glyph;
}

// A box of `face` at the pen, its atlas pixels made font units; at scale 1 every step is exact.
GlyphQuad boxAtPen(const FontFace& face, const FontGlyph& g, const TextPen& pen)
{
    const float unit = 1.0f / static_cast<float>(face.scale);
    GlyphQuad q;
    q.x0 = static_cast<float>(pen.penX) + static_cast<float>(g.offsetX) * unit;
    q.y0 = static_cast<float>(pen.lineY) - static_cast<float>(g.offsetY) * unit;
    q.x1 = q.x0 + static_cast<float>(g.width) * unit;
    q.y1 = q.y0 + static_cast<float>(g.height) * unit;
    const float atlasW = static_cast<float>(face.atlasWidth);
    const float atlasH = static_cast<float>(face.atlasHeight);
    q.s0 = static_cast<float>(g.atlasX) / atlasW;
    q.t0 = static_cast<float>(g.atlasY) / atlasH;
    q.s1 = static_cast<float>(g.atlasX + g.width) / atlasW;
    q.t1 = static_cast<float>(g.atlasY + g.height) / atlasH;
    return q;
}

}

int fontGlyphFor(char32_t codePoint)
{
    if (codePoint < 128)
        return fontCharMap[codePoint];
    // The glyphs beyond ASCII are in ascending code point order.
    const int32_t* first = fontGlyphCodes + asciiGlyphCount;
    const int32_t* last = fontGlyphCodes + fontGlyphCount;
    const int32_t* found = std::lower_bound(first, last, static_cast<int32_t>(codePoint));
    return found != last && *found == static_cast<int32_t>(codePoint) ? static_cast<int>(found - fontGlyphCodes) : -1;
}

int advanceOf(char32_t codePoint) { return fontGlyphs[drawnGlyph(codePoint)].advance; }

int fontGlyphIndex(char ch)
{
    // char may be signed: codes above 127 arrive negative and lie outside the map.
    const unsigned char code = static_cast<unsigned char>(ch);
    return code >= 128 ? spaceGlyph : drawnGlyph(code);
}

GlyphQuad layoutNextGlyph(TextPen& pen, char ch)
{
    const unsigned char code = static_cast<unsigned char>(ch);
    return layoutNextCodePoint(pen, code < 128 ? code : 0xFFFD);
}

GlyphQuad layoutNextCodePoint(TextPen& pen, char32_t codePoint)
{
    return layoutNextCodePoint(smallFontFace(), pen, codePoint);
}

GlyphQuad layoutNextCodePoint(const FontFace& face, TextPen& pen, char32_t codePoint)
{
    if (codePoint == '\n') {
        pen.penX = pen.startX;
        pen.lineY += fontLineHeight + lineGap;
    }
    const GlyphQuad q = boxAtPen(face, face.glyphs[drawnGlyph(codePoint)], pen);
    // The small face's advance, so every face lays a string out alike.
    pen.penX += advanceOf(codePoint);
    return q;
}

int textAdvance(const char* text)
{
    int advance = 0;
    while (const char32_t codePoint = nextCodePoint(&text))
        advance += advanceOf(codePoint);
    return advance;
}
