// Web main: the web build's entry. Reads what the link asks (the live show, a still, a
// benchmark or a video) and the link's greeting, makes the WebGL context and the show's
// resources, starts loading the data and hands the browser's frames to the loop (WebLoop).
// Without arguments the page waits for its start button; a greeting in the link (&greeting=...)
// replaces the show's texts in every mode.
#include "audio/level_meter.h"
#include "effects/show_resources.h"
#include "web/web_greeting.h"
#include "web/web_link.h"
#include "web/web_loading.h"
#include "web/web_loop.h"
#include "web/web_page.h"
#include "web/web_player.h"
#include "web/web_text.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    WebLink::Request request;
    std::string refusal;
    if (!WebLink::readArguments(argc, argv, &request, &refusal)) {
        WebPage::refuse(refusal.c_str());
        return 1;
    }
    WebText::use();
    // A refused greeting is told on the page; nothing is drawn.
    if (WebGreeting::takeLinkGreeting() == WebGreeting::Outcome::Refused)
        return 1;
    const bool live = request.mode == WebLink::Mode::Show;
    if (live && !WebPlayer::readLink()) {
        WebPage::tellState(WebPage::ShowState::Failed);
        return 1;
    }
    std::string error;
    // A benchmark's frames are shown as a live show's are: only stills keep their picture.
    if (!WebPage::createContext(request.mode == WebLink::Mode::Still) || !createRenderResources(&error)) {
        if (!error.empty())
            std::fprintf(stderr, "pellum: %s\n", error.c_str());
        WebPage::tellState(WebPage::ShowState::Failed);
        return 1;
    }
    LevelMeter::init();
    // A video holds the music too; stills and the benchmark need none.
    WebLoading::start(live || request.mode == WebLink::Mode::Video);
    WebLoop::start(request);
    return 0;
}
