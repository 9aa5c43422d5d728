// WebStill: the stepped clock set to the frame's position, then the show's frame step. The
// sheet's motion catches up by time, so the frame asked for is the only one drawn.
#include "web/web_still.h"

#include "app/frame_step.h"
#include "app/timeline.h"
#include "effects/frame_layout.h"
#include "web/music_stream_web.h"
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
    MusicStreamWeb::setSteppedPosition(positionMs);
    // Stills keep the canvas's buffer at the show's own size.
    if (!FrameStep::draw(FrameLayout())) {
        WebPage::refuse(pastEnd.c_str());
        return;
    }
    WebPage::setTitle(("done " + std::to_string(index)).c_str());
}

}
