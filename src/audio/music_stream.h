// MusicStream: plays the show's music, one Ogg Vorbis file streamed from disk, and answers
// where playback is (whole milliseconds of what has been heard) and how loud each side is.
// Eight slots exist; only slot 0 is ever opened, played or queried.
// The desktop's, over our SDL sound layer; the show reads it through the desktop's show clocks
// (audio/music_clocks.h). The page has a clock of its own (src/web/web_clock.cpp) and no
// MusicStream but this header's constants.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace MusicStream {

// The show plays its music at this volume, on the desktop and in the browser alike.
constexpr int showVolumePercent = 75;
// A channel at full volume; the mixer scales a channel's samples by its volume / this.
constexpr int fullChannelVolume = 255;
// The channel volume that percent sets: percent × 256 / 100, clamped to 0..255 (75 gives 192).
constexpr int channelVolumeOfPercent(int percent)
{
    // Widened so that no percentage overflows.
    const int64_t volume = static_cast<int64_t>(percent) * 256 / 100;
    return volume > fullChannelVolume ? fullChannelVolume : volume < 0 ? 0 : static_cast<int>(volume);
}

// All eight channel numbers and stream handles become 0.
void resetSlots();
// Checks the sound layer's version and starts it; false when too old or no device opens, with
// the reason in `why` when given.
bool init(std::string* why = nullptr);
// As init, for --no-sound: no device is opened, nothing is heard, and the position of the
// playing stream follows real time. Never fails for want of a device.
bool initSilent();
// As init, with no audio device: nothing is heard, and the position advances only through
// renderUntil. For rendering the show at a pace of its own.
bool initOffline();
// After initOffline: mixes what would be heard up to positionMs (whole milliseconds, never
// backwards) and appends it to pcm (interleaved stereo, 16-bit, 44100 Hz) when given.
void renderUntil(int positionMs, std::vector<int16_t>* pcm);
constexpr int mixRate = 44100;   // Hz, of the output and of renderUntil's samples
// The first frame of the mix at or after positionMs (whole milliseconds), so that the
// whole-millisecond position reads it exactly: where playFrom starts and renderUntil stops.
constexpr int64_t mixFrameAt(int positionMs) { return (static_cast<int64_t>(positionMs) * mixRate + 999) / 1000; }

// Opens the file as a stream into slot 0; false (nothing logged) when it cannot be read, with
// what is wrong with the file in `why` when given.
bool open(const char* path, std::string* why = nullptr);
// Starts slot 0 once (or looped) on a free channel at volume 16 of 255.
void play(bool loop);
// As play(false), from positionMs (whole milliseconds) into the music: the position reads
// positionMs at once, and offline renderUntil goes on from there.
void playFrom(int positionMs);
// Moves slot 0 to positionMs at its volume, playing on from there, or still paused there.
// Past the music's end, silence plays and the position goes on from positionMs.
void seek(int positionMs);
// Pausing stops the music where it is heard; the position then holds and the levels read 0.
// Resuming plays on from that position.
void setPaused(bool paused);
bool isPaused();
// Sets the playing channel's volume to channelVolumeOfPercent(percent); the layer's result.
int setVolumePercent(int percent);
// Position in milliseconds and left/right levels in [0, 1]; both levels 0 when no channel plays.
void query(float* positionMs, float* left, float* right);
// Where the sound device was found lost (whole milliseconds); −1 while it is fine. From then
// on the position follows real time and the levels read 0.
int deviceLostAtMs();
// Stops slot 0 and forgets it; the stream itself goes at closeAll.
int stop();
// Closes every open stream and shuts the sound layer down; harmless in every state.
void closeAll();

}
