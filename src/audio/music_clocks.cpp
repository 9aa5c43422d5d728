// Music clocks: the player's moves and the query go to slot 0 of MusicStream; the offline clock
// alone renders its steps.
#include "audio/music_clocks.h"

#include "audio/music_stream.h"

void MusicStreamClock::playFrom(int positionMs)
{
    MusicStream::playFrom(positionMs);
    MusicStream::setVolumePercent(MusicStream::showVolumePercent);
}

void MusicStreamClock::seek(int positionMs) { MusicStream::seek(positionMs); }
void MusicStreamClock::setPaused(bool paused) { MusicStream::setPaused(paused); }
bool MusicStreamClock::isPaused() const { return MusicStream::isPaused(); }
void MusicStreamClock::stepTo(int64_t) {}
void MusicStreamClock::keepMoving() {}
void MusicStreamClock::query(float* positionMs, float* left, float* right) { MusicStream::query(positionMs, left, right); }
int MusicStreamClock::deviceLostAtMs() const { return MusicStream::deviceLostAtMs(); }
void MusicStreamClock::stop() { MusicStream::stop(); }

void OfflineClock::stepTo(int64_t positionMs) { MusicStream::renderUntil(static_cast<int>(positionMs), sink); }
void OfflineClock::setMusicSink(std::vector<int16_t>* pcm) { sink = pcm; }
