// Web show: the web build's entry and frame loop, joining the page, the browser's music and
// images, the shared timeline and the WebGL renderer. Without arguments the page waits for its
// start button; with a frame number and a rate (index.html?frame=N&fps=R) it draws frame N of
// a stepped run, as the desktop capture would, and leaves it on the canvas. A greeting in the
// link (&greeting=...) replaces the show's texts in both. index.html?benchmark&frames=N draws
// the stepped show's first N frames back to back and reports their times in the title.
#include "app/frame_rate.h"
#include "app/player.h"
#include "app/timeline.h"
#include "audio/level_meter.h"
#include "effects/frame_layout.h"
#include "effects/sheet_composite.h"
#include "effects/show_resources.h"
#include "web/web_audio.h"
#include "web/web_benchmark.h"
#include "web/web_clock.h"
#include "web/web_greeting.h"
#include "web/web_images.h"
#include "web/web_page.h"
#include "web/web_player.h"
#include "web/web_vorbis.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

enum class Phase { Loading, Waiting, Running, Benchmarking, Over };

struct {
    Phase phase = Phase::Loading;
    bool stepped = false;
    int64_t targetFrame = 0;
    FrameRate rate;
    std::string rateText;   // as the link gave it, for the refusal of a frame past the end
    int64_t benchmarkFrames = 0;   // frames a benchmark draws; 0 when the page is no benchmark
} state;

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

// One line on stderr and the same line on the page; the title says "failed: " and the line.
void refuseStepped(const std::string& line)
{
    std::fprintf(stderr, "pellum: %s\n", line.c_str());
    WebPage::tellFailure(line.c_str());
    state.phase = Phase::Over;
}

// The sheet's motion catches up by time, so the target frame is the only one drawn. The title
// says "done N" only once frame N was drawn: past the end there is no frame to draw.
void drawSteppedFrame()
{
    const int64_t positionMs = framePositionMs(state.targetFrame, state.rate);
    const std::string pastEnd = "frame " + std::to_string(state.targetFrame) + " at " + state.rateText +
                                " fps is past the show's end";
    if (Timeline::isOver(static_cast<float>(positionMs))) {
        refuseStepped(pastEnd);
        return;
    }
    WebPage::tellState(WebPage::ShowState::Running);
    WebClock::setSteppedPosition(positionMs);
    LevelMeter::update();
    if (!Timeline::frame()) {
        refuseStepped(pastEnd);
        return;
    }
    WebPage::setTitle(("done " + std::to_string(state.targetFrame)).c_str());
    state.phase = Phase::Over;
}

// "--benchmark" and the link's frame count, if any; without one, the whole show.
bool takeBenchmarkArguments(int argc, char** argv)
{
    state.benchmarkFrames = WebBenchmark::showFrameCount();
    std::string refusal;
    if (argc == 3 && !WebBenchmark::parseFrameCount(argv[2], &state.benchmarkFrames, &refusal)) {
        refuseStepped(refusal);
        return false;
    }
    state.stepped = true;
    return true;
}

// One frame per turn of the browser's event loop, without waiting for the next display frame,
// so that the page still answers between frames.
void startBenchmark()
{
    WebBenchmark::start(state.benchmarkFrames);
    state.phase = Phase::Benchmarking;
    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
}

// A live show draws every pixel the canvas covers; stills keep their 1024 × 768 buffer.
void drawAtCanvasSize()
{
    int width = 0, height = 0;
    WebPage::fitCanvas(&width, &height);
    setFrameLayout(fitFrameLayout(width, height));
}

// Each image reads transparent black until the browser has decoded it into its texture.
void loadImage(Texture& texture, const char* url)
{
    const unsigned char clear[4] = {0, 0, 0, 0};
    texture.create(1, 1, clear);
    WebImages::load(texture.id, url);
}

void endShow()
{
    WebAudio::stop();
    state.phase = Phase::Over;
    WebPage::tellState(WebPage::ShowState::Over);
}

