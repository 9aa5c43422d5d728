// WebLink: what the page's link asks of the module. index.html turns ?frame=N&fps=R (a still),
// ?benchmark&frames=N and ?video into the module's arguments; the other parameters (?start,
// ?loop, a video's span) are read from the link itself (web_link.js).
#pragma once

#include "app/frame_rate.h"
#include "web/web_video.h"

#include <cstdint>
#include <string>

namespace WebLink {

enum class Mode { Show, Still, Benchmark, Video };

struct Request {
    Mode mode = Mode::Show;
    int64_t frame = 0;             // a still's frame number
    FrameRate rate;                // a still's frame rate
    std::string rateText;          // as the link gave it, for the refusal of a frame past the end
    int64_t benchmarkFrames = 0;   // frames a benchmark draws: the link's count or the whole show
    WebVideo::Span video;          // the span a video link asks for
};

// The arguments index.html made from the link: none (the show), a frame number and a rate (a
// still), "--benchmark" and maybe a frame count, or "--video" (its span read from the link).
// False, with the one line that refuses them, when they are not values the show can use.
bool readArguments(int argc, char** argv, Request* request, std::string* refusal);
// The link's parameter `name`: false when absent; "" when present without a value.
bool parameter(const char* name, std::string* value);

}
