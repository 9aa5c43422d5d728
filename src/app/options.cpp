// Options: the table of every option and the small parser and usage that read it; every argument
// is either understood or refused, and options that belong to another mode are refused too.
#include "app/options.h"

#include "app/count_parser.h"
#include "app/frame_times.h"
#include "app/start_time.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// Each comma-separated item goes through parseCount, so "150,450" yields {150, 450}; a null text
// reads as empty.
bool parseFrameList(const char* text, std::vector<int64_t>* frames)
{
    std::istringstream items(text ? text : "");
    std::string item;
    // Cleared first, so a second --stills replaces the earlier list rather than adding to it.
    frames->clear();
    while (std::getline(items, item, ',')) {
        int64_t frame = 0;
        if (!parseCount(item, &frame))
            return false;
        frames->push_back(frame);
    }
    // A text with no item at all leaves the list empty, which counts as refused.
    return !frames->empty();
}

// "WxH" with two decimal numbers and nothing else.
bool parseSize(const char* text, int* width, int* height)
{
    int64_t w = 0, h = 0;
    const char* cross = text ? std::strchr(text, 'x') : nullptr;
    // Each side may be at most five characters, so "123456x100" is refused before any parsing;
    // "1920x1080" has its cross at offset 4.
    if (cross == nullptr || cross - text > 5)
        return false;
    const std::string across(text, cross);
    if (!parseCount(across.c_str(), &w) || std::strlen(cross + 1) > 5 || !parseCount(cross + 1, &h))
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// "320x240 to 7680x4320", for the usage and the refusal alike.
std::string frameSizeRange()
{
    // Built from the same constants the range check uses, so the usage and the refusal always
    // agree.
    return std::to_string(minFrameWidth) + "x" + std::to_string(minFrameHeight) + " to " +
           std::to_string(maxFrameWidth) + "x" + std::to_string(maxFrameHeight);
}

bool takeSize(const char* text, Options* options, std::string* hint)
{
    // The numbers go straight into the options before the checks, so a refused size leaves them
    // set; the parse stops at the false anyway.
    int& w = options->frameWidth;
    int& h = options->frameHeight;
    if (!parseSize(text, &w, &h))
        return false;
    // This hint replaces the row's "(use e.g. 1920x1080)", so a too-small "100x100" is reported
    // with the allowed range instead.
    if (w < minFrameWidth || h < minFrameHeight || w > maxFrameWidth || h > maxFrameHeight) {
        *hint = " (from " + frameSizeRange() + ")";
        return false;
    }
    // The even check comes after the range check: 1921x1080 is within range but still refused
    // here.
    if (w % 2 != 0 || h % 2 != 0) {
        *hint = " (width and height must be even)";
        return false;
    }
    return true;
}

// An argument quoted in a message, with control characters as \xNN, so the message stays one line.
std::string quoted(const char* text)
{
    std::string out = "'";
    for (const char* c = text; *c != '\0'; ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        // Only bytes below 0x20 and DEL are escaped (a tab becomes \x09); bytes from 0x80 up pass
        // unchanged, so UTF-8 arguments stay readable.
        if (byte < 0x20 || byte == 0x7F) {
            // Five bytes hold "\xNN" and its terminator.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += *c;
        }
    }
    return out + "'";
}

// Matches whole arguments only, against name or alias; there is no "--name=value" form, and the
// first matching row in table order wins.
const OptionRow* findOption(const char* argument)
{
    for (const OptionRow& row : optionTable()) {
        if (std::strcmp(argument, row.name) == 0 || (row.alias && std::strcmp(argument, row.alias) == 0))
            return &row;
    }
    return nullptr;
}

// The mode an option of its own mode selects: the one bit of its set.
RunMode selectedMode(const OptionRow& row)
{
    // A selecting row's modes must equal one single bit: --capture has modeBit(Capture) = 1 << 1 =
    // 2, so Capture is chosen.
    for (RunMode mode : {RunMode::Show, RunMode::Capture, RunMode::Benchmark, RunMode::Help, RunMode::Version}) {
        if (row.modes == modeBit(mode))
            return mode;
    }
    // A row whose modes is not one of these single bits falls back to Show.
    return RunMode::Show;
}

}

