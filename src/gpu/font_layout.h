// Font layout: the embedded handwriting typeface's faces over its tables (font_tables.h), glyph
// lookup by Unicode code point, and the layout of a UTF-8 string into glyph quads. Plain CPU code with no GL: the text pass lays its strings out with it, and the
// greeting's checks measure lines with the same tables, so a line that passes them is drawn as
// measured.
#pragma once

#include "gpu/font_tables.h"
#include "gpu/utf8.h"

#include <cstdint>
#include <vector>

// A face: glyph metrics in atlas pixels, how many atlas pixels make one font unit, and its
// atlas text: null for the large face, whose atlas comes another way (the desktop decodes
// largeFontAtlasText, gpu/large_font_atlas.h; the page fetches it as an image). Layouts are
// in font units, the small face's pixels, whichever face draws them.
struct FontFace {
    const FontGlyph* glyphs;
    int32_t atlasWidth;
    int32_t atlasHeight;
    int32_t scale;
    const AtlasText* atlas;
};
const FontFace& smallFontFace();
const FontFace& largeFontFace();

// The face to draw with when one font unit covers pixelsPerUnit pixels: the small face up to 2
// (the show's own size draws text at 2), the large face above, where it is never shrunk to
// less than half and linear filtering still reads every texel it covers.
const FontFace& fontFaceFor(float pixelsPerUnit);

// A face's atlas, atlasWidth × atlasHeight bytes of coverage, top row first; empty when it has
// no atlas text or its atlas text is not one of that size and one channel.
std::vector<unsigned char> decodeFontAtlas(const FontFace& face);

// One glyph's quad: corners in the caller's units (y downward), texture coordinates in the
// face's atlas.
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

// The glyph of a Unicode code point, or -1 when the font has none (control characters among them).
int fontGlyphFor(char32_t codePoint);
// How far the pen moves past a code point, in font units: its glyph's advance, and the space's
// for a character the font lacks.
int advanceOf(char32_t codePoint);

// The glyph drawn for a byte: its own, or the space glyph when the code has none
// (control characters, 127 and everything above).
int fontGlyphIndex(char ch);

// The quad of the next character of a string, moving the pen past it. A character the font
// lacks is drawn as the space glyph. A newline starts a new line 2 units below the line height
// and is then drawn as an empty glyph like any other.
GlyphQuad layoutNextCodePoint(TextPen& pen, char32_t codePoint);
// The same with a face's glyph boxes: the pen moves exactly as with the small face.
GlyphQuad layoutNextCodePoint(const FontFace& face, TextPen& pen, char32_t codePoint);
// The same for a byte taken as a character on its own: bytes above 127 are drawn as spaces.
GlyphQuad layoutNextGlyph(TextPen& pen, char ch);

// Calls emit(const GlyphQuad&) once for each character of the NUL-terminated UTF-8 text, in
// order; each faulty byte counts as one character the font lacks. ASCII text gives one quad a
// byte. A null text lays out nothing.
template <typename EmitQuad>
void layoutText(const FontFace& face, const char* text, int x, int y, EmitQuad&& emit)
{
    TextPen pen{x, x, y};
    while (const char32_t codePoint = nextCodePoint(&text))
        emit(layoutNextCodePoint(face, pen, codePoint));
}
template <typename EmitQuad>
void layoutText(const char* text, int x, int y, EmitQuad&& emit)
{
    layoutText(smallFontFace(), text, x, y, emit);
}

// The summed advances of the characters of a UTF-8 text, in the font's units (a newline
// counts as a character the font lacks: measure one line at a time).
int textAdvance(const char* text);
