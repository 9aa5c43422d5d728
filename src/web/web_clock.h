// WebClock: the page's show clock (audio/show_clock.h), the whole interface in web_clock.cpp.
// Live, it follows the music heard (WebAudio); once stepped (stills, the benchmark, videos), it
// reads the position of the frame stepped to, with both levels 0, as the desktop's capture does.
#pragma once

#include "audio/show_clock.h"

#include <cstdint>

class WebClock final : public ShowClock {
public:
    // From a user gesture: the music plays from its start, then from positionMs; no longer stepped.
    void playFrom(int positionMs) override;
    void seek(int positionMs) override;
    void setPaused(bool paused) override;
    bool isPaused() const override;
    void stepTo(int64_t positionMs) override;
    void keepMoving() override;
    void query(float* positionMs, float* left, float* right) override;
    int deviceLostAtMs() const override;   // the page's music gives way to its own clock instead
    void stop() override;

private:
    bool stepped = false;
    int64_t steppedMs = 0;   // milliseconds
    bool paused = false;
};
