// Font layout: glyph lookup and pen movement, with no GL. The tables themselves live in
// font_data.cpp, written by tools/fontgen.
#include "gpu/font_layout.h"

namespace {

constexpr int spaceGlyph = 0;
constexpr int lineGap = 2;   // extra units between lines on top of the line height

}

int fontGlyphIndex(char ch)
{
    // char may be signed: codes above 127 arrive negative and lie outside the map.
    const unsigned char code = static_cast<unsigned char>(ch);
    if (code >= 128)
        return spaceGlyph;
    const int glyph = fontCharMap[code];
    return glyph < 0 ? spaceGlyph : glyph;
}

GlyphQuad layoutNextGlyph(TextPen& pen, char ch)
{
    const FontGlyph& g = fontGlyphs[fontGlyphIndex(ch)];
    if (ch == '\n') {
        pen.penX = pen.startX;
        pen.lineY += fontLineHeight + lineGap;
    }
    GlyphQuad q;
    q.x0 = static_cast<float>(pen.penX + g.offsetX);
    q.y0 = static_cast<float>(pen.lineY - g.offsetY);
    q.x1 = q.x0 + static_cast<float>(g.width);
    q.y1 = q.y0 + static_cast<float>(g.height);
    const float atlasW = static_cast<float>(fontAtlasWidth);
    const float atlasH = static_cast<float>(fontAtlasHeight);
    q.s0 = static_cast<float>(g.atlasX) / atlasW;
    q.t0 = static_cast<float>(g.atlasY) / atlasH;
    q.s1 = static_cast<float>(g.atlasX + g.width) / atlasW;
    q.t1 = static_cast<float>(g.atlasY + g.height) / atlasH;
    pen.penX += g.advance;
    return q;
}
