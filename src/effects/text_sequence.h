// Text sequence: the title and nine lines, cross-faded in ten-second slots, drawn with the
// embedded font at twice its size.
#pragma once

#include "geometry/vec.h"

extern const char* const titleText;
extern const char* const textLines[9];
// Pen start x and first baseline y of the title and each line, in text units (2 show units).
extern const Vec2 textPositions[10];

// Draws the texts due at time − startTime seconds.
void drawTextSequence(float time, float startTime);
