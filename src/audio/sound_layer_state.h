// What the sound layer's files share. Three threads meet in `state`: the caller's thread opens,
// plays and queries (sound_layer.cpp); the decoder thread keeps each playing channel's ring
// topped up, in chunks, under `mutex` (sound_decoder_thread.cpp); SDL's audio thread runs
// mixCallback, which takes no lock of ours and touches only the channels' rings and atomics
// (sound_mixer.cpp, audio/sound_channel.h).
#pragma once

#include "audio/sound_channel.h"
#include "audio/sound_layer.h"
#include "audio/stream_decoder.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SoundStream {
    StreamDecoder decoder;
    int channel = -1;          // caller's thread only
    int64_t startFrame = 0;    // where the current play began in the stream; caller's thread
};

namespace SoundLayerInternal {

// About 0.74 s at 44.1 kHz: how far the decoder may be starved before the music breaks up.
constexpr uint32_t ringFrames = 32768;
// The decoder refills a ring once this much is free, so it wakes about ten times a second.
constexpr uint32_t chunkFrames = 4096;
// Decoded by playStream itself, so the first callback already has music.
constexpr uint32_t prefillFrames = 8192;
constexpr auto decoderPoll = std::chrono::milliseconds(10);

struct LayerState {
    // A program that never closed the layer must still not leave a joinable thread behind.
    ~LayerState() { SoundLayer::close(); }

    bool started = false;
    bool offline = false;           // no device: renderOffline mixes
    bool silent = false;            // no device: nothing heard, the clock follows real time
    bool callbacksHeld = false;     // holdCallbacks(true) holds the device lock
    bool audioSubsystem = false;    // SDL's audio subsystem was started by init
    SDL_AudioDeviceID device = 0;
    bool devicePaused = true;
    DeviceTiming timing;
    SoundChannel channels[SoundLayer::channelCount];
    std::vector<std::unique_ptr<SoundStream>> streams;
    std::vector<float> mixBuffer;   // callback only

    std::mutex mutex;
    std::condition_variable wake;
    bool running = false;
    std::thread decoder;

    std::atomic<uint64_t> callbacks{0};
    std::atomic<uint64_t> framesMixed{0};
    std::atomic<uint64_t> underruns{0};
    std::atomic<uint32_t> lowestFill{0};
};

extern LayerState state;

// The layer's clock in nanoseconds: the steady clock unless a test replaced it (useClock).
int64_t nowNs();

// Opens SDL's default device for mixCallback, paused (sound_device.cpp): bufferFrames in is the
// size asked for, out the size obtained; the device lands in state.device. False leaves the
// audio subsystem for close to stop, and `why`, when given, holds SDL's reason.
bool openDevice(int mixRate, int* bufferFrames, int* latencyFrames, std::string* why);

// SDL's audio thread (sound_mixer.cpp): mixes every active channel into out.
void mixPiece(int16_t* out, uint32_t frames, int64_t timeNs);
void mixCallback(void*, Uint8* stream, int length);

// The decoder thread (sound_decoder_thread.cpp). refill is called under `mutex` and returns the
// frames added; renderOffline and playStream call it on the caller's thread too.
uint32_t refill(SoundChannel& channel, uint32_t maxFrames);
void decoderLoop();

}
