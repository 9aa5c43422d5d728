// Command-line fuzzer: the input is split at NUL bytes into arguments after the program name.
// The parser must either accept with a usable frame rate and count, or refuse with a one-line
// reason. (An empty capture output is the capture's own check to refuse.)
#include "app/options.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> words(1, "pellum");
    words.emplace_back();
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back().push_back(static_cast<char>(data[i]));
    }
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    argv.push_back(nullptr);

    Options options;
    std::string error;
    const bool accepted = parseOptions(static_cast<int>(words.size()), argv.data(), &options, &error);
    if (!accepted && (error.empty() || error.find('\n') != std::string::npos))
        std::abort();
    if (accepted && (options.maxFrames < 0 || options.rate.frames <= 0 || options.rate.seconds <= 0))
        std::abort();
    return 0;
}
