// WebLoop: the phases of the page's show, and the live show's frame: the player's input, then
// the show session ticked at the canvas's size. Start-up's steps run before the frames, back to
// back, each in a turn of its own of the browser's event loop.
#include "web/web_loop.h"

#include "app/show_session.h"
#include "audio/level_meter.h"
#include "web/web_audio.h"
#include "web/web_benchmark.h"
#include "web/web_caption.h"
#include "web/web_large_font.h"
#include "web/web_loading.h"
#include "web/web_page.h"
#include "web/web_player.h"
#include "web/web_startup.h"
#include "web/web_still.h"
#include "web/web_video.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

namespace {

// Starting holds after a failed start-up too: nothing runs, and the start button is not heard.
enum class Phase { Starting, Loading, Waiting, Running, Benchmarking, Over };

struct {
    Phase phase = Phase::Starting;
    WebLink::Request request;
} state;

// One frame per turn of the browser's event loop, without waiting for the next display frame,
// so that the page still answers between frames.
void startBenchmark()
{
    WebBenchmark::start(state.request.benchmarkFrames);
    state.phase = Phase::Benchmarking;
    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
}

void endShow()
{
    ShowSession::stop();
    state.phase = Phase::Over;
    WebPage::tellState(WebPage::ShowState::Over);
}

// A benchmark or a video may draw above the show's own size, so each waits for the large face's
// atlas before its first frame; a still is always drawn at the show's own size, with the small
// face. The live show asks for it at its first large picture.
bool steppedAtAnySize()
{
    return state.request.mode == WebLink::Mode::Benchmark || state.request.mode == WebLink::Mode::Video;
}

void finishLoading()
{
    if (steppedAtAnySize() && !WebLargeFont::settled())
        return;
    switch (WebLoading::progress()) {
    case WebLoading::Progress::Loading:
        return;
    case WebLoading::Progress::Failed:
        state.phase = Phase::Over;
        WebPage::tellState(WebPage::ShowState::Failed);
        emscripten_cancel_main_loop();
        return;
    case WebLoading::Progress::Loaded:
        break;
    }
    switch (state.request.mode) {
    case WebLink::Mode::Benchmark:
        startBenchmark();
        return;
    case WebLink::Mode::Still:
        WebStill::draw(state.request.frame, state.request.rate, state.request.rateText);
        state.phase = Phase::Over;
        emscripten_cancel_main_loop();
        return;
    case WebLink::Mode::Video:
        // The page's video maker draws the frames from here on.
        state.phase = Phase::Over;
        WebVideo::offer(state.request.video);
        return;
    case WebLink::Mode::Show:
        state.phase = Phase::Waiting;
        WebPage::tellState(WebPage::ShowState::Ready);
        return;
    }
}

// Without its context, or an image it needs, nothing more can be drawn: the show ends and the
// page says it cannot run.
void loseShow()
{
    ShowSession::stop();
    state.phase = Phase::Over;
    WebPage::tellState(WebPage::ShowState::Failed);
    emscripten_cancel_main_loop();
}

void drawShowFrame()
{
    if (WebPage::quitRequested()) {
        endShow();
        return;
    }
    if (WebLoading::progress() == WebLoading::Progress::Failed) {
        loseShow();
        return;
    }
    WebAudio::holdBefore(WebLoading::unreachableFromMs());
    WebPlayer::followInput();
    // A live show draws every pixel the canvas covers; stills keep their 1024 × 768 buffer.
    int width = 0, height = 0;
    WebPage::fitCanvas(&width, &height);
    switch (ShowSession::tick(width, height)) {
    case ShowSession::Tick::Looped:
        return;
    case ShowSession::Tick::Over:
        endShow();
        return;
    case ShowSession::Tick::Drawn:
        break;
    }
    WebPlayer::frameShown();
    WebCaption::frameShown();
    WebPage::tellFrameDrawn();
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
    case Phase::Starting:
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
        drawShowFrame();
        return;
    }
}

// One step per call, called again (a posted message later) while more are left; the frames
// begin once loading has.
EM_BOOL startUp(void*)
{
    switch (WebStartup::next()) {
    case WebStartup::Step::More:
        return EM_TRUE;
    case WebStartup::Step::Failed:
        return EM_FALSE;
    case WebStartup::Step::Done:
        break;
    }
    state.phase = Phase::Loading;
    emscripten_set_main_loop(frame, 0, 0);
    return EM_FALSE;
}

}

namespace WebLoop {

void start(const WebLink::Request& request)
{
    state.request = request;
    WebLargeFont::use();
    if (steppedAtAnySize())
        WebLargeFont::fetch();
    emscripten_set_immediate_loop(startUp, nullptr);
}

}

// Called by the page from the click on either start button (a user gesture, which the browser
// asks for before it plays sound), and again to play the show once more.
extern "C" EMSCRIPTEN_KEEPALIVE void pellumStart()
{
    if (state.phase != Phase::Waiting && state.phase != Phase::Over)
        return;
    // A video being made holds the canvas and the greeting.
    if (state.request.mode != WebLink::Mode::Show || WebVideo::making())
        return;
    LevelMeter::init();
    WebPage::clearQuit();
    WebPlayer::start();
    state.phase = Phase::Running;
    WebPage::tellState(WebPage::ShowState::Running);
}
