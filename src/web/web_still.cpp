// WebStill: the show session stepped to the frame's position. The
// sheet's motion catches up by time, so the frame asked for is the only one drawn.
#include "web/web_still.h"

#include "app/show_session.h"
#include "app/timeline.h"
#include "effects/frame_layout.h"
#include "web/web_page.h"

namespace WebStill {

// The title says "done N" only once frame N was drawn: past the end there is no frame to draw.
void draw(int64_t index, const FrameRate& rate, const std::string& rateText)
{
    const int64_t positionMs = framePositionMs(index, rate);
    const std::string pastEnd = "frame " + std::to_string(index) + " at " + rateText + " fps is past the show's end";
    if (Timeline::isOver(static_cast<float>(positionMs))) {
        WebPage::refuse(pastEnd.c_str());
        return;
    }
    WebPage::tellState(WebPage::ShowState::Running);
    // Stills keep the canvas's buffer at the show's own size.
    if (!ShowSession::stepTo(positionMs, FrameLayout())) {
        WebPage::refuse(pastEnd.c_str());
        return;
    }
    WebPage::setTitle(("done " + std::to_string(index)).c_str());
}

}
