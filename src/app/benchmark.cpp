// Benchmark: frame times are whole frames (clock step, update, drawing and presentation).
#include "app/benchmark.h"

#include "app/stepped_run.h"
#include "gpu/pass_clock.h"
#include "platform/process.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The value below which the given share of the sorted times lies (nearest rank).
double percentile(const std::vector<double>& sorted, double share)
{
    const size_t rank = static_cast<size_t>(share * static_cast<double>(sorted.size()) + 0.999999);
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// Milliseconds per frame of each pass, averaged over all frames so that the rows add up to
// the mean measured frame; also over the frames in which the pass ran.
void printPassTable(size_t frames)
{
    const PassClock::Totals& totals = PassClock::totals();
    double all = 0.0;
    for (const double seconds : totals.seconds)
        all += seconds;
    std::printf("%-12s %12s %14s %7s\n", "pass", "ms per frame", "ms when drawn", "share");
    for (int i = 0; i < PassClock::passCount; ++i) {
        const double perFrame = totals.seconds[i] * 1000.0 / static_cast<double>(frames);
        const double whenRun = totals.frames[i] > 0 ? totals.seconds[i] * 1000.0 / static_cast<double>(totals.frames[i]) : 0.0;
        std::printf("%-12s %12.2f %14.2f %6.1f%%\n", PassClock::passName(static_cast<PassClock::Pass>(i)), perFrame,
                    whenRun, all > 0.0 ? totals.seconds[i] * 100.0 / all : 0.0);
    }
    std::printf("%-12s %12.2f\n", "all", all * 1000.0 / static_cast<double>(frames));
}

std::string passesJson(size_t frames)
{
    const PassClock::Totals& totals = PassClock::totals();
    std::string text = ",\"passes_ms_per_frame\":{";
    for (int i = 0; i < PassClock::passCount; ++i) {
        char item[64];
        std::snprintf(item, sizeof item, "%s\"%s\":%.3f", i > 0 ? "," : "", PassClock::passName(static_cast<PassClock::Pass>(i)),
                      totals.seconds[i] * 1000.0 / static_cast<double>(frames));
        text += item;
    }
    return text + "}";
}

}

int runBenchmark(int64_t maxFrames, bool json, bool passes, FrameSize size, SteppedSpan span)
{
    PassClock::enable(passes);
    // Memory when the show's clock first reaches 15 s and 90 s: a run that keeps growing shows
    // it as the difference, in the heap in use before the pages resident.
    long residentAt15 = 0, residentAt90 = 0;   // KiB; 0 when not reached
    long heapAt15 = 0, heapAt90 = 0;
    long residentFirst = 0, residentLast = 0;  // KiB, at the first and the last frame
    long heapFirst = 0, heapLast = 0;
    int64_t lastPositionMs = 0;
    const SteppedRun run = runSteppedShow(FrameRate{60, 1}, maxFrames, nullptr, [&](const SteppedFrame& frame) {
        if (residentAt15 == 0 && frame.positionMs >= 15000) {
            residentAt15 = Process::residentKiB();
            heapAt15 = Process::heapInUseKiB();
        }
        if (residentAt90 == 0 && frame.positionMs >= 90000) {
            residentAt90 = Process::residentKiB();
            heapAt90 = Process::heapInUseKiB();
        }
        residentLast = Process::residentKiB();
        heapLast = Process::heapInUseKiB();
        if (residentFirst == 0) {
            residentFirst = residentLast;
            heapFirst = heapLast;
        }
        lastPositionMs = frame.positionMs;
        return true;
    }, FrameFilter(), size, span);
    if (!run.error.empty()) {
        std::fprintf(stderr, "pellum: %s\n", run.error.c_str());
        return 1;
    }
    if (run.frameSeconds.empty()) {
        std::fprintf(stderr, "pellum: no frame was drawn\n");
        return 1;
    }
    std::vector<double> sorted = run.frameSeconds;
    std::sort(sorted.begin(), sorted.end());
    double total = 0.0;
    for (const double seconds : sorted)
        total += seconds;
    const double median = percentile(sorted, 0.5) * 1000.0;   // milliseconds
    const double p95 = percentile(sorted, 0.95) * 1000.0;
    const double worst = sorted.back() * 1000.0;
    const double fps = static_cast<double>(sorted.size()) / total;
    const long peakKiB = Process::peakResidentKiB();

    std::printf("frames:              %zu%s\n", sorted.size(), run.interrupted ? " (interrupted)" : "");
    std::printf("frame size:          %dx%d\n", size.width, size.height);
    std::printf("time to first frame: %.3f s\n", run.firstFrameAfterStart);
    std::printf("frame time:          median %.2f ms, 95th percentile %.2f ms, worst %.2f ms\n", median, p95,
                worst);
    std::printf("frames per second:   %.1f\n", fps);
    std::printf("peak resident:       %.1f MiB\n", static_cast<double>(peakKiB) / 1024.0);
    if (residentAt90 > 0)
        std::printf("resident at 15, 90 s: %.1f MiB, %.1f MiB (heap in use %.1f MiB, %.1f MiB)\n",
                    static_cast<double>(residentAt15) / 1024.0, static_cast<double>(residentAt90) / 1024.0,
                    static_cast<double>(heapAt15) / 1024.0, static_cast<double>(heapAt90) / 1024.0);
    std::printf("resident first, last: %.1f MiB, %.1f MiB (heap in use %.1f MiB, %.1f MiB)\n",
                static_cast<double>(residentFirst) / 1024.0, static_cast<double>(residentLast) / 1024.0,
                static_cast<double>(heapFirst) / 1024.0, static_cast<double>(heapLast) / 1024.0);
    std::printf("show clock:          %.3f s to %.3f s, back to 0 %lld times\n", span.startMs / 1000.0,
                static_cast<double>(lastPositionMs) / 1000.0, static_cast<long long>(run.wraps));
    if (passes)
        printPassTable(sorted.size());
    if (json)
        std::printf("{\"frames\":%zu,\"width\":%d,\"height\":%d,\"time_to_first_frame_s\":%.4f,\"frame_ms_median\":%.3f,"
                    "\"frame_ms_p95\":%.3f,\"frame_ms_worst\":%.3f,\"fps\":%.2f,\"peak_rss_kib\":%ld,"
                    "\"rss_15s_kib\":%ld,\"rss_90s_kib\":%ld,\"heap_15s_kib\":%ld,\"heap_90s_kib\":%ld,"
                    "\"rss_first_kib\":%ld,\"rss_last_kib\":%ld,\"heap_first_kib\":%ld,\"heap_last_kib\":%ld,"
                    "\"last_position_ms\":%lld,\"wraps\":%lld%s}\n",
                    sorted.size(), size.width, size.height, run.firstFrameAfterStart, median, p95, worst, fps, peakKiB, residentAt15,
                    residentAt90, heapAt15, heapAt90, residentFirst, residentLast, heapFirst, heapLast,
                    static_cast<long long>(lastPositionMs), static_cast<long long>(run.wraps),
                    passes ? passesJson(sorted.size()).c_str() : "");
    return 0;
}
