// Benchmark: the show drawn as fast as the machine can, with the clock stepped at 60 frames a
// second and vsync off, and the figures that compare machines.
#pragma once

#include "app/stepped_run.h"

#include <cstdint>

// Needs Demo::init with offline music and vsync off. Draws each frame at `size`. Prints
// readable lines, and a JSON line when asked; with `passes` also the mean time of each drawing
// pass. Starts and loops as `span` says; resident memory at the first and last frames shows
// whether a long looping run grows. Returns the process exit code.
int runBenchmark(int64_t maxFrames, bool json, bool passes, FrameSize size = FrameSize(),
                 SteppedSpan span = SteppedSpan());
