// MusicStreamWeb: what the browser's MusicStream (music_stream_web.cpp) needs beyond the shared
// header: where its clock comes from. Live, it follows the music heard (WebAudio); for stills and
// the benchmark it is stepped, frame by frame, as the desktop's capture steps it.
#pragma once

#include <cstdint>

namespace MusicStreamWeb {

// From a user gesture: the music plays from its start, not paused, and the clock follows it.
void playFromStart();
// Every later query reports positionMs (milliseconds) with both levels 0.
void setSteppedPosition(int64_t positionMs);

}
