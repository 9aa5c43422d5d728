// WebClock: the web build's MusicStream::query, the one call the shared level meter makes,
// answered from the browser's music or from a stepped clock.
#include "web/web_clock.h"

#include "audio/music_stream.h"
#include "web/web_audio.h"

namespace {

struct {
    bool stepped = false;
    int64_t steppedMs = 0;   // milliseconds
} state;

}

namespace WebClock {

void followMusic() { state.stepped = false; }

void setSteppedPosition(int64_t positionMs)
{
    state.stepped = true;
    state.steppedMs = positionMs;
}

}

namespace MusicStream {

void query(float* positionMs, float* left, float* right)
{
    if (!state.stepped) {
        WebAudio::query(positionMs, left, right);
        return;
    }
    *positionMs = static_cast<float>(state.steppedMs);
    *left = 0.0f;
    *right = 0.0f;
}

}
