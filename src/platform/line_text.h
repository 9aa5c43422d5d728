// Line text: one line of any script laid out and drawn by the system's text stack (Pango with
// HarfBuzz, FriBidi and fontconfig, drawn by Cairo). The faces asked for, in order: the show's
// handwriting face (Kaushan Script, the file its atlas is made from), Yanone Kaffeesatz for
// Cyrillic, GFS Neohellenic for Greek, then Noto Sans, Noto Sans Arabic and Noto Sans Hebrew,
// and fontconfig's defaults (Noto for every other script, Noto Color Emoji for emoji).
// Sizes are in text units: one unit is `pixelsPerUnit` pixels, and the handwriting face is
// 22.5 units to the em, as in its atlas. Made at first use; release() frees it.
#pragma once

#include <string>
#include <vector>

namespace LineText {

struct Measure {
    float width = 0.0f;           // the line's logical advance, text units
    int unknownGlyphs = 0;        // glyphs no installed face has
    char32_t firstUnknown = 0;    // the first of them, in logical order; 0 when none
    bool rightToLeft = false;     // the line's base direction, from its first strong character
};

// Lays the UTF-8 line out (no wrapping, the bidirectional algorithm applied). False with the
// reason in `error` when the stack cannot be set up.
bool measure(const std::string& line, Measure* out, std::string* error);

// A line drawn in white (colour glyphs in their own colours) on transparent black.
struct Picture {
    int width = 0;    // pixels
    int height = 0;
    // Where the line's logical left edge meets its baseline, minus the sub-pixel offset asked
    // for: whole pixels from the picture's top-left corner.
    int originX = 0;
    int originY = 0;
    std::vector<unsigned char> rgba;   // premultiplied, top row first
};

// Draws the line with one text unit `pixelsPerUnit` pixels across, its pen point moved right
// and down by offsetX, offsetY (0 to 1 pixel) so that the picture can be placed on whole pixels.
bool draw(const std::string& line, float pixelsPerUnit, float offsetX, float offsetY, Picture* out,
          std::string* error);

// Frees the layout context and its fonts; the next call makes them again.
void release();

}
