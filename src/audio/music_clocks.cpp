// Music clocks: each clock passes the player's moves and the query on to slot 0 of MusicStream;
// they differ in what a step and a lost device mean.
#include "audio/music_clocks.h"

#include "audio/music_stream.h"

namespace {

void playAtShowVolume(int positionMs)
{
    MusicStream::playFrom(positionMs);
    MusicStream::setVolumePercent(MusicStream::showVolumePercent);
}

}

void DeviceClock::playFrom(int positionMs) { playAtShowVolume(positionMs); }
void DeviceClock::seek(int positionMs) { MusicStream::seek(positionMs); }
void DeviceClock::setPaused(bool paused) { MusicStream::setPaused(paused); }
bool DeviceClock::isPaused() const { return MusicStream::isPaused(); }
void DeviceClock::stepTo(int64_t) {}
void DeviceClock::keepMoving() {}
void DeviceClock::query(float* positionMs, float* left, float* right) { MusicStream::query(positionMs, left, right); }
int DeviceClock::deviceLostAtMs() const { return MusicStream::deviceLostAtMs(); }
void DeviceClock::stop() { MusicStream::stop(); }

void SilentClock::playFrom(int positionMs) { playAtShowVolume(positionMs); }
void SilentClock::seek(int positionMs) { MusicStream::seek(positionMs); }
void SilentClock::setPaused(bool paused) { MusicStream::setPaused(paused); }
bool SilentClock::isPaused() const { return MusicStream::isPaused(); }
void SilentClock::stepTo(int64_t) {}
void SilentClock::keepMoving() {}
void SilentClock::query(float* positionMs, float* left, float* right) { MusicStream::query(positionMs, left, right); }
int SilentClock::deviceLostAtMs() const { return MusicStream::deviceLostAtMs(); }
void SilentClock::stop() { MusicStream::stop(); }

void OfflineClock::playFrom(int positionMs) { playAtShowVolume(positionMs); }
void OfflineClock::seek(int positionMs) { MusicStream::seek(positionMs); }
void OfflineClock::setPaused(bool paused) { MusicStream::setPaused(paused); }
bool OfflineClock::isPaused() const { return MusicStream::isPaused(); }
void OfflineClock::stepTo(int64_t positionMs) { MusicStream::renderUntil(static_cast<int>(positionMs), sink); }
void OfflineClock::keepMoving() {}
void OfflineClock::query(float* positionMs, float* left, float* right) { MusicStream::query(positionMs, left, right); }
int OfflineClock::deviceLostAtMs() const { return MusicStream::deviceLostAtMs(); }
void OfflineClock::stop() { MusicStream::stop(); }
void OfflineClock::setMusicSink(std::vector<int16_t>* pcm) { sink = pcm; }
