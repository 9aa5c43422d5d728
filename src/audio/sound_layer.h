// SoundLayer: the small sound library under MusicStream. It owns the SDL audio device, the
// open Ogg Vorbis streams, a decoder thread and eight mixing channels. Streams are decoded
// ahead into one ring buffer per channel; the device callback only mixes from those rings.
// Every operation is called from one thread (the frame loop); decoding and output run on
// threads of the layer's own.
#pragma once

#include <cstdint>
#include <string>

struct SoundStream;

struct SoundStats {
    uint64_t callbacks = 0;
    uint64_t framesMixed = 0;      // device frames produced by the callback since init
    uint64_t underruns = 0;        // callbacks that found a channel's ring short before its end
    uint32_t lowestFillFrames = 0; // fewest decoded frames a playing channel had ready at a callback
};

namespace SoundLayer {

constexpr int channelCount = 8;
constexpr int maxVolume = 255;

// major.minor.patch as one comparable number.
constexpr int versionNumber(int major, int minor, int patch)
{
    return major * 1000000 + minor * 1000 + patch;
}
// Audio streams (format and rate conversion) arrived in SDL 2.0.7.
constexpr int minimumVersion = versionNumber(2, 0, 7);

// The SDL runtime's version.
int version();
bool versionAccepted(int version);

// Opens the default audio device at mixRate Hz, stereo, bufferFrames per callback. The device
// stays paused (silent) until the first stream plays. False when no device opens; `why`, when
// given, then holds SDL's reason.
bool init(int mixRate, int bufferFrames, std::string* why = nullptr);
// Starts the layer with no device: nothing is heard until the caller mixes with renderOffline,
// which then stands for the device. For rendering the show to a file at its own pace.
bool initOffline(int mixRate, int bufferFrames);
// Starts the layer with no device for a silent show: streams open and play, nothing is heard,
// and a playing stream's position follows real time from its start.
bool initSilent(int mixRate, int bufferFrames);
// Mixes the next frames (interleaved stereo, 16-bit) as the device callback would, decoding
// first what they need; the mixed frames count as heard at once. Only after initOffline.
bool renderOffline(int16_t* out, uint32_t frames);
// Stops output and decoding and closes every stream; harmless when not started.
void close();

// Null when the layer is not started or the file is not a playable Ogg Vorbis stream; `why`,
// when given, then says what is wrong with it.
SoundStream* openStream(const char* path, std::string* why = nullptr);
bool closeStream(SoundStream* stream);
// Looping takes effect at the stream's end.
bool setStreamLoop(SoundStream* stream, bool loop);
// Plays the stream from its start on the lowest free channel at full volume; −1 when there is
// none or the stream is unknown or already playing. Past its end the channel plays silence.
int playStream(SoundStream* stream);
// As playStream, from startFrame frames into the stream: the file is read front to back, so
// it is opened again and the frames before are decoded and dropped. The position starts there.
int playStreamFrom(SoundStream* stream, int64_t startFrame);
bool stopStream(SoundStream* stream);
// Whole milliseconds of the stream heard, counted from its start (the start frame included);
// 0 when it is not playing. When
// the device stops calling back for half a second, it goes on in real time, and holds once
// callbacks resume until the music catches up; when the device is removed, real time for good.
int streamPositionMs(SoundStream* stream);
// The position at which the stream's device was found removed; −1 while it is there, stalled
// or not (and always with initSilent or initOffline).
int deviceLostAtMs(SoundStream* stream);
// Holds (true) or releases the device's callback, as a stalled device would stop it: for tests
// of the stalled-device clock. close releases a hold.
void holdCallbacks(bool hold);
// The clock, in nanoseconds, that the callback stamps its updates with and the stall watch
// measures by; null restores the steady clock. For tests that need exact silences.
using ClockNs = int64_t (*)();
void useClock(ClockNs now);

// volume 0..255, larger values clamp to 255; false when the channel is not playing.
bool setChannelVolume(int channel, int volume);
// −1 when the channel is not playing.
int channelVolume(int channel);
// Peak of the samples being heard, after volume, each in [0, 1]; false when not playing.
bool channelLevels(int channel, float* left, float* right);

SoundStats stats();

}
