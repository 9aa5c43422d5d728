// Options: the command line. With no argument the show asks "Go fullscreen?" as it always has;
// the flags answer in advance, or select a capture to a file or a benchmark instead.
#pragma once

#include "app/demo.h"
#include "app/frame_rate.h"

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

// The sizes --size accepts: even (video encoders need it), from 320 × 240 to 7680 × 4320.
constexpr int minFrameWidth = 320, minFrameHeight = 240;
constexpr int maxFrameWidth = 7680, maxFrameHeight = 4320;

// False with a one-line reason in `error` when the arguments cannot be used.
bool parseOptions(int argc, const char* const* argv, Options* options, std::string* error);

// The usage text, one line per option.
const char* usageText();