void finishLoading()
{
    if (WebImages::failed()) {
        state.phase = Phase::Over;
        WebPage::tellState(WebPage::ShowState::Failed);
        emscripten_cancel_main_loop();
        return;
    }
    if (WebImages::pending() > 0 || (!state.stepped && !WebAudio::ready() && !WebAudio::failed()))
        return;
    if (state.benchmarkFrames > 0) {
        startBenchmark();
        return;
    }
    if (state.stepped) {
        drawSteppedFrame();
        emscripten_cancel_main_loop();
        return;
    }
    state.phase = Phase::Waiting;
    WebPage::tellState(WebPage::ShowState::Ready);
}

// Without its context nothing can be drawn again: the show ends and the page says it cannot run.
void loseShow()
{
    WebAudio::stop();
    state.phase = Phase::Over;
    WebPage::tellState(WebPage::ShowState::Failed);
    emscripten_cancel_main_loop();
}

void frame()
{
    if (WebPage::contextLost()) {
        loseShow();
        return;
    }
    switch (state.phase) {
    case Phase::Loading:
        finishLoading();
        return;
    case Phase::Waiting:
    case Phase::Over:
        return;
    case Phase::Benchmarking:
        if (!WebBenchmark::drawNext()) {
            state.phase = Phase::Over;
            emscripten_cancel_main_loop();
        }
        return;
    case Phase::Running:
        if (WebPage::quitRequested()) {
            endShow();
            return;
        }
        WebPlayer::followInput();
        WebAudio::keepClockMoving();
        LevelMeter::update();
        drawAtCanvasSize();
        if (!Timeline::frame()) {
            if (WebPlayer::loops()) {
                Player::seekTo(0);
                return;
            }
            endShow();
            return;
        }
        WebPlayer::frameShown();
        WebPage::tellFrameDrawn();
        return;
    }
}

}

// Called by the page from the click on either start button (a user gesture, which the browser
// asks for before it plays sound), and again to play the show once more.
extern "C" EMSCRIPTEN_KEEPALIVE void pellumStart()
{
    if (state.phase != Phase::Waiting && state.phase != Phase::Over)
        return;
    if (state.stepped)
        return;
    resetSheetComposite();
    LevelMeter::init();
    WebPage::clearQuit();
    WebClock::followMusic();
    WebAudio::play();
    WebPlayer::start();
    state.phase = Phase::Running;
    WebPage::tellState(WebPage::ShowState::Running);
}

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[1]) == "--benchmark") {
        if (!takeBenchmarkArguments(argc, argv))
            return 1;
    } else if (argc == 3) {
        if (!parseFrameIndex(argv[1], &state.targetFrame)) {
            refuseStepped(std::string("frame=") + argv[1] + " is not a frame number");
            return 1;
        }
        if (!parseFrameRate(argv[2], &state.rate)) {
            refuseStepped(std::string("fps=") + argv[2] + " is not a frame rate");
            return 1;
        }
        state.stepped = true;
        state.rateText = argv[2];
    }
    // A refused greeting is told on the page; nothing is drawn.
    if (WebGreeting::takeLinkGreeting() == WebGreeting::Outcome::Refused)
        return 1;
    if (!state.stepped && !WebPlayer::readLink()) {
        WebPage::tellState(WebPage::ShowState::Failed);
        return 1;
    }
    std::string error;
    // A benchmark's frames are shown as a live show's are: only stills keep their picture.
    if (!WebPage::createContext(state.stepped && state.benchmarkFrames == 0) || !createRenderResources(&error)) {
        if (!error.empty())
            std::fprintf(stderr, "pellum: %s\n", error.c_str());
        WebPage::tellState(WebPage::ShowState::Failed);
        return 1;
    }
    LevelMeter::init();
    loadImage(surfaceTextures[0], "data/txr1.jpg");
    loadImage(surfaceTextures[1], "data/txr3.jpg");
    loadImage(logoTextures[0], "data/santa4.png");
    if (!state.stepped) {
        WebVorbis::install();
        WebAudio::load("data/chicken-surplus.ogg");
    }
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
