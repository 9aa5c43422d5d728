// Entry of the show: the start-up sequence, the frame loop and the shutdown sequence, or a
// capture or benchmark run with a stepped clock. Exit code 0 after a run, 1 when start-up (or
// a capture) failed, 2 for an unusable command line. SIGINT and SIGTERM end a run as Escape
// does, exit code 0 included: SDL's handlers turn them into the quit event.
#include "app/benchmark.h"
#include "app/capture.h"
#include "app/data_folder.h"
#include "app/demo.h"
#include "app/desktop_text_stack.h"
#include "app/greeting_file.h"
#include "app/options.h"
#include "audio/music_stream.h"
#include "effects/show_greeting.h"
#include "platform/file_system.h"
#include "platform/gl_window.h"

#include <cstdio>
#include <string>

namespace {

// <prefix>/share/pellum/data, as the build was configured.
constexpr const char* installedDataFolder = PELLUM_INSTALLED_DATA;

// One line on standard error for every start-up failure: "pellum: <what>: <why>".
int startFailed(const std::string& error)
{
    std::fprintf(stderr, "pellum: %s\n", error.c_str());
    return 1;
}

bool findData(const Options& options, std::string* folder, std::string* error)
{
    const DataSearch search{options.dataFolder, executableFolder(), installedDataFolder};
    return findDataFolder(search, folder, error);
}

// The sender's greeting in place of the show's own texts, read before anything is drawn.
bool chooseTexts(const Options& options, std::string* error)
{
    if (options.greetingFile.empty())
        return true;
    useDesktopTextStack();
    Greeting greeting;
    if (!loadGreetingFile(options.greetingFile, &greeting, error))
        return false;
    setShowGreeting(greeting);
    return true;
}

// Captures and benchmarks draw in a window with no question asked, and need no sound card.
int runStepped(const Options& options)
{
    FrameSize size;
    if (options.frameWidth > 0)
        size = FrameSize{options.frameWidth, options.frameHeight};
    const SteppedSpan span{options.startMs, options.loop};
    CaptureSettings capture{options.captureOutput, options.rate, options.maxFrames, options.stills,
                            options.stillsOnly, size, span, options.json};
    std::string error, dataFolder;
    if (!chooseTexts(options, &error))
        return startFailed(error);
    if (options.mode == RunMode::Capture && !checkCaptureOutput(capture, &error))
        return startFailed(error);
    if (!findData(options, &dataFolder, &error))
        return startFailed(error);
    GLWindow::chooseOffscreenWithoutDisplay();
    GLWindow::registerClass();
    MusicStream::resetSlots();
    if (!Demo::init(ScreenChoice::Windowed, MusicOutput::Offline, dataFolder, &error)) {
        Demo::shutdown();
        return startFailed(error);
    }
    GLWindow::setVsync(false);
    const int result = options.mode == RunMode::Capture ? runCapture(capture)
                                                        : runBenchmark(options.maxFrames, options.json, options.passes, size, span);
    Demo::shutdown();
    return result;
}

}

int main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "pellum: %s\n", error.c_str());
        return 2;
    }
    switch (options.mode) {
    case RunMode::Help:
        std::fputs(usageText(), stdout);
        return 0;
    case RunMode::Version:
        std::printf("pellum %s\ninstalled data folder: %s\n", PELLUM_VERSION, installedDataFolder);
        return 0;
    case RunMode::Capture:
    case RunMode::Benchmark:
        return runStepped(options);
    case RunMode::Show:
        break;
    }

    std::string dataFolder;
    if (!chooseTexts(options, &error) || !findData(options, &dataFolder, &error))
        return startFailed(error);
    GLWindow::registerClass();
    MusicStream::resetSlots();
    const MusicOutput music = options.noSound ? MusicOutput::Silent : MusicOutput::Device;
    if (!Demo::init(options.screen, music, dataFolder, &error)) {
        Demo::shutdown();
        return startFailed(error);
    }
    Demo::run(options.startMs, options.loop);
    Demo::shutdown();
    return 0;
}