// Built once, on the first call; the usage lists the rows in this order and findOption scans them
// in it.
const std::vector<OptionRow>& optionTable()
{
    using O = Options;
    using S = std::string;
    constexpr unsigned show = modeBit(RunMode::Show), capture = modeBit(RunMode::Capture);
    // `stepped` covers both capture and benchmark, the rows --frames, --size and --json apply to.
    constexpr unsigned benchmark = modeBit(RunMode::Benchmark), stepped = capture | benchmark;
    // Static because the --start row keeps only its c_str(); a local string would leave that
    // pointer dangling after the first call.
    static const std::string startHint = " (seconds from " + startTimeRange() + ", e.g. 40 or 4.5)";
    // name, alias, value, needs, noun, hint, take, selects, modes, join, help
    static const std::vector<OptionRow> rows = {
        {"--windowed", nullptr, nullptr, nullptr, nullptr, nullptr,
         [](const char*, O* o, S*) { o->screen = ScreenChoice::Windowed; return true; }, false, show, Join::Alone,
         "start in a window without asking"},
        {"--fullscreen", nullptr, nullptr, nullptr, nullptr, nullptr,
         [](const char*, O* o, S*) { o->screen = ScreenChoice::FullScreen; return true; }, false, show, Join::OrLast,
         "start full screen without asking"},
        {"--no-sound", nullptr, nullptr, nullptr, nullptr, nullptr,
         [](const char*, O* o, S*) { o->noSound = true; return true; }, false, show, Join::Alone,
         "play without a sound device: silent, on a real-time clock"},
        {"--start", nullptr, "SECONDS", "a time in seconds", "start time", startHint.c_str(),
         [](const char* v, O* o, S*) { return parseStartTime(v, &o->startMs); }, false, runModes, Join::Alone,
         "start the show, a capture or a benchmark that far in (" + startTimeRange() + ", e.g. 45)"},
        {"--loop", nullptr, nullptr, nullptr, nullptr, nullptr,
         [](const char*, O* o, S*) { o->loop = true; return true; }, false, runModes, Join::Alone,
         "play the show again from the start after it ends, until quit; a capture\n"
         "needs --frames with it"},
        {"--greeting", nullptr, "FILE", "a file", nullptr, nullptr,
         [](const char* v, O* o, S*) { o->greetingFile = v; return *v != '\0'; }, false, allModes, Join::Alone,
         "show your own texts from a UTF-8 file: a title, then up to nine\n"
         "paragraphs of up to three lines, separated by blank lines"},
        {"--data", nullptr, "DIR", "a folder", nullptr, nullptr,
         [](const char* v, O* o, S*) { o->dataFolder = v; return *v != '\0'; }, false, allModes, Join::Alone,
         "read the data files from DIR (default: ./data, beside the\n"
         "program, or the installed share/pellum/data)"},
        // An empty output is left for the capture to refuse, with the reason it has for any bad one.
        {"--capture", nullptr, "OUT", "an output file or folder", nullptr, nullptr,
         [](const char* v, O* o, S*) { o->captureOutput = v; return true; }, true, capture, Join::Alone,
         "render the show to OUT: a .mp4 or .mkv video (needs ffmpeg) or a folder\n"
         "of PNG frames with music.wav; no sound device is used"},
        {"--fps", nullptr, "RATE", "a rate", "frame rate", " (use e.g. 60 or 60000/1001)",
         [](const char* v, O* o, S*) { return parseFrameRate(v, &o->rate); }, false, capture, Join::Alone,
         "frames per second of a capture, e.g. 60 (default) or 60000/1001"},
        {"--frames", nullptr, "N", "a count", "frame count", "",
         [](const char* v, O* o, S*) { return parseCount(v, &o->maxFrames) && o->maxFrames >= 1; }, false, stepped,
         Join::Alone, "stop a capture or benchmark after N frames"},
        {"--size", nullptr, "WxH", "a size", "size", " (use e.g. 1920x1080)", takeSize, false, stepped, Join::Alone,
         "draw a capture or benchmark at W x H pixels (even, " + frameSizeRange() + "),\n"
         "the 4:3 picture centred with black bars; default " + std::to_string(showWidth) + "x" + std::to_string(showHeight)},
        {"--stills", nullptr, "N,N,...", "frame numbers", "frame list", " (use e.g. 150,450)",
         [](const char* v, O* o, S*) { return parseFrameList(v, &o->stills); }, false, capture, Join::Alone,
         "folder capture: write only these frame numbers (counted from 0)"},
        {"--stills-only", nullptr, nullptr, nullptr, nullptr, nullptr,
         [](const char*, O* o, S*) { o->stillsOnly = true; return true; }, false, capture, Join::InLast,
         "draw only those frames; the clock and music step over the rest"},
        {"--benchmark", nullptr, nullptr, nullptr, nullptr, nullptr, [](const char*, O*, S*) { return true; }, true,
         benchmark, Join::Alone, "draw the show as fast as possible at a stepped " + std::to_string(benchmarkRate.frames) + " fps and report times"},
        {"--json", nullptr, nullptr, nullptr, nullptr, nullptr,
         [](const char*, O* o, S*) { o->json = true; return true; }, false, stepped, Join::Alone,
         "also print the benchmark's or the capture's figures as one JSON line"},
        {"--passes", nullptr, nullptr, nullptr, nullptr, nullptr,
         [](const char*, O* o, S*) { o->passes = true; return true; }, false, benchmark, Join::Alone,
         "benchmark: also time each drawing pass (waits for the GL after each)"},
        {"--help", "-h", nullptr, nullptr, nullptr, nullptr, [](const char*, O*, S*) { return true; }, true,
         modeBit(RunMode::Help), Join::Alone, "show this help and exit"},
        {"--version", nullptr, nullptr, nullptr, nullptr, nullptr, [](const char*, O*, S*) { return true; }, true,
         modeBit(RunMode::Version), Join::Alone, "show the version and exit"},
    };
    // The rows live until exit, so their help strings and hint pointers stay valid for every later
    // caller.
    return rows;
}

