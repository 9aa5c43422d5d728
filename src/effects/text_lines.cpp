// Text lines: the title, the nine lines and their pen positions, plain data with no GL, apart
// from the text pass (text_sequence.cpp) that draws them; a greeting's texts take the same pens.
#include "effects/text_sequence.h"

const char* const titleText = "Pellum Christmas 2004";
const char* const textLines[9] = {
    "This is not what our christmas is about",
    "Our christmas is about hot weather",
    "It's about cold beer",
    "It's about good cricket",
    "Not some old scandinavian guy\nwith a sled and a weight problem",
    "So here's what you do this december:",
    "Go get yourself a beer",
    "Put on the commentary team",
    "and have yourself a\n good Australian christmas.",
};
const Vec2 textPositions[10] = {
    {20, 365}, {90, 230}, {120, 140}, {100, 100}, {40, 140},
    {150, 240}, {120, 90}, {40, 140}, {40, 190}, {40, 240},
};
