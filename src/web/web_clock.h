// WebClock: where the level meter's music position comes from in the web build: the music
// heard (WebAudio), or a stepped position set frame by frame for stills and tests.
#pragma once

#include <cstdint>

namespace WebClock {

void followMusic();
// Every later query reports positionMs (milliseconds) with both levels 0.
void setSteppedPosition(int64_t positionMs);

}
