// Entry of the show: the start-up sequence, the frame loop and the shutdown sequence.
// Exit code 0 after a run, 1 when start-up failed, 2 for an unusable command line.
#include "app/demo.h"
#include "app/options.h"
#include "audio/music_stream.h"
#include "platform/gl_window.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "pellum: %s\n%s", error.c_str(), usageText());
        return 2;
    }
    if (options.mode == RunMode::Help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (options.mode == RunMode::Version) {
        std::printf("pellum %s\n", PELLUM_VERSION);
        return 0;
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
