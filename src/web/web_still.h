// WebStill: one frame of a stepped run (index.html?frame=N&fps=R), drawn as the desktop's
// capture draws it and left on the canvas for the test to read.
#pragma once

#include "app/frame_rate.h"

#include <cstdint>
#include <string>

namespace WebStill {

// Draws frame `index` at `rate`; the title then says "done N". Past the show's end nothing is
// drawn and the page is told why, with the rate as the link gave it (rateText).
void draw(int64_t index, const FrameRate& rate, const std::string& rateText);

}
