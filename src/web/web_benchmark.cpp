// WebBenchmark: frame times from the page's clock (performance.now), each from the clock step
// until the frame is drawn, as the desktop's benchmark times a frame to the end of its swap.
#include "web/web_benchmark.h"

#include "app/frame_rate.h"
#include "app/show_session.h"
#include "app/frame_times.h"
#include "app/stepped_frames.h"
#include "effects/frame_layout.h"
#include "effects/show_constants.h"
#include "gpu/gl_api.h"
#include "web/web_page.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The canvas keeps the drawing buffer it was made with, as for stills: the show's own size.
constexpr FrameLayout benchmarkLayout{};

struct {
    int64_t frames = 0;            // to draw
    int64_t next = 0;              // index of the next frame
    double firstFrameEndMs = 0.0;  // page clock (ms since the page's navigation) at the end of frame 0
    std::vector<double> frameMs;   // one per drawn frame
    std::vector<double> beforeSheetMs, sheetMs;
} state;

// "null" for a part of the show the run did not reach.
std::string medianText(std::vector<double> times)
{
    if (times.empty())
        return "null";
    std::sort(times.begin(), times.end());
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", percentile(times, 0.5));
    return text;
}

void report()
{
    std::vector<double> sorted = state.frameMs;
    std::sort(sorted.begin(), sorted.end());
    double totalMs = 0.0;
    for (const double ms : sorted)
        totalMs += ms;
    const FrameTimeFigures figures{sorted.size(), benchmarkLayout.width, benchmarkLayout.height,
                                   state.firstFrameEndMs / 1000.0, percentile(sorted, 0.5), percentile(sorted, 0.95),
                                   sorted.back(), static_cast<double>(sorted.size()) * 1000.0 / totalMs};
    char line[512];
    std::snprintf(line, sizeof line, "{%s,\"frame_ms_median_before_sheet\":%s,\"frame_ms_median_sheet\":%s}",
                  frameTimeJsonMembers(figures).c_str(), medianText(state.beforeSheetMs).c_str(),
                  medianText(state.sheetMs).c_str());
    std::printf("%s\n", line);
    WebPage::setTitle((std::string("benchmark ") + line).c_str());
}

}

namespace WebBenchmark {

int64_t showFrameCount()
{
    return steppedFrameCount(benchmarkRate);
}

void start(int64_t frames)
{
    state.frames = frames;
    state.next = 0;
    state.frameMs.clear();
    state.beforeSheetMs.clear();
    state.sheetMs.clear();
    WebPage::tellState(WebPage::ShowState::Running);
}

// The same step as a stepped still: the session stepped to the frame's position.
bool drawNext()
{
    const int64_t positionMs = framePositionMs(state.next, benchmarkRate);
    const double startMs = emscripten_get_now();
    if (!ShowSession::stepTo(positionMs, benchmarkLayout)) {   // the count was checked against the show's end: not expected
        WebPage::tellFailure(("frame " + std::to_string(state.next) + " at " + std::to_string(benchmarkRate.frames)
                                + " fps is past the show's end").c_str());
        return false;
    }
    glFinish();
    // Chromium's finish only flushes; reading a pixel back waits until the frame is drawn.
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    const double endMs = emscripten_get_now();
    const double ms = endMs - startMs;
    state.frameMs.push_back(ms);
    (static_cast<float>(positionMs) * 0.001f < sheetStart ? state.beforeSheetMs : state.sheetMs).push_back(ms);
    if (state.next == 0)
        state.firstFrameEndMs = endMs;
    if (++state.next < state.frames)
        return true;
    report();
    return false;
}

}
