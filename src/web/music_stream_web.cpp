// MusicStream in the browser: the part of audio/music_stream.h the shared modules call (the
// level meter's query; the player's seek, setPaused and isPaused), answered from the page's Web
// Audio music or a stepped clock. Paused, the music is stopped and WebAudio's position holds.
#include "audio/music_stream.h"
#include "web/music_stream_web.h"

#include "web/web_audio.h"

namespace {

struct {
    bool stepped = false;
    int64_t steppedMs = 0;   // milliseconds
    bool paused = false;
} state;

}

namespace MusicStreamWeb {

void playFromStart()
{
    state.stepped = false;
    state.paused = false;
    WebAudio::play();
}

void setSteppedPosition(int64_t positionMs)
{
    state.stepped = true;
    state.steppedMs = positionMs;
}

}

namespace MusicStream {

void seek(int positionMs)
{
    if (state.paused)
        WebAudio::holdAt(positionMs);
    else
        WebAudio::playFrom(positionMs);
}

void setPaused(bool paused)
{
    if (paused == state.paused)
        return;
    state.paused = paused;
    float positionMs = 0.0f, left = 0.0f, right = 0.0f;
    WebAudio::query(&positionMs, &left, &right);
    if (paused)
        WebAudio::stop();
    else
        WebAudio::playFrom(static_cast<int>(positionMs));
}

bool isPaused()
{
    return state.paused;
}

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
