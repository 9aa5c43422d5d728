// Frame times: the nearest-rank percentile and the shared JSON members.
#include "app/frame_times.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

double percentile(const std::vector<double>& sorted, double share)
{
    // Nearest rank is ceil(share × n), with the addend standing for the ceiling: 0.5 of 10 times
    // gives rank 5, and 0.95 of 10 gives 9.5 + 0.999999 → rank 10.
    const size_t rank = static_cast<size_t>(share * static_cast<double>(sorted.size()) + 0.999999);
    // A share of 0 gives rank 0, clamped to 1: the smallest time.
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

std::string frameTimeJsonMembers(const FrameTimeFigures& figures)
{
    // snprintf truncates the line to the buffer rather than writing past it.
    char text[320];
    std::snprintf(text, sizeof text,
                  "\"frames\":%zu,\"width\":%d,\"height\":%d,\"time_to_first_frame_s\":%.4f,\"frame_ms_median\":%.3f,"
                  "\"frame_ms_p95\":%.3f,\"frame_ms_worst\":%.3f,\"fps\":%.2f",
                  figures.frames, figures.width, figures.height, figures.firstFrameS, figures.medianMs, figures.p95Ms,
                  figures.worstMs, figures.fps);
    return text;
}
