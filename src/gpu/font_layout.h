// Font layout: the embedded handwriting typeface's tables (character map, glyph metrics,
// 256 x 256 alpha atlas) and the layout of a string into glyph quads. Plain CPU code with no
// GL, shared by every renderer that draws text.
#pragma once

#include <cstdint>

// One glyph, all in atlas pixels.
struct FontGlyph {
    int32_t atlasX;   // left column of the box in the atlas
    int32_t atlasY;   // top row of the box in the atlas
    int32_t offsetX;  // box left edge relative to the pen; may be negative
    int32_t offsetY;  // box top edge above the baseline; negative below it
    int32_t width;
    int32_t height;
    int32_t advance;  // pen advance after the glyph
};

// Glyph index for each code 0-127, or -1 where the code has no glyph.
extern const int32_t fontCharMap[128];
extern const FontGlyph fontGlyphs[95];
extern const int32_t fontAtlasWidth;
extern const int32_t fontAtlasHeight;
extern const int32_t fontLineHeight;
// Alpha coverage, row after row; the first byte is the top-left texel.
extern const unsigned char fontAtlas[65536];

// One glyph's quad: corners in the caller's units (y downward), texture coordinates in the atlas.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float s0, t0, s1, t1;
};

// Where the next glyph of a string goes.
struct TextPen {
    int startX;  // where each new line starts, before the newline's own advance
    int penX;
    int lineY;   // baseline of the current line
};

// The glyph drawn for a byte: its own, or the space glyph when the code has none
// (control characters, 127 and everything above).
int fontGlyphIndex(char ch);

// The quad of the next byte of a string, moving the pen past it. A newline starts a new
// line 2 units below the line height and is then drawn as an empty glyph like any other.
GlyphQuad layoutNextGlyph(TextPen& pen, char ch);

// Calls emit(const GlyphQuad&) once for each byte of the NUL-terminated text, in order.
// A null text lays out nothing.
template <typename EmitQuad>
void layoutText(const char* text, int x, int y, EmitQuad&& emit)
{
    TextPen pen{x, x, y};
    for (const char* p = text; p && *p; ++p)
        emit(layoutNextGlyph(pen, *p));
}
