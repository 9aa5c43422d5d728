// Text fit: where each line of a text is drawn so that it never leaves the screen, from the
// lines' advance widths alone (plain numbers, no GL, no font).
//
// The rule, in text units (the 512 x 384 text space, 2 window pixels a unit):
//   - A line whose advance fits between its pen x and the right margin keeps its pen.
//   - A line too wide for that is moved left until it ends at the right margin.
//   - A line too wide even from the left margin starts there and is scaled down about its pen
//     and baseline until it ends at the right margin.
//   - Lines sit 28 units apart from the first baseline. When the last would fall below the
//     lowest baseline, the whole text moves up so that the last sits on it.
// The margin is wider than any glyph's ink reaches past its pen or advance, so the ink stays
// on screen too.
#pragma once

#include "geometry/vec.h"

#include <vector>

constexpr float textSpaceWidth = 512.0f;   // text units
constexpr float textFitMargin = 12.0f;     // text units, each side
constexpr float textLinePitch = 28.0f;     // text units between baselines, as the font breaks lines
constexpr float lowestTextBaseline = 365.0f;   // text units: the title's; descenders stay clear of the edge

struct LinePlacement {
    float penX;       // text units
    float baseline;   // text units
    float scale;      // 1 where the line fits; below 1 for a line wider than the screen allows
};

// One placement per width, in order: `pen` is the text's pen x and first baseline, each width
// a line's summed glyph advances in text units.
std::vector<LinePlacement> fitTextLines(Vec2 pen, const std::vector<int>& widths);
