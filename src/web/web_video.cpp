// WebVideo: the span's frames drawn as a capture draws them (the clock at start + frame × 1000 / rate, the
// picture fitted to the size), read back and handed over as the video's pixels (VideoPixels);
// the music's span and volume worked out as the capture's.
#include "web/web_video.h"

#include "app/frame_rate.h"
#include "app/show_session.h"
#include "app/stepped_frames.h"
#include "audio/music_stream.h"
#include "effects/frame_layout.h"
#include "gpu/gl_api.h"
#include "web/web_greeting.h"
#include "web/video_pixels.h"
#include "web/web_page.h"

#include <emscripten.h>

#include <vector>

// web_video.js
extern "C" {
void pageVideoRequest(int startMs, int fps, int frames, int width, int height);
void pageVideoSpan(int frames, int frameBytes, double musicFirst, double musicFrames, int musicRate, double gain);
}

namespace {

struct VideoSize {
    int width, height;
};
// The page's choice of sizes, all 4:3, so the picture fills the frame; above 1024 × 768 the
// text comes from the large face, as in the desktop's captures.
constexpr VideoSize videoSizes[] = {{1024, 768}, {1440, 1080}, {1920, 1440}};

struct {
    bool making = false;
    int startMs = 0;
    FrameRate rate;
    int64_t frames = 0;
    FrameLayout layout;
    std::vector<unsigned char> readBack;   // the frame as the GL reads it, for the span only
    std::vector<unsigned char> pixels;     // the same as the video's pixels
} state;

}

namespace WebVideo {

bool isVideoRate(int fps) { return fps == 30 || fps == 60; }

bool isVideoSize(int width, int height)
{
    for (const VideoSize& size : videoSizes)
        if (size.width == width && size.height == height)
            return true;
    return false;
}

std::string videoSizeChoices()
{
    std::string text;
    const size_t count = sizeof videoSizes / sizeof videoSizes[0];
    for (size_t i = 0; i < count; ++i) {
        text += i == 0 ? "" : i + 1 == count ? " or " : ", ";
        text += std::to_string(videoSizes[i].width) + "x" + std::to_string(videoSizes[i].height);
    }
    return text;
}

void offer(const Span& span)
{
    pageVideoRequest(span.startMs, span.fps, static_cast<int>(span.frames), span.width, span.height);
}

bool making() { return state.making; }

}

// From the page's video maker, before the first frame: the span from startMs at fps, `frames`
// long (0: up to the show's end), at width × height, with the Make your own panel's draft in
// place of the show's greeting when fromDraft. The page hears the span's frames and its music
// (pageVideoSpan); false, with nothing changed, for a span or draft the show cannot draw.
extern "C" EMSCRIPTEN_KEEPALIVE int pellumVideoBegin(int startMs, int fps, int frames, int width, int height,
                                                     int fromDraft)
{
    if (state.making || !WebVideo::isVideoRate(fps) || !WebVideo::isVideoSize(width, height) || startMs < 0 || frames < 0)
        return 0;
    const FrameRate rate{fps, 1};
    const int64_t available = steppedFrameCount(rate, startMs);
    if (available == 0 || frames > available)
        return 0;
    if (fromDraft && !WebGreeting::showDraftGreeting())
        return 0;
    state.making = true;
    state.startMs = startMs;
    state.rate = rate;
    state.frames = frames == 0 ? available : frames;
    state.layout = fitFrameLayout(width, height);
    state.readBack.resize(static_cast<size_t>(width) * height * 4);
    state.pixels.resize(static_cast<size_t>(VideoPixels::i420Size(width, height)));
    WebPage::setCanvasSize(width, height);
    // The capture's music: from the mix's frame at the start, exactly the frames' share of it, at
    // the channel volume the show sets (192 of 255), which the mixer applies as volume / 255.
    const double gain = static_cast<double>(static_cast<float>(MusicStream::channelVolumeOfPercent(
                            MusicStream::showVolumePercent))
                        / static_cast<float>(MusicStream::fullChannelVolume));
    pageVideoSpan(static_cast<int>(state.frames), static_cast<int>(state.pixels.size()),
                  static_cast<double>(MusicStream::mixFrameAt(startMs)),
                  static_cast<double>(steppedMusicFrames(rate, state.frames)), MusicStream::mixRate, gain);
    return 1;
}

// Draws frame `index` of the span into the canvas and returns its pixels as the video holds
// them (the span's frame size, valid until the next call); null past the span.
extern "C" EMSCRIPTEN_KEEPALIVE const unsigned char* pellumVideoDraw(int index)
{
    if (!state.making || index < 0 || index >= state.frames)
        return nullptr;
    if (!ShowSession::stepTo(state.startMs + framePositionMs(index, state.rate), state.layout))
        return nullptr;
    glReadPixels(0, 0, state.layout.width, state.layout.height, GL_RGBA, GL_UNSIGNED_BYTE, state.readBack.data());
    VideoPixels::rgbaToI420(state.readBack.data(), state.layout.width, state.layout.height, state.pixels.data());
    return state.pixels.data();
}

// After the last frame, or a cancel: the show's own greeting again, and black behind the page's
// panels until the show draws again.
extern "C" EMSCRIPTEN_KEEPALIVE void pellumVideoEnd()
{
    if (!state.making)
        return;
    WebGreeting::showOwnGreeting();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<unsigned char>().swap(state.readBack);
    std::vector<unsigned char>().swap(state.pixels);
    state.making = false;
}
