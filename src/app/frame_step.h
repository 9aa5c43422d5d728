// FrameStep: one frame of the show, the same in every loop that draws one (the live show, the
// stepped run of captures and benchmarks, the page's show, its stills and its benchmark): the
// music's position and levels sampled once (LevelMeter), then the timeline draws what that
// position calls for. The loop says where the picture lies; seeks need nothing here, as the
// sheet's motion follows the clock back as well as on.
#pragma once

struct FrameLayout;

namespace FrameStep {

// Samples the clock and draws the frame into the current framebuffer, the picture where layout
// puts it. False once the show is over: the frame is cleared but must not be presented.
bool draw(const FrameLayout& layout);
// A frame stepped over (a capture's frames between its stills): the clock and levels sampled,
// nothing drawn.
void skip();

}
