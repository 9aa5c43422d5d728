// WebLink: the query split as the browser's URLSearchParams splits it (pairs at '&', the name at
// the first '=', '+' a space, %XX a byte; the first of a name counts), then the table of rules.
// The ranges come from the show's own constants: the show's end (start times and frame counts),
// the video's rates and sizes.
#include "web/web_link.h"

#include "app/count_parser.h"
#include "app/frame_times.h"
#include "app/start_time.h"
#include "app/stepped_frames.h"
#include "web/web_benchmark.h"

#include <vector>

namespace {

using WebLink::Mode;
using WebLink::Request;

struct Pair {
    std::string name, value;
};

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// '+' a space, %XX the byte XX; a '%' without two hex digits stays as it is.
std::string decoded(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<Pair> pairsOf(const std::string& query)
{
    std::vector<Pair> pairs;
    size_t begin = !query.empty() && query[0] == '?' ? 1 : 0;
    while (begin <= query.size()) {
        size_t end = query.find('&', begin);
        if (end == std::string::npos)
            end = query.size();
        const std::string item = query.substr(begin, end - begin);
        if (!item.empty()) {
            const size_t equals = item.find('=');
            pairs.push_back(equals == std::string::npos ? Pair{decoded(item), ""}
                                                        : Pair{decoded(item.substr(0, equals)), decoded(item.substr(equals + 1))});
        }
        begin = end + 1;
    }
    return pairs;
}

const Pair* find(const std::vector<Pair>& pairs, const char* name)
{
    for (const Pair& pair : pairs)
        if (pair.name == name)
            return &pair;
    return nullptr;
}

// Frame numbers and counts above this are refused as not being numbers at all.
constexpr int64_t largestFrameNumber = 10000000;

std::string secondsText(int ms)
{
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
        while (fraction.back() == '0')
            fraction.pop_back();
        text += "." + fraction;
    }
    return text;
}

// The frames a video link's span holds at its start and rate.
int64_t videoFramesAvailable(const WebVideo::Span& span)
{
    return steppedFrameCount(FrameRate{span.fps, 1}, span.startMs);
}

std::string noFrameLeft(const WebVideo::Span& span)
{
    return "start=" + secondsText(span.startMs) + " leaves no frame before the show's end";
}

bool takeFrame(const std::string& value, Request* request, std::string* refusal)
{
    if (parseCount(value, &request->frame) && request->frame <= largestFrameNumber)
        return true;
    *refusal = "frame=" + value + " is not a frame number";
    return false;
}

// Without a value, a still's rate is the show's 60.
bool takeStillRate(const std::string& value, Request* request, std::string* refusal)
{
    if (value.empty())
        return true;
    if (!parseFrameRate(value.c_str(), &request->rate)) {
        *refusal = "fps=" + value + " is not a frame rate";
        return false;
    }
    request->rateText = value;
    return true;
}

bool takeStart(const std::string& value, Request* request, std::string* refusal)
{
    if (parseStartTime(value.c_str(), &request->startMs)) {
        request->video.startMs = request->startMs;
        return true;
    }
    *refusal = "start=" + value + " is not a time of the show (seconds from " + startTimeRange() + ")";
    return false;
}

bool takeLoop(const std::string&, Request* request, std::string*)
{
    request->loop = true;
    return true;
}

bool takeVideoRate(const std::string& value, Request* request, std::string* refusal)
{
    int64_t fps = 0;
    if (parseCount(value, &fps) && fps <= 1000 && WebVideo::isVideoRate(static_cast<int>(fps))) {
        request->video.fps = static_cast<int>(fps);
        return true;
    }
    *refusal = "fps=" + value + " is not a rate a video can have (" + WebVideo::videoRateChoices + ")";
    return false;
}

bool takeVideoSize(const std::string& value, Request* request, std::string* refusal)
{
    const size_t x = value.find('x');
    int64_t width = 0, height = 0;
    if (x != std::string::npos && parseCount(value.substr(0, x), &width) && parseCount(value.substr(x + 1), &height)
        && width <= 100000 && height <= 100000 && WebVideo::isVideoSize(static_cast<int>(width), static_cast<int>(height))) {
        request->video.width = static_cast<int>(width);
        request->video.height = static_cast<int>(height);
        return true;
    }
    *refusal = "size=" + value + " is not a size a video can have (" + WebVideo::videoSizeChoices() + ")";
    return false;
}

bool takeBenchmarkFrames(const std::string& value, Request* request, std::string* refusal)
{
    int64_t frames = 0;
    if (!parseCount(value, &frames) || frames < 1) {
        *refusal = "frames=" + value + " is not a frame count";
        return false;
    }
    const int64_t showFrames = WebBenchmark::showFrameCount();
    if (frames > showFrames) {
        *refusal = "frames=" + value + " is more than the show's " + std::to_string(showFrames) + " frames at "
                   + std::to_string(benchmarkRate.frames) + " fps";
        return false;
    }
    request->benchmarkFrames = frames;
    return true;
}

// After the span's start and rate: a span with no frame is refused before its count is read.
bool takeVideoFrames(const std::string& value, Request* request, std::string* refusal)
{
    WebVideo::Span& span = request->video;
    const int64_t available = videoFramesAvailable(span);
    if (available == 0) {
        *refusal = noFrameLeft(span);
        return false;
    }
    int64_t frames = 0;
    if (!parseCount(value, &frames) || frames < 1 || frames > largestFrameNumber) {
        *refusal = "frames=" + value + " is not a frame count";
        return false;
    }
    if (frames > available) {
        *refusal = "frames=" + value + " is more than the " + std::to_string(available) + " frames from "
                   + secondsText(span.startMs) + " s to the show's end at " + std::to_string(span.fps) + " fps";
        return false;
    }
    span.frames = frames;
    return true;
}

constexpr unsigned modeBit(Mode mode) { return 1u << static_cast<unsigned>(mode); }

struct Rule {
    const char* name;
    unsigned modes;   // the modes it applies to; elsewhere the parameter is the page's or ignored
    // Stores the value; false with the one line that refuses it.
    bool (*take)(const std::string& value, Request* request, std::string* refusal);
};

// Every parameter the module reads, in the order a link's values are judged.
constexpr Rule rules[] = {
    {"frame", modeBit(Mode::Still), takeFrame},
    {"fps", modeBit(Mode::Still), takeStillRate},
    {"start", modeBit(Mode::Show) | modeBit(Mode::Video), takeStart},
    {"loop", modeBit(Mode::Show), takeLoop},
    {"fps", modeBit(Mode::Video), takeVideoRate},
    {"size", modeBit(Mode::Video), takeVideoSize},
    {"frames", modeBit(Mode::Benchmark), takeBenchmarkFrames},
    {"frames", modeBit(Mode::Video), takeVideoFrames},
};

Mode modeOf(const std::vector<Pair>& pairs)
{
    if (find(pairs, "benchmark"))
        return Mode::Benchmark;
    if (find(pairs, "frame"))
        return Mode::Still;
    if (find(pairs, "video"))
        return Mode::Video;
    return Mode::Show;
}

}

namespace WebLink {

bool read(const std::string& query, Request* request, std::string* refusal)
{
    const std::vector<Pair> pairs = pairsOf(query);
    *request = Request();
    request->mode = modeOf(pairs);
    // Without a count, a benchmark draws the whole show and a video the rest of it.
    request->benchmarkFrames = WebBenchmark::showFrameCount();
    for (const Rule& rule : rules) {
        const Pair* pair = find(pairs, rule.name);
        if ((rule.modes & modeBit(request->mode)) != 0 && pair != nullptr && !rule.take(pair->value, request, refusal))
            return false;
    }
    if (request->mode == Mode::Video && request->video.frames == 0) {
        request->video.frames = videoFramesAvailable(request->video);
        if (request->video.frames == 0) {
            *refusal = noFrameLeft(request->video);
            return false;
        }
    }
    return true;
}

}