// Starts from default Options and returns at the first bad argument, in argument order, with one
// reason.
bool parseOptions(int argc, const char* const* argv, Options* options, std::string* error)
{
    *options = Options();
    // The spelling as written is kept so a later refusal quotes "-h" when that is what the user
    // typed.
    struct Used {
        const OptionRow* row;
        const char* name;   // as written
    };
    std::vector<Used> used;
    // Only selecting options set the mode; with none the mode stays Show from the reset.
    bool modeChosen = false;
    for (int i = 1; i < argc; ++i) {
        const char* name = argv[i];
        const OptionRow* row = findOption(name);
        if (row == nullptr) {
            *error = "unknown option " + quoted(name);
            return false;
        }
        if (row->selects) {
            const RunMode mode = selectedMode(*row);
            // The same mode twice is allowed ("--capture a --capture b" keeps the last output),
            // but "--benchmark --capture x" is refused.
            if (modeChosen && options->mode != mode) {
                *error = quoted(name) + " cannot be combined with another mode";
                return false;
            }
            modeChosen = true;
            options->mode = mode;
        }
        const char* value = nullptr;
        if (row->value != nullptr) {
            // A value-taking option as the last argument, e.g. a trailing "--fps", gives "'--fps'
            // needs a rate".
            if (i + 1 >= argc) {
                *error = quoted(name) + " needs " + row->needs;
                return false;
            }
            // The next argument is taken as the value whatever it looks like, so "--data --loop"
            // reads "--loop" as a folder name.
            value = argv[++i];
        }
        // Each take starts from the row's own hint and may overwrite it, as takeSize does with its
        // range or evenness hint.
        std::string hint = row->hint ? row->hint : "";
        if (!row->take(value, options, &hint)) {
            *error = row->noun ? std::string("bad ") + row->noun + " " + quoted(value) + hint
                               : quoted(name) + " needs " + row->needs;
            return false;
        }
        // Modes are checked only after every argument is read, since the selecting option may come
        // later, as in "--fps 30 --capture out.mp4".
        used.push_back({row, name});
    }
    // Checked before the mode check, so "--stills-only" alone gets this reason rather than "does
    // not apply here".
    if (options->stillsOnly && options->stills.empty()) {
        *error = "'--stills-only' needs --stills";
        return false;
    }
    for (const Used& use : used) {
        // "--fps 30" with no --capture leaves the mode Show, and the capture-only row is refused
        // as not applying here.
        if ((use.row->modes & modeBit(options->mode)) == 0) {
            *error = quoted(use.name) + " does not apply here";
            return false;
        }
    }
    // maxFrames still at its INT64_MAX default means --frames was never given.
    if (options->loop && options->mode == RunMode::Capture && options->maxFrames == INT64_MAX) {
        *error = "'--loop' with --capture needs --frames";
        return false;
    }
    return true;
}
