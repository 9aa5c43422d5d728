// Music clocks: the desktop's three show clocks over MusicStream, one for each way the desktop
// plays its music: through the sound device (the device drives the clock), offline (a stepped
// run renders the music frame by frame) and silent (--no-sound: nothing is heard, real time).
// Each needs the sound layer started the matching way (MusicStream::init, initOffline,
// initSilent) and the music opened; the sound layer's mode is what tells them apart, so the
// device's and the silent clock are the shared one as it stands.
#pragma once

#include "audio/show_clock.h"

#include <cstdint>
#include <vector>

// The player's moves and the query passed on to slot 0 of MusicStream; a step does nothing, as
// a real-time sound keeps its own pace.
class MusicStreamClock : public ShowClock {
public:
    void playFrom(int positionMs) override;
    void seek(int positionMs) override;
    void setPaused(bool paused) override;
    bool isPaused() const override;
    void stepTo(int64_t positionMs) override;
    void keepMoving() override;
    void query(float* positionMs, float* left, float* right) override;
    int deviceLostAtMs() const override;
    void stop() override;
};

class DeviceClock final : public MusicStreamClock {};

class SilentClock final : public MusicStreamClock {};

class OfflineClock final : public MusicStreamClock {
public:
    // Mixes the music up to positionMs and appends it to the sink, when one is set.
    void stepTo(int64_t positionMs) override;
    // Where stepTo appends the music it renders (interleaved stereo, 16-bit, 44100 Hz);
    // null: rendered and dropped.
    void setMusicSink(std::vector<int16_t>* pcm);

private:
    std::vector<int16_t>* sink = nullptr;
};
