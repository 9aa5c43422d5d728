// Log: formats each level into its own fixed buffer and writes prefix, text and line end
// to standard error as three separate writes.
#include "platform/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// vsnprintf stores at most this many bytes, its terminating zero included.
constexpr size_t bufferSize = 1024;

#ifdef _WIN32
constexpr char lineEnd[] = "\r\n";
#else
constexpr char lineEnd[] = "\n";
#endif

struct {
    char infoBuffer[bufferSize];
    char debugBuffer[bufferSize];
} state;

void writeAll(const char* text, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, size);
        if (written <= 0)
            return;   // failed writes are ignored; logging never stops the program
        text += written;
        size -= static_cast<size_t>(written);
    }
}

void formatAndWrite(char* buffer, const char* prefix, const char* format, va_list args)
{
    // A longer message is cut to its first bufferSize - 1 (1023) characters.
    std::vsnprintf(buffer, bufferSize, format, args);
    Log::write(prefix, buffer);
}

}

namespace Log {

void info(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    formatAndWrite(state.infoBuffer, "INFO ", format, args);
    va_end(args);
}

void debug(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    formatAndWrite(state.debugBuffer, "DEBUG", format, args);
    va_end(args);
}

void write(const char* prefix, const char* text)
{
    writeAll(prefix, std::strlen(prefix));
    writeAll(text, std::strlen(text));
    writeAll(lineEnd, sizeof(lineEnd) - 1);
}

}
