// Log: diagnostic lines for the failure paths, written to the process's standard error.
// A line is a prefix ("INFO " or "DEBUG"), the message and the line end. Messages longer
// than 1023 characters are cut. Not re-entrant: each level formats into its own buffer.
#pragma once

namespace Log {

void info(const char* format, ...) __attribute__((format(printf, 1, 2)));
void debug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void write(const char* prefix, const char* text);

}
