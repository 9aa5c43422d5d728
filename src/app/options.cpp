// Options: a small hand-written parser; every argument is either understood or refused, and
// options that belong to another mode are refused too.
#include "app/options.h"

#include "app/start_time.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

bool parseCount(const char* text, int64_t* value)
{
    if (text == nullptr || *text < '0' || *text > '9')
        return false;
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    *value = number;
    return true;
}

bool parseFrameList(const char* text, std::vector<int64_t>* frames)
{
    std::istringstream items(text ? text : "");
    std::string item;
    frames->clear();
    while (std::getline(items, item, ',')) {
        int64_t frame = 0;
        if (!parseCount(item.c_str(), &frame))
            return false;
        frames->push_back(frame);
    }
    return !frames->empty();
}

// "WxH" with two decimal numbers and nothing else.
bool parseSize(const char* text, int* width, int* height)
{
    int64_t w = 0, h = 0;
    const char* cross = text ? std::strchr(text, 'x') : nullptr;
    if (cross == nullptr || cross - text > 5)
        return false;
    const std::string across(text, cross);
    if (!parseCount(across.c_str(), &w) || std::strlen(cross + 1) > 5 || !parseCount(cross + 1, &h))
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// An argument quoted in a message, with control characters as \xNN, so the message stays one line.
std::string quoted(const char* text)
{
    std::string out = "'";
    for (const char* c = text; *c != '\0'; ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += *c;
        }
    }
    return out + "'";
}

// Which mode each option belongs to; RunMode::Show for the two screen answers.
struct OptionUse {
    const char* name;
    RunMode mode;
    bool anyStepped;   // capture or benchmark
    bool anyRun;       // the show, a capture or a benchmark
};

const OptionUse optionUses[] = {
    {"--windowed", RunMode::Show, false, false},    {"--fullscreen", RunMode::Show, false, false},
    {"--fps", RunMode::Capture, false, false},      {"--stills", RunMode::Capture, false, false},
    {"--json", RunMode::Benchmark, true, false},    {"--frames", RunMode::Capture, true, false},
    {"--no-sound", RunMode::Show, false, false},    {"--stills-only", RunMode::Capture, false, false},
    {"--passes", RunMode::Benchmark, false, false}, {"--size", RunMode::Capture, true, false},
    {"--start", RunMode::Show, false, true},        {"--loop", RunMode::Show, false, true},
};

}

bool parseOptions(int argc, const char* const* argv, Options* options, std::string* error)
{
    *options = Options();
    std::vector<const char*> used;
    bool modeChosen = false;
    auto chooseMode = [&](RunMode mode, const char* name) {
        if (modeChosen && options->mode != mode) {
            *error = std::string("'") + name + "' cannot be combined with another mode";
            return false;
        }
        modeChosen = true;
        options->mode = mode;
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const char* name = argv[i];
        const std::string argument = name;
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto needsValue = [&](const char* what) {
            if (value != nullptr)
                return true;
            *error = quoted(name) + " needs " + what;
            return false;
        };
        // Takes the option's value into parse; refused as "bad <noun> '<value>'<hint>".
        auto parseValue = [&](const char* what, const char* noun, const char* hint, auto parse) {
            if (!needsValue(what))
                return false;
            const char* text = argv[++i];
            if (parse(text))
                return true;
            *error = std::string("bad ") + noun + " " + quoted(text) + hint;
            return false;
        };
        if (argument == "--windowed") {
            options->screen = ScreenChoice::Windowed;
        } else if (argument == "--fullscreen") {
            options->screen = ScreenChoice::FullScreen;
        } else if (argument == "--capture") {
            if (!chooseMode(RunMode::Capture, name) || !needsValue("an output file or folder"))
                return false;
            options->captureOutput = argv[++i];
        } else if (argument == "--benchmark") {
            if (!chooseMode(RunMode::Benchmark, name))
                return false;
        } else if (argument == "--fps") {
            if (!parseValue("a rate", "frame rate", " (use e.g. 60 or 60000/1001)",
                            [&](const char* text) { return parseFrameRate(text, &options->rate); }))
                return false;
        } else if (argument == "--frames") {
            if (!parseValue("a count", "frame count", "", [&](const char* text) {
                    return parseCount(text, &options->maxFrames) && options->maxFrames >= 1;
                }))
                return false;
        } else if (argument == "--stills") {
            if (!parseValue("frame numbers", "frame list", " (use e.g. 150,450)",
                            [&](const char* text) { return parseFrameList(text, &options->stills); }))
                return false;
        } else if (argument == "--size") {
            int& w = options->frameWidth;
            int& h = options->frameHeight;
            if (!parseValue("a size", "size", " (use e.g. 1920x1080)",
                            [&](const char* text) { return parseSize(text, &w, &h); }))
                return false;
            if (w < minFrameWidth || h < minFrameHeight || w > maxFrameWidth || h > maxFrameHeight) {
                *error = "bad size " + quoted(argv[i]) + " (from 320x240 to 7680x4320)";
                return false;
            }
            if (w % 2 != 0 || h % 2 != 0) {
                *error = "bad size " + quoted(argv[i]) + " (width and height must be even)";
                return false;
            }
        } else if (argument == "--start") {
            if (!parseValue("a time in seconds", "start time", " (seconds from 0 to 96.1, e.g. 40 or 4.5)",
                            [&](const char* text) { return parseStartTime(text, &options->startMs); }))
                return false;
        } else if (argument == "--loop") {
            options->loop = true;
        } else if (argument == "--stills-only") {
            options->stillsOnly = true;
        } else if (argument == "--json") {
            options->json = true;
        } else if (argument == "--data") {
            if (!needsValue("a folder"))
                return false;
            options->dataFolder = argv[++i];
            if (options->dataFolder.empty()) {
                *error = "'--data' needs a folder";
                return false;
            }
        } else if (argument == "--greeting") {
            if (!needsValue("a file"))
                return false;
            options->greetingFile = argv[++i];
            if (options->greetingFile.empty()) {
                *error = "'--greeting' needs a file";
                return false;
            }
        } else if (argument == "--no-sound") {
            options->noSound = true;
        } else if (argument == "--passes") {
            options->passes = true;
        } else if (argument == "--help" || argument == "-h") {
            if (!chooseMode(RunMode::Help, name))
                return false;
        } else if (argument == "--version") {
            if (!chooseMode(RunMode::Version, name))
                return false;
        } else {
            *error = "unknown option " + quoted(name);
            return false;
        }
        used.push_back(name);
    }
    if (options->stillsOnly && options->stills.empty()) {
        *error = "'--stills-only' needs --stills";
        return false;
    }
    for (const char* name : used) {
        for (const OptionUse& use : optionUses) {
            if (std::strcmp(name, use.name) != 0)
                continue;
            const bool stepped = options->mode == RunMode::Capture || options->mode == RunMode::Benchmark;
            const bool run = stepped || options->mode == RunMode::Show;
            const bool fits = use.anyRun ? run : use.anyStepped ? stepped : options->mode == use.mode;
            if (!fits) {
                *error = std::string("'") + name + "' does not apply here";
                return false;
            }
        }
    }
    if (options->loop && options->mode == RunMode::Capture && options->maxFrames == INT64_MAX) {
        *error = "'--loop' with --capture needs --frames";
        return false;
    }
    return true;
}

