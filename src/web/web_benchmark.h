// WebBenchmark: the browser's benchmark (index.html?benchmark&frames=N, read by WebLink). It owns the frame
// times of a run: the stepped show's first N frames at 60 fps drawn back to back, each waited
// for (glFinish and a pixel read back), and the report: the page's title becomes "benchmark "
// and one JSON line.
#pragma once

#include <cstdint>
#include <string>

namespace WebBenchmark {

// The show's frames at 60 fps: a run draws 1 to this many.
int64_t showFrameCount();

void start(int64_t frames);
// Draws and times the next frame; false once the run is over and its report is in the title.
bool drawNext();

}
