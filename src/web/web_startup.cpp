// WebStartup: the steps in order: the context, createRenderResources's steps (the one list the
// desktop runs at once), then the clock and the loading.
#include "web/web_startup.h"

#include "app/show_session.h"
#include "audio/level_meter.h"
#include "effects/show_resources.h"
#include "web/web_clock.h"
#include "web/web_loading.h"
#include "web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5_webgl.h>

#include <cstdio>
#include <string>

namespace {

// A user-timing measure from startMs to now; left out where the browser has none.
EM_JS(void, measureStep, (const char* what, double startMs), {
    try {
        performance.measure('pellum: ' + UTF8ToString(what), {start: startMs});
    } catch (error) {
    }
});

// The page's one clock, live or stepped, that the show session runs on.
WebClock pageClock;

struct {
    WebLink::Request request;
    int next = 0;   // 0 the context, then the resource steps, then the loading
} state;

bool createContext(std::string*)
{
    // A benchmark's frames are shown as a live show's are: only stills keep their picture.
    return WebPage::createContext(state.request.mode == WebLink::Mode::Still);
}

void startLoading()
{
    LevelMeter::init();
    ShowSession::attach(pageClock);
    // A video holds the whole music; the live show starts on its first seconds.
    const bool live = state.request.mode == WebLink::Mode::Show;
    WebLoading::start(live ? WebLoading::Music::Start
                      : state.request.mode == WebLink::Mode::Video ? WebLoading::Music::Whole
                                                                   : WebLoading::Music::None,
                      state.request.startMs);
}

bool runStep(int step, const char** what, std::string* error)
{
    if (step == 0) {
        *what = "context";
        return createContext(error);
    }
    if (step <= renderResourceStepCount) {
        const RenderResourceStep& resource = renderResourceSteps[step - 1];
        *what = resource.what;
        return resource.create(error);
    }
    *what = "loading";
    startLoading();
    return true;
}

}

namespace WebStartup {

void begin(const WebLink::Request& request)
{
    state.request = request;
    state.next = 0;
}

Step next()
{
    // Without its context nothing can be drawn: the page says the show cannot run. Asked of
    // the context itself: the browser tells its loss a turn or more later.
    const bool lost = state.next > 0 && (WebPage::contextLost() ||
                                         emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context()));
    if (lost) {
        WebPage::tellState(WebPage::ShowState::Failed);
        return Step::Failed;
    }
    const double startMs = emscripten_get_now();
    const char* what = "";
    std::string error;
    const int step = state.next++;
    const bool made = runStep(step, &what, &error);
    measureStep(what, startMs);
    if (!made) {
        if (!error.empty())
            std::fprintf(stderr, "pellum: %s\n", error.c_str());
        WebPage::tellState(WebPage::ShowState::Failed);
        return Step::Failed;
    }
    return step > renderResourceStepCount ? Step::Done : Step::More;
}

}
