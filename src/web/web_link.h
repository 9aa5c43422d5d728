// WebLink: what the page's link asks of the module. The page hands over its query as it stands
// (location.search) and one table of name=value rules, like the command line's options, reads
// and refuses it: ?frame=N&fps=R (a still), ?benchmark&frames=N, ?video with its span
// (start, frames, fps, size), or the live show with ?start=S and ?loop. Parameters no rule names
// (the greeting, the decoder) are the page's.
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
    std::string rateText = "60";   // as the link gave it, for the refusal of a frame past the end
    int64_t benchmarkFrames = 0;   // frames a benchmark draws: the link's count or the whole show
    WebVideo::Span video;          // the span a video link asks for
    int startMs = 0;               // where the live show starts, milliseconds
    bool loop = false;             // the live show plays again from 0 after its end
};

// The mode: ?benchmark, else ?frame (a still), else ?video, else the live show. Then each rule
// of that mode whose parameter the query holds, in the table's order. False, with the one line
// that refuses it, at the first value the show cannot use.
bool read(const std::string& query, Request* request, std::string* refusal);

}
