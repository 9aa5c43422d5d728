// Options: a small hand-written parser; every argument is either understood or refused.
#include "app/options.h"

#include <cstring>

bool parseOptions(int argc, const char* const* argv, Options* options, std::string* error)
{
    *options = Options();
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--windowed") == 0) {
            options->screen = ScreenChoice::Windowed;
        } else if (std::strcmp(argument, "--fullscreen") == 0) {
            options->screen = ScreenChoice::FullScreen;
        } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            options->mode = RunMode::Help;
        } else if (std::strcmp(argument, "--version") == 0) {
            options->mode = RunMode::Version;
        } else {
            *error = std::string("unknown option '") + argument + "'";
            return false;
        }
    }
    return true;
}

const char* usageText()
{
    return "usage: pellum [--windowed | --fullscreen] [--help] [--version]\n"
           "  --windowed     start in a window without asking\n"
           "  --fullscreen   start full screen without asking\n"
           "  --help         show this help and exit\n"
           "  --version      show the version and exit\n";
}
