// WebVideo: the module's side of "Save as video". It owns the span a video holds — its start,
// rate, frame count and size, which a link may ask for (index.html?video&start=S&frames=N&fps=R&size=WxH,
// read by WebLink's table) — and the rates and sizes a video can have, and draws the span's frames, one per call, into
// the canvas at the video's size with the stepped clock of ?frame=N, handing each over as the
// video's pixels (YUV 4:2:0, VideoPixels). The page's video maker
// (src/web/video) encodes them with the music of the same span, whose frames and channel volume
// (the desktop capture's) it is told here. The JavaScript that speaks to the page is web_video.js.
#pragma once

#include "effects/frame_layout.h"

#include <cstdint>
#include <string>

namespace WebVideo {

struct Span {
    int startMs = 0;        // music position of frame 0
    int fps = 30;           // 30 or 60
    int64_t frames = 0;     // 0: up to the show's end
    int width = showWidth;  // one of the sizes the page offers: 1024 × 768, 1440 × 1080, 1920 × 1440
    int height = showHeight;
};

// The rates and sizes a video can have, and the same as words for a refusal.
bool isVideoRate(int fps);
bool isVideoSize(int width, int height);
constexpr const char* videoRateChoices = "30 or 60";
std::string videoSizeChoices();   // "1024x768, 1440x1080 or 1920x1440"
// Once the data is loaded: the page makes the link's span into a file and offers it at once.
void offer(const Span& span);
// True from the first frame of a video to its end, cancelled or not: the show waits meanwhile.
bool making();

}
