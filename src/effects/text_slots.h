// Text slots: which two texts the text sequence cross-fades at a given time, with no GL.
#pragma once

// Text numbers: 0 is the title, 1 to 9 the lines.
constexpr int titleTextNumber = 0;

struct TextSlot {
    int outgoing;   // drawn with alpha 1 − t
    int incoming;   // drawn with alpha t
    float t;        // progress through the slot, 0 at its start
};

// The slot due at `d` seconds. False from 96 s on, when no text is shown, and for a negative
// `d` (before the show starts).
bool chooseTextSlot(float d, TextSlot* slot);
