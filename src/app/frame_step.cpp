// FrameStep: the level meter's sample, then the timeline, in that order for every frame.
#include "app/frame_step.h"

#include "app/timeline.h"
#include "audio/level_meter.h"
#include "effects/text_sequence.h"

namespace FrameStep {

bool draw(ShowClock& clock, const FrameLayout& layout)
{
    // What the texts need at this size is made before the clock is sampled, not while drawing.
    prepareTextSequence(layout);
    LevelMeter::update(clock);
    return Timeline::frame(layout);
}

void skip(ShowClock& clock)
{
    LevelMeter::update(clock);
}

}
