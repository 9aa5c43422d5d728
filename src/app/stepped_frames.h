// Stepped frames: how many frames a stepped clock (frame index × 1000 / rate, from a start)
// draws before the show is over, and how much music they hold. For the desktop's captures and benchmarks and the page's
// benchmark and videos alike.
#pragma once

#include "app/frame_rate.h"

#include <cstdint>

// Number of frames from startMs (milliseconds) until the show is over at this rate.
int64_t steppedFrameCount(const FrameRate& rate, int startMs = 0);
// The music that `frames` stepped frames hold: exactly frames × 44100 / rate frames of the mix
// (MusicStream::mixRate), from the mix's frame at the start (MusicStream::mixFrameAt).
int64_t steppedMusicFrames(const FrameRate& rate, int64_t frames);
