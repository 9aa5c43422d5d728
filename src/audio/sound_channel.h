// SoundChannel: one mixing channel of the sound layer: the ring its stream is decoded into,
// its volume, and the clock and level record the device callback publishes for the caller.
// Each field says which thread writes it; the functions below say which thread calls them.
#pragma once

#include "audio/device_watch.h"
#include "audio/sample_ring.h"

#include <atomic>
#include <cstdint>

struct SoundStream;

struct DeviceTiming {
    int mixRate = 0;          // Hz
    int bufferFrames = 0;     // per callback
    int latencyFrames = 0;    // still unheard when a callback returns (an estimate)
};

struct LevelRecord {
    std::atomic<uint64_t> tag{0};   // block index + 1; 0 while being written
    std::atomic<float> left{0.0f};
    std::atomic<float> right{0.0f};
};

struct SoundChannel {
    static constexpr int levelBlockFrames = 256;
    // 16384 frames of level history, far more than any device keeps buffered.
    static constexpr int levelHistory = 64;

    // Caller writes, callback reads.
    std::atomic<bool> active{false};
    std::atomic<int> volume{0};   // 0..255
    // Filled by the decoder side, drained by the callback.
    SampleRing ring;
    std::atomic<bool> sourceEnded{false};   // set after the last frame was committed
    // Callback writes, caller reads: frames handed to the device, and when (steady clock).
    std::atomic<uint32_t> clockSequence{0};
    std::atomic<uint64_t> framesOut{0};
    std::atomic<int64_t> callbackTimeNs{0};
    LevelRecord levels[levelHistory];
    // Callback only (reset by the caller while the channel is inactive).
    uint64_t frameCount = 0;
    uint64_t block = 0;
    float blockLeft = 0.0f, blockRight = 0.0f;
    // Owned by the sound layer under its mutex.
    SoundStream* stream = nullptr;
    bool decoding = false;
    // Caller's thread only.
    int64_t lastHeardFrames = 0;
    DeviceWatch watch;
};

struct MixResult {
    uint32_t readyFrames = 0;   // decoded frames waiting when the callback came
    bool ended = false;         // the stream has given its last frame
    bool shortRing = false;     // ran out of frames before the end: an underrun
};

int64_t steadyNowNs();

// Caller, while the callback cannot be mixing the channel.
void resetChannel(SoundChannel& channel, int volume);

// Callback: adds the channel's next frames (after volume) into the stereo mix, then publishes
// its clock at timeNs. Past the end it plays silence and its clock goes on.
MixResult mixChannel(SoundChannel& channel, float* mix, uint32_t frames, int64_t timeNs);

// Caller: frames heard at nowNs (the clock the callback stamps with), never less than at the
// previous call.
int64_t heardFrames(SoundChannel& channel, const DeviceTiming& timing, int64_t nowNs);
// Caller: left and right peak of the samples around the frame heard at nowNs.
void heardLevels(SoundChannel& channel, const DeviceTiming& timing, int64_t nowNs, float* left,
                 float* right);
