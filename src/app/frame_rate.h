// Frame rate of a stepped clock: a whole or fractional number of frames per second, and the
// music position that each frame stands for.
#pragma once

#include <cstdint>

struct FrameRate {
    int64_t frames = 60;    // per `seconds`
    int64_t seconds = 1;
};

// "60", "50" or "60000/1001"; false for anything else, zero, or above 1000 frames a second.
bool parseFrameRate(const char* text, FrameRate* rate);

// The position of frame `index` in whole milliseconds, truncated: index × 1000 / rate.
int64_t framePositionMs(int64_t index, const FrameRate& rate);
