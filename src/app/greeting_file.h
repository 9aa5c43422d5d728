// Greeting file: reads the greeting the user names on the command line, refusing anything that
// cannot be shown with one line for the user.
#pragma once

#include "effects/greeting.h"

#include <string>

// False with "<path>: <why>" in `error` when the file is missing, not a regular file (a folder,
// FIFO or device), empty, over 16 KiB, or not a greeting the show can draw.
bool loadGreetingFile(const std::string& path, Greeting* greeting, std::string* error);
