// WebAudio: the show's music through the browser's Web Audio API. The file is fetched as a
// stream and decoded by the module's Vorbis decoder (WebVorbis) as its bytes arrive; play starts
// it once a couple of seconds are there, at the show's volume (MusicStream::showVolumePercent),
// and the position follows what is heard: the AudioContext's time since the start less its
// output latency, in whole milliseconds, never going backwards and running on past the end.
// When what is heard reaches what has arrived, the position holds and the page says it waits for
// the music, until a few more seconds are there. The JavaScript is web_audio.js.
#pragma once

namespace WebAudio {

// Starts fetching and decoding the music; no sound and no user gesture needed yet.
void load(const char* url);
// True once enough is decoded to start (or all of it); complete() once all of it has arrived;
// failed() once the fetch or the decoder gave up before any music (the show then runs without).
bool ready();
bool complete();
bool failed();
// From a user gesture: starts the music from its beginning (again, after stop); without
// decoded music, or without a context that plays, the page's clock runs instead.
void play();
// Once a frame while running: a second after play, a music clock that has not moved (no
// output device, a context that will not start) is given up for the page's clock.
void keepClockMoving();
void stop();
// Plays from positionMs (milliseconds) into the music, the position reading it at once; past
// the music's end nothing is heard and the position goes on.
void playFrom(int positionMs);
// Stopped, the position reads positionMs until the music plays again.
void holdAt(int positionMs);
// The position stays below positionMs (INT_MAX: no bound), holding there as it does for music
// not yet arrived, with the page saying it waits for the pictures; once the bound moves on, the
// show goes on from where it held, or from a seek made meanwhile.
void holdBefore(int positionMs);
// Heard position in milliseconds, 0 before play; left and right levels in [0, 1]: the
// loudest sample, after the volume, of the 256-frame block being heard.
void query(float* positionMs, float* left, float* right);

}
