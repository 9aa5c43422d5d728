// Options: the command line. With no argument the show asks "Go fullscreen?" as it always has;
// the flags answer in advance or select another way of running.
#pragma once

#include "app/demo.h"

#include <string>

enum class RunMode { Show, Help, Version };

struct Options {
    RunMode mode = RunMode::Show;
    ScreenChoice screen = ScreenChoice::Ask;
};

// False with a one-line reason in `error` when the arguments cannot be used.
bool parseOptions(int argc, const char* const* argv, Options* options, std::string* error);

// The usage text, one line per option.
const char* usageText();
