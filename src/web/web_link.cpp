// WebLink: the arguments' numbers checked as the desktop's options are; a benchmark's frame
// count is the benchmark's to judge (WebBenchmark), a video's span the video's (WebVideo).
#include "web/web_link.h"

#include "web/web_benchmark.h"

#include <cerrno>
#include <cstdlib>

// web_link.js
extern "C" char* linkParameter(const char* name);

namespace {

bool parseFrameIndex(const char* text, int64_t* index)
{
    if (!text || *text < '0' || *text > '9')
        return false;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || value > 10000000)
        return false;
    *index = value;
    return true;
}

}

namespace WebLink {

bool readArguments(int argc, char** argv, Request* request, std::string* refusal)
{
    if (argc >= 2 && std::string(argv[1]) == "--benchmark") {
        // Without a count, the whole show.
        request->benchmarkFrames = WebBenchmark::showFrameCount();
        if (argc == 3 && !WebBenchmark::parseFrameCount(argv[2], &request->benchmarkFrames, refusal))
            return false;
        request->mode = Mode::Benchmark;
        return true;
    }
    if (argc == 2 && std::string(argv[1]) == "--video") {
        request->mode = Mode::Video;
        return WebVideo::readLink(&request->video, refusal);
    }
    if (argc != 3)
        return true;
    if (!parseFrameIndex(argv[1], &request->frame)) {
        *refusal = std::string("frame=") + argv[1] + " is not a frame number";
        return false;
    }
    if (!parseFrameRate(argv[2], &request->rate)) {
        *refusal = std::string("fps=") + argv[2] + " is not a frame rate";
        return false;
    }
    request->mode = Mode::Still;
    request->rateText = argv[2];
    return true;
}

bool parameter(const char* name, std::string* value)
{
    char* text = linkParameter(name);
    if (text == nullptr)
        return false;
    *value = text;
    std::free(text);
    return true;
}

}
