// Font tables: the embedded handwriting typeface's generated tables (character map, glyph
// metrics, code points, 256-wide alpha atlas, and a large face of the same glyphs for big
// screens), which tools/fontgen writes into src/gpu/atlas/font_small.cpp, font_large.cpp and
// font_large_atlas.cpp.
// Kept apart from font_layout.h so those large files include next to nothing.
#pragma once

#include "gpu/atlas_text.h"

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
// The 95 ASCII glyphs (space to tilde) first, then those beyond ASCII.
extern const int32_t fontGlyphCount;
extern const FontGlyph fontGlyphs[];
// The Unicode code point of each glyph; ascending from glyph 95 on.
extern const int32_t fontGlyphCodes[];
extern const int32_t fontAtlasWidth;
extern const int32_t fontAtlasHeight;
extern const int32_t fontLineHeight;
// Alpha coverage, fontAtlasWidth x fontAtlasHeight, one byte a texel, as atlas text.
extern const AtlasText fontAtlasText;

// The large face: the same glyphs, in the same order, rendered at largeFontScale times the size
// into a wider atlas. Its metrics are in its atlas pixels, and each advance is exactly
// largeFontScale times the small face's.
extern const int32_t largeFontScale;
extern const int32_t largeFontAtlasWidth;
extern const int32_t largeFontAtlasHeight;
extern const FontGlyph largeFontGlyphs[];
// Its atlas, in a file of its own that only the desktop links (gpu/large_font_atlas.h): the
// page's module goes without it and fetches the same atlas as an image once the show has begun.
extern const AtlasText largeFontAtlasText;
