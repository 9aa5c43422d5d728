// Text stack: the platform's own text layout, which lays out and draws a line the handwriting
// face cannot draw whole (another script, emoji, right to left). The host hands one to the
// effects before the first greeting is read (Pango on the desktop, the browser's Canvas in the
// page); with none, such a line is refused. Sizes are in text units (text_fit.h).
#pragma once

#include <string>
#include <vector>

struct StackLineMeasure {
    float width = 0.0f;          // logical advance, text units
    int unknownGlyphs = 0;       // glyphs no face has; the page cannot count them and gives 0
    char32_t firstUnknown = 0;   // the first of them; 0 when none
    bool rightToLeft = false;    // the line's base direction
};

// A line drawn in white, colour glyphs in their own colours, premultiplied RGBA top row first.
// Its pen point (logical left edge on the baseline) lies at (originX + offsetX, originY +
// offsetY) pixels from the top-left corner, for the offsets the line was drawn with.
struct StackLinePicture {
    int width = 0;
    int height = 0;
    int originX = 0;
    int originY = 0;
    std::vector<unsigned char> rgba;
};

struct TextStack {
    bool (*measure)(const std::string& line, StackLineMeasure* out, std::string* error);
    // One text unit `pixelsPerUnit` pixels across; offsets of 0 to 1 pixel move the pen point.
    bool (*draw)(const std::string& line, float pixelsPerUnit, float offsetX, float offsetY,
                 StackLinePicture* out, std::string* error);
};

// From now on lines the face lacks are measured and drawn with `stack`; null for none.
void useTextStack(const TextStack* stack);
const TextStack* textStack();

// The stack's measure of a line, kept for the next ask: a greeting's lines are measured when
// it is read and again each frame they are placed. False with the stack's reason, or
// "no text stack" when there is none.
bool measureStackLine(const std::string& line, StackLineMeasure* out, std::string* error);
