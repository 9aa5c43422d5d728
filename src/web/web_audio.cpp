// WebAudio: the browser decodes and plays; web_audio.js holds the JavaScript side's state
// (Module.pellumAudio), and this module reads the clock and levels from it once per frame.
#include "web/web_audio.h"

#include "audio/music_stream.h"

// web_audio.js
extern "C" {
void musicLoad(const char* url, double volume);
int musicState();
int musicComplete();
void musicWithout(const char* why);
int musicClockStuck();
int musicPlay();
void musicStop();
void musicPlayFrom(int positionMs);
void musicHoldAt(int positionMs);
void musicHoldBefore(int positionMs);
void musicQuery(float* positionMs, float* left, float* right);
}

namespace WebAudio {

void load(const char* url) { musicLoad(url, MusicStream::showVolumePercent / 100.0); }

bool ready() { return musicState() == 1; }

bool complete() { return musicComplete() != 0; }

bool failed() { return musicState() < 0; }

void play()
{
    if (musicPlay() == 0)
        musicWithout("The music cannot play here");
}

void keepClockMoving()
{
    if (musicClockStuck() != 0)
        musicWithout("No sound comes out");
}

void stop() { musicStop(); }

void playFrom(int positionMs) { musicPlayFrom(positionMs); }

void holdAt(int positionMs) { musicHoldAt(positionMs); }

void holdBefore(int positionMs) { musicHoldBefore(positionMs); }

void query(float* positionMs, float* left, float* right) { musicQuery(positionMs, left, right); }

}
