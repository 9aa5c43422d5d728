// Entry of the show: the start-up sequence, the frame loop and the shutdown sequence, or a
// capture or benchmark run with a stepped clock. Exit code 0 after a run, 1 when start-up (or
// a capture) failed, 2 for an unusable command line.
#include "app/benchmark.h"
#include "app/capture.h"
#include "app/demo.h"
#include "app/options.h"
#include "audio/music_stream.h"
#include "platform/gl_window.h"

#include <cstdio>
#include <string>

namespace {

// Captures and benchmarks draw in a window with no question asked, and need no sound card.
int runStepped(const Options& options)
{
    CaptureSettings capture{options.captureOutput, options.rate, options.maxFrames, options.stills};
    std::string error;
    if (options.mode == RunMode::Capture && !checkCaptureOutput(capture, &error)) {
        std::fprintf(stderr, "pellum: %s\n", error.c_str());
        return 1;
    }
    GLWindow::chooseOffscreenWithoutDisplay();
    GLWindow::registerClass();
    MusicStream::resetSlots();
    if (!Demo::init(ScreenChoice::Windowed, MusicOutput::Offline)) {
        Demo::shutdown();
        return 1;
    }
    GLWindow::setVsync(false);
    const int result = options.mode == RunMode::Capture ? runCapture(capture)
                                                        : runBenchmark(options.maxFrames, options.json);
    Demo::shutdown();
    return result;
}

}

int main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "pellum: %s\n%s", error.c_str(), usageText());
        return 2;
    }
    switch (options.mode) {
    case RunMode::Help:
        std::fputs(usageText(), stdout);
        return 0;
    case RunMode::Version:
        std::printf("pellum %s\n", PELLUM_VERSION);
        return 0;
    case RunMode::Capture:
    case RunMode::Benchmark:
        return runStepped(options);
    case RunMode::Show:
        break;
    }

    GLWindow::registerClass();
    MusicStream::resetSlots();
    if (!Demo::init(options.screen)) {
        Demo::shutdown();
        return 1;
    }
    Demo::run();
    Demo::shutdown();
    return 0;
}
