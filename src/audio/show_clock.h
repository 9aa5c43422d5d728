// ShowClock: the show's clock as every host's sound gives it: where the music is (whole
// milliseconds of what is heard, or of what a stepped run has reached) and how loud each side
// is, with the player's moves. One interface, four implementations, each whole in its platform's
// file: the sound device's, the offline (stepped) one and the silent real-time one in
// src/audio/music_clocks.cpp, and the page's in src/web/web_clock.cpp. The host makes one and
// hands it to the show session; the level meter samples it once a frame.
#pragma once

#include <cstdint>

class ShowClock {
public:
    ShowClock() = default;
    ShowClock(const ShowClock&) = delete;
    ShowClock& operator=(const ShowClock&) = delete;
    virtual ~ShowClock() = default;

    // Plays the music once from positionMs (milliseconds) at the show's volume, not paused.
    virtual void playFrom(int positionMs) = 0;
    // Moves to positionMs (at least 0), playing on from there, or still paused there.
    virtual void seek(int positionMs) = 0;
    // Paused, the position holds and the levels read 0; resuming plays on from that position.
    virtual void setPaused(bool paused) = 0;
    virtual bool isPaused() const = 0;
    // A stepped clock's frame: the position becomes positionMs (milliseconds, never backwards
    // but after a seek), its music rendered up to there. A real-time clock ignores it.
    virtual void stepTo(int64_t positionMs) = 0;
    // Once a frame of a live show, before it is sampled: a clock that has stalled may give way
    // to real time.
    virtual void keepMoving() = 0;
    // Position in milliseconds and left/right levels in [0, 1].
    virtual void query(float* positionMs, float* left, float* right) = 0;
    // Where the sound device was found lost (whole milliseconds); −1 while it is fine or there
    // is none.
    virtual int deviceLostAtMs() const = 0;
    // The music stops; the clock is not used again until playFrom.
    virtual void stop() = 0;
};
