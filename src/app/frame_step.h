// FrameStep: one frame of the show, the same for every host (ShowSession calls it): the
// clock's position and levels sampled once (LevelMeter), then the timeline draws what that
// position calls for. The loop says where the picture lies; seeks need nothing here, as the
// sheet's motion follows the clock back as well as on.
#pragma once

class ShowClock;
struct FrameLayout;

namespace FrameStep {

// Samples the clock and draws the frame into the current framebuffer, the picture where layout
// puts it. False once the show is over: the frame is cleared but must not be presented.
bool draw(ShowClock& clock, const FrameLayout& layout);
// A frame stepped over (a capture's frames between its stills): the clock and levels sampled,
// nothing drawn.
void skip(ShowClock& clock);

}
