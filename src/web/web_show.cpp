// Web show: the web build's entry and frame loop, joining the page, the browser's music and
// images, the shared timeline and the WebGL renderer. Without arguments the page waits for its
// start button; with a frame number and a rate (index.html?frame=N&fps=R) it draws frame N of
// a stepped run, as the desktop capture would, and leaves it on the canvas. A greeting in the
// link (&greeting=...) replaces the show's texts in both.
#include "app/frame_rate.h"
#include "app/player.h"
#include "app/timeline.h"
#include "audio/level_meter.h"
#include "effects/frame_layout.h"
#include "effects/sheet_composite.h"
#include "gpu/show_resources.h"
#include "web/web_audio.h"
#include "web/web_clock.h"
#include "web/web_greeting.h"
#include "web/web_images.h"
#include "web/web_page.h"
#include "web/web_player.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

enum class Phase { Loading, Waiting, Running, Over };

struct {
    Phase phase = Phase::Loading;
    bool stepped = false;
    int64_t targetFrame = 0;
    FrameRate rate;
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

// The sheet's motion catches up by time, so the target frame is the only one drawn.
void drawSteppedFrame()
{
    WebPage::tellState(WebPage::ShowState::Running);
    WebClock::setSteppedPosition(framePositionMs(state.targetFrame, state.rate));
    LevelMeter::update();
    Timeline::frame();
    WebPage::setTitle(("done " + std::to_string(state.targetFrame)).c_str());
    state.phase = Phase::Over;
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
    if (WebImages::failed() || (!state.stepped && WebAudio::failed())) {
        state.phase = Phase::Over;
        WebPage::tellState(WebPage::ShowState::Failed);
        emscripten_cancel_main_loop();
        return;
    }
    if (WebImages::pending() > 0 || (!state.stepped && !WebAudio::ready()))
        return;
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
    case Phase::Running:
        if (WebPage::quitRequested()) {
            endShow();
            return;
        }
        WebPlayer::followInput();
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
    if (argc == 3) {
        state.stepped = parseFrameIndex(argv[1], &state.targetFrame) && parseFrameRate(argv[2], &state.rate);
        if (!state.stepped) {
            std::fprintf(stderr, "pellum: frame=%s&fps=%s is not a frame number and a rate\n", argv[1], argv[2]);
            WebPage::tellState(WebPage::ShowState::Failed);
            return 1;
        }
    }
    // A refused greeting is told on the page; nothing is drawn.
    if (WebGreeting::takeLinkGreeting() == WebGreeting::Outcome::Refused)
        return 1;
    if (!state.stepped && !WebPlayer::readLink()) {
        WebPage::tellState(WebPage::ShowState::Failed);
        return 1;
    }
    std::string error;
    if (!WebPage::createContext(state.stepped) || !createRenderResources(&error)) {
        if (!error.empty())
            std::fprintf(stderr, "pellum: %s\n", error.c_str());
        WebPage::tellState(WebPage::ShowState::Failed);
        return 1;
    }
    LevelMeter::init();
    loadImage(surfaceTextures[0], "data/txr1.jpg");
    loadImage(surfaceTextures[1], "data/txr3.jpg");
    loadImage(logoTextures[0], "data/santa4.png");
    if (!state.stepped)
        WebAudio::load("data/chicken-surplus.ogg");
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
