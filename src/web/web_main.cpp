// Web main: the web build's entry. Reads what the link asks (the live show, a still, a
// benchmark or a video: WebLink's table over the query the page hands over as its one argument)
// and the link's greeting, and hands the browser's frames to the loop (WebLoop), which first
// runs the start-up (WebStartup: the WebGL context, the show's resources, the page's clock and
// the loading of the data) a step per turn of the browser's event loop. With no query the page
// waits for its start button; a greeting in the link (&greeting=...) replaces the show's texts
// in every mode.
#include "web/web_greeting.h"
#include "web/web_link.h"
#include "web/web_loop.h"
#include "web/web_page.h"
#include "web/web_player.h"
#include "web/web_startup.h"
#include "web/web_text.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    WebLink::Request request;
    std::string refusal;
    // The page's query, as its link has it.
    const bool followed = WebLink::read(argc >= 2 ? argv[1] : "", &request, &refusal);
    const bool live = request.mode == WebLink::Mode::Show;
    // A stepped link's refusal is shown on the page; the live show's start is refused after the
    // greeting, on stderr, and the page says the show cannot run.
    if (!followed && !live) {
        WebPage::refuse(refusal.c_str());
        return 1;
    }
    WebText::use();
    // A refused greeting is told on the page; nothing is drawn.
    if (WebGreeting::takeLinkGreeting() == WebGreeting::Outcome::Refused)
        return 1;
    if (!followed) {
        std::fprintf(stderr, "pellum: %s\n", refusal.c_str());
        WebPage::tellState(WebPage::ShowState::Failed);
        return 1;
    }
    if (live)
        WebPlayer::listen(request.startMs, request.loop);
    WebStartup::begin(request);
    WebLoop::start(request);
    return 0;
}
