// Options: the command line. With no argument the show asks "Go fullscreen?" as it always has;
// the flags answer in advance, or select a capture to a file or a benchmark instead. Every
// option is one row of optionTable(): the parse, the refusals and the usage all read it.
#pragma once

#include "app/demo.h"
#include "app/frame_rate.h"
#include "effects/frame_layout.h"

#include <cstdint>
#include <string>
#include <vector>

enum class RunMode { Show, Capture, Benchmark, Help, Version };

struct Options {
    RunMode mode = RunMode::Show;
    ScreenChoice screen = ScreenChoice::Ask;
    std::string captureOutput;
    FrameRate rate;                       // of a capture
    int64_t maxFrames = INT64_MAX;        // of a capture or benchmark
    std::vector<int64_t> stills;          // frame numbers a folder capture keeps
    bool stillsOnly = false;              // ... and the only ones it draws
    bool json = false;                    // benchmark or capture figures as a JSON line too
    std::string dataFolder;               // --data DIR; empty: search the usual places
    bool noSound = false;                 // a live show with no sound device, on a real-time clock
    bool passes = false;                  // benchmark: time each pass (slows the frames)
    std::string greetingFile;             // --greeting FILE: the sender's texts; empty: the show's own
    int frameWidth = 0;                   // --size of a capture or benchmark, pixels; 0: the
    int frameHeight = 0;                  // show's own 1024 × 768
    int startMs = 0;                      // --start SECONDS: where the show starts, milliseconds
    bool loop = false;                    // --loop: play again from 0 after the end
};

// The sizes --size accepts: even (video encoders need it), from 320 × 240 to the largest frame
// (maxFrameWidth × maxFrameHeight, frame_layout.h).
constexpr int minFrameWidth = 320, minFrameHeight = 240;

// A set of modes, one bit each.
constexpr unsigned modeBit(RunMode mode) { return 1u << static_cast<unsigned>(mode); }
constexpr unsigned runModes = modeBit(RunMode::Show) | modeBit(RunMode::Capture) | modeBit(RunMode::Benchmark);
constexpr unsigned allModes = runModes | modeBit(RunMode::Help) | modeBit(RunMode::Version);

// How an option's bracket joins the one before it in the usage's synopsis.
enum class Join { Alone, OrLast, InLast };   // [a] [b], [a | b], [a [b]]

struct OptionRow {
    const char* name;       // "--size"
    const char* alias;      // another spelling ("-h"), or nullptr; not in the usage
    const char* value;      // the value's name in the usage ("WxH"); nullptr: the option takes none
    const char* needs;      // a missing value: "'--size' needs <needs>"
    const char* noun;       // a bad value: "bad <noun> '<value>'<hint>"; nullptr: refused as a
    const char* hint;       //   missing one (an empty file or folder name)
    // Stores the value (nullptr for a flag); false for a bad one, which may replace `hint`.
    bool (*take)(const char* value, Options* options, std::string* hint);
    bool selects;           // a mode of its own: `modes` is that one mode
    unsigned modes;         // the modes it applies to; anywhere else it is refused
    Join join;
    std::string help;       // its lines in the usage, '\n' between them
};

// Every option, in the order of the usage.
const std::vector<OptionRow>& optionTable();

// False with a one-line reason in `error` when the arguments cannot be used.
bool parseOptions(int argc, const char* const* argv, Options* options, std::string* error);

// The usage text: a synopsis for each way to run, then one entry per option.
const char* usageText();
