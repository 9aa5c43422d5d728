// Benchmark: frame times are whole frames (clock step, update, drawing and presentation).
#include "app/benchmark.h"

#include "app/frame_times.h"
#include "app/stepped_run.h"
#include "gpu/pass_clock.h"
#include "platform/process.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Milliseconds per frame of each pass, averaged over all frames so that the rows add up to
// the mean measured frame; also over the frames in which the pass ran.
void printPassTable(size_t frames)
{
    // The totals are read once the run is over. `all` sums the seconds of every pass, and it feeds
    // both the share column and the closing "all" row.
    const PassClock::Totals& totals = PassClock::totals();
    double all = 0.0;
    for (const double seconds : totals.seconds)
        all += seconds;
    std::printf("%-12s %12s %14s %7s\n", "pass", "ms per frame", "ms when drawn", "share");
    for (int i = 0; i < PassClock::passCount(); ++i) {
        const double perFrame = totals.seconds[i] * 1000.0 / static_cast<double>(frames);
        // A pass that never ran has a frame count of zero and prints 0.00 rather than dividing by
        // zero. For example, 3 s in a pass that ran in 600 of 1200 frames gives 2.50 ms per frame
        // and 5.00 ms when drawn.
        const double whenRun = totals.frames[i] > 0 ? totals.seconds[i] * 1000.0 / static_cast<double>(totals.frames[i]) : 0.0;
        std::printf("%-12s %12.2f %14.2f %6.1f%%\n", PassClock::passName(i), perFrame,
                    whenRun, all > 0.0 ? totals.seconds[i] * 100.0 / all : 0.0);
    }
    // `frames` is never zero here, because runBenchmark returns before printing when no frame was
    // drawn.
    std::printf("%-12s %12.2f\n", "all", all * 1000.0 / static_cast<double>(frames));
}

std::string passesJson(size_t frames)
{
    const PassClock::Totals& totals = PassClock::totals();
    // The text starts with a comma because runBenchmark appends it after its other members, inside
    // the braces of one JSON object.
    std::string text = ",\"passes_ms_per_frame\":{";
    for (int i = 0; i < PassClock::passCount(); ++i) {
        // 64 bytes hold a comma, the quoted pass name and the number. snprintf cuts a longer item
        // short rather than writing past the buffer.
        char item[64];
        std::snprintf(item, sizeof item, "%s\"%s\":%.3f", i > 0 ? "," : "", PassClock::passName(i),
                      totals.seconds[i] * 1000.0 / static_cast<double>(frames));
        text += item;
    }
    return text + "}";
}

}

int runBenchmark(int64_t maxFrames, bool json, bool passes, FrameSize size, SteppedSpan span)
{
    // This is set before the run, so the pass totals read afterwards describe this run's frames.
    PassClock::enable(passes);
    // The frame callback always answers true, so nothing on this side ends the run early. The
    // figures come from the run's own frame times.
    const SteppedRun run = runSteppedShow(benchmarkRate, maxFrames, nullptr, [](const SteppedFrame&) {
        return true;
    }, FrameFilter(), size, span);
    if (!run.error.empty()) {
        std::fprintf(stderr, "pellum: %s\n", run.error.c_str());
        return 1;
    }
    // With no frames the sum would be zero, and fps and the percentiles would mean nothing, so
    // this exits with code 1 instead.
    if (run.frameSeconds.empty()) {
        std::fprintf(stderr, "pellum: no frame was drawn\n");
        return 1;
    }
    // A sorted copy lets percentile work on it and makes back() the worst frame. The total is
    // summed from the same copy.
    std::vector<double> sorted = run.frameSeconds;
    std::sort(sorted.begin(), sorted.end());
    double total = 0.0;
    for (const double seconds : sorted)
        total += seconds;
    const double median = percentile(sorted, 0.5) * 1000.0;   // milliseconds
    const double p95 = percentile(sorted, 0.95) * 1000.0;
    const double worst = sorted.back() * 1000.0;
    // The rate is frames over the summed frame times, not over wall time. For example, 600 frames
    // totalling 5.0 s give 120.0.
    const double fps = static_cast<double>(sorted.size()) / total;
    const long peakKiB = Process::peakResidentKiB();
    const MemoryFigures& memory = run.memory;

    std::printf("frames:              %zu%s\n", sorted.size(), run.interrupted ? " (interrupted)" : "");
    std::printf("frame size:          %dx%d\n", size.width, size.height);
    std::printf("time to first frame: %.3f s\n", run.firstFrameAfterStart);
    std::printf("frame time:          median %.2f ms, 95th percentile %.2f ms, worst %.2f ms\n", median, p95,
                worst);
    std::printf("frames per second:   %.1f\n", fps);
    std::printf("peak resident:       %.1f MiB\n", static_cast<double>(peakKiB) / 1024.0);
    // The 15 s and 90 s line is printed only when residentAt90 is above zero.
    if (memory.residentAt90 > 0)
        std::printf("resident at 15, 90 s: %.1f MiB, %.1f MiB (heap in use %.1f MiB, %.1f MiB)\n",
                    static_cast<double>(memory.residentAt15) / 1024.0, static_cast<double>(memory.residentAt90) / 1024.0,
                    static_cast<double>(memory.heapAt15) / 1024.0, static_cast<double>(memory.heapAt90) / 1024.0);
    std::printf("resident first, last: %.1f MiB, %.1f MiB (heap in use %.1f MiB, %.1f MiB)\n",
                static_cast<double>(memory.residentFirst) / 1024.0, static_cast<double>(memory.residentLast) / 1024.0,
                static_cast<double>(memory.heapFirst) / 1024.0, static_cast<double>(memory.heapLast) / 1024.0);
    // `wraps` counts how many times the show clock returned to 0 while looping.
    std::printf("show clock:          %.3f s to %.3f s, back to 0 %lld times\n", span.startMs / 1000.0,
                static_cast<double>(run.lastPositionMs) / 1000.0, static_cast<long long>(run.wraps));
    if (passes)
        printPassTable(sorted.size());
    // The pass members go in before the closing brace only when `passes` is on; otherwise an empty
    // string is inserted.
    if (json)
        std::printf("{%s,%s,\"last_position_ms\":%lld,\"wraps\":%lld%s}\n",
                    frameTimeJsonMembers({sorted.size(), size.width, size.height, run.firstFrameAfterStart, median, p95,
                                          worst, fps}).c_str(),
                    memoryJsonMembers(memory, peakKiB).c_str(), static_cast<long long>(run.lastPositionMs),
                    static_cast<long long>(run.wraps), passes ? passesJson(sorted.size()).c_str() : "");
    return 0;
}