const char* usageText()
{
    return "usage: pellum [--windowed | --fullscreen] [--no-sound] [--start SECONDS] [--loop] [--greeting FILE]\n"
           "              [--data DIR]\n"
           "       pellum --capture OUT [--fps RATE] [--frames N] [--size WxH] [--stills N,N,... [--stills-only]]\n"
           "                            [--json] [--start SECONDS] [--loop] [--greeting FILE] [--data DIR]\n"
           "       pellum --benchmark [--frames N] [--size WxH] [--json] [--passes] [--start SECONDS] [--loop]\n"
           "                          [--greeting FILE] [--data DIR]\n"
           "  --windowed         start in a window without asking\n"
           "  --fullscreen       start full screen without asking\n"
           "  --no-sound         play without a sound device: silent, on a real-time clock\n"
           "  --start SECONDS    start the show, a capture or a benchmark that far in (0 to 96.1, e.g. 45)\n"
           "  --loop             play the show again from the start after it ends, until quit; a capture\n"
           "                     needs --frames with it\n"
           "  --greeting FILE    show your own texts from a UTF-8 file: a title, then up to nine\n"
           "                     paragraphs of up to three lines, separated by blank lines\n"
           "  --data DIR         read the data files from DIR (default: ./data, beside the\n"
           "                     program, or the installed share/pellum/data)\n"
           "  --capture OUT      render the show to OUT: a .mp4 or .mkv video (needs ffmpeg) or a folder\n"
           "                     of PNG frames with music.wav; no sound device is used\n"
           "  --fps RATE         frames per second of a capture, e.g. 60 (default) or 60000/1001\n"
           "  --frames N         stop a capture or benchmark after N frames\n"
           "  --size WxH         draw a capture or benchmark at W x H pixels (even, 320x240 to 7680x4320),\n"
           "                     the 4:3 picture centred with black bars; default 1024x768\n"
           "  --stills N,N,...   folder capture: write only these frame numbers (counted from 0)\n"
           "  --stills-only      draw only those frames; the clock and music step over the rest\n"
           "  --benchmark        draw the show as fast as possible at a stepped 60 fps and report times\n"
           "  --json             also print the benchmark's or the capture's figures as one JSON line\n"
           "  --passes           benchmark: also time each drawing pass (waits for the GL after each)\n"
           "  --help             show this help and exit\n"
           "  --version          show the version and exit\n"
           "keys while the show plays: Space pauses and resumes, Left and Right go 5 s back or on,\n"
           "  Home goes to the start, Escape quits, Alt+Enter or F11 toggles full screen\n";
}
