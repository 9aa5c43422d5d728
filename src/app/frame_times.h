// Frame times: the figures both benchmarks, the desktop's and the page's, report in the same way:
// the rate their clock steps at, the nearest-rank percentile and the JSON members their report
// line begins with.
#pragma once

#include "app/frame_rate.h"

#include <cstddef>
#include <string>
#include <vector>

// Both benchmarks step the show's clock at 60 frames a second.
constexpr FrameRate benchmarkRate{60, 1};

// The value below which the given share (0 to 1) of the sorted times lies, by nearest rank: the
// median is percentile(sorted, 0.5). `sorted` must not be empty.
double percentile(const std::vector<double>& sorted, double share);

struct FrameTimeFigures {
    size_t frames = 0;
    int width = 0, height = 0;        // pixels drawn per frame
    double firstFrameS = 0.0;         // seconds from the start to the end of the first frame
    double medianMs = 0.0, p95Ms = 0.0, worstMs = 0.0;
    double fps = 0.0;                 // frames per second over the run
};
// `"frames":…,"width":…,"height":…,"time_to_first_frame_s":…,"frame_ms_median":…,
// "frame_ms_p95":…,"frame_ms_worst":…,"fps":…`, for a JSON line.
std::string frameTimeJsonMembers(const FrameTimeFigures& figures);
