// WebClock: the player's moves and the query answered from the page's Web Audio music, or from
// the stepped position. Paused, the music is stopped and WebAudio's position holds.
#include "web/web_clock.h"

#include "web/web_audio.h"

void WebClock::playFrom(int positionMs)
{
    stepped = false;
    paused = false;
    WebAudio::play();
    if (positionMs > 0)
        seek(positionMs);
}

void WebClock::seek(int positionMs)
{
    if (paused)
        WebAudio::holdAt(positionMs);
    else
        WebAudio::playFrom(positionMs);
}

void WebClock::setPaused(bool pause)
{
    if (pause == paused)
        return;
    paused = pause;
    float positionMs = 0.0f, left = 0.0f, right = 0.0f;
    WebAudio::query(&positionMs, &left, &right);
    if (pause)
        WebAudio::stop();
    else
        WebAudio::playFrom(static_cast<int>(positionMs));
}

bool WebClock::isPaused() const { return paused; }

void WebClock::stepTo(int64_t positionMs)
{
    stepped = true;
    steppedMs = positionMs;
}

void WebClock::keepMoving()
{
    if (!stepped)
        WebAudio::keepClockMoving();
}

void WebClock::query(float* positionMs, float* left, float* right)
{
    if (!stepped) {
        WebAudio::query(positionMs, left, right);
        return;
    }
    *positionMs = static_cast<float>(steppedMs);
    *left = 0.0f;
    *right = 0.0f;
}

int WebClock::deviceLostAtMs() const { return -1; }

void WebClock::stop() { WebAudio::stop(); }
