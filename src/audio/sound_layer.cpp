// SoundLayer: three threads meet here. The caller's thread opens, plays and queries; the
// decoder thread keeps each playing channel's ring topped up, in chunks, under `mutex`; SDL's
// audio thread runs mixCallback, which takes no lock of ours and touches only the channels'
// rings and atomics (audio/sound_channel.h).
#include "audio/sound_layer.h"

#include "audio/sound_channel.h"
#include "audio/stream_decoder.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

struct SoundStream {
    StreamDecoder decoder;
    int channel = -1;          // caller's thread only
    int64_t startFrame = 0;    // where the current play began in the stream; caller's thread
};

namespace {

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

LayerState state;
// Read by the callback as well; tests replace it to make silences of an exact length.
std::atomic<SoundLayer::ClockNs> layerClock{steadyNowNs};

int64_t nowNs()
{
    return layerClock.load(std::memory_order_relaxed)();
}

// Sends standard error to /dev/null while it lives (start-up only: no other thread of ours
// writes there then).
class QuietStderr {
public:
    QuietStderr()
    {
        std::fflush(stderr);
        const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        saved = sink >= 0 ? ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0) : -1;
        if (saved >= 0)
            ::dup2(sink, STDERR_FILENO);
        if (sink >= 0)
            ::close(sink);
    }
    ~QuietStderr()
    {
        if (saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved = -1;
};

// Frames still unheard when a callback returns. SDL does not report device latency, so this
// is an estimate: the buffer just mixed, plus what the backend keeps queued ahead of it.
// dummy and disk "play" each buffer by sleeping for its length, so nothing more; pulseaudio
// keeps about one more buffer in flight, ALSA (its two-period hardware ring) about two.
int estimateLatencyFrames(const char* driver, int bufferFrames)
{
    int buffersInFlight = 1;
    if (driver != nullptr) {
        if (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0)
            buffersInFlight = 0;
        else if (std::strcmp(driver, "alsa") == 0)
            buffersInFlight = 2;
    }
    return bufferFrames * (1 + buffersInFlight);
}

void mixPiece(int16_t* out, uint32_t frames, int64_t timeNs)
{
    float* mix = state.mixBuffer.data();
    std::fill(mix, mix + 2 * frames, 0.0f);
    // Counted before any channel's clock moves, so no channel is ever ahead of this count.
    state.framesMixed.fetch_add(frames, std::memory_order_relaxed);
    bool underrun = false;
    for (SoundChannel& channel : state.channels) {
        if (!channel.active.load(std::memory_order_acquire))
            continue;
        const MixResult result = mixChannel(channel, mix, frames, timeNs);
        if (result.shortRing)
            underrun = true;
        if (!result.ended && result.readyFrames < state.lowestFill.load(std::memory_order_relaxed))
            state.lowestFill.store(result.readyFrames, std::memory_order_relaxed);
    }
    for (uint32_t i = 0; i < 2 * frames; ++i) {
        const long sample = std::lrint(mix[i] * 32768.0f);
        out[i] = static_cast<int16_t>(std::clamp(sample, -32768L, 32767L));
    }
    if (underrun)
        state.underruns.fetch_add(1, std::memory_order_relaxed);
}

void mixCallback(void*, Uint8* stream, int length)
{
    const int64_t timeNs = nowNs();
    int16_t* out = reinterpret_cast<int16_t*>(stream);
    uint32_t frames = static_cast<uint32_t>(length) / (2 * sizeof(int16_t));
    const uint32_t pieceLimit = static_cast<uint32_t>(state.mixBuffer.size() / 2);
    if (pieceLimit == 0) {
        std::memset(stream, 0, static_cast<size_t>(length));
        return;
    }
    while (frames > 0) {
        const uint32_t piece = std::min(frames, pieceLimit);
        mixPiece(out, piece, timeNs);
        out += 2 * piece;
        frames -= piece;
    }
    state.callbacks.fetch_add(1, std::memory_order_relaxed);
}

// Under the layer mutex. Returns the frames added.
uint32_t refill(SoundChannel& channel, uint32_t maxFrames)
{
    uint32_t written = 0;
    while (written < maxFrames && channel.decoding) {
        uint32_t region = 0;
        float* target = channel.ring.writeRegion(&region);
        region = std::min(region, maxFrames - written);
        if (region == 0)
            break;
        const int got = channel.stream->decoder.read(target, static_cast<int>(region));
        if (got <= 0) {
            channel.decoding = false;
            channel.sourceEnded.store(true, std::memory_order_release);
            break;
        }
        channel.ring.commit(static_cast<uint32_t>(got));
        written += static_cast<uint32_t>(got);
    }
    return written;
}

void decoderLoop()
{
    std::unique_lock<std::mutex> lock(state.mutex);
    while (state.running) {
        bool anyDecoding = false;
        bool worked = false;
        for (SoundChannel& channel : state.channels) {
            if (channel.stream == nullptr || !channel.decoding)
                continue;
            anyDecoding = true;
            if (channel.ring.freeFrames() >= chunkFrames && refill(channel, chunkFrames) > 0)
                worked = true;
        }
        if (worked) {
            // Let the caller in between chunks.
            lock.unlock();
            std::this_thread::yield();
            lock.lock();
        } else if (anyDecoding) {
            state.wake.wait_for(lock, decoderPoll);
        } else {
            state.wake.wait(lock);
        }
    }
}

bool isKnown(const SoundStream* stream)
{
    if (stream == nullptr)
        return false;
    for (const auto& owned : state.streams)
        if (owned.get() == stream)
            return true;
    return false;
}

bool isPlaying(int channel)
{
    return state.started && channel >= 0 && channel < SoundLayer::channelCount
           && state.channels[channel].stream != nullptr;
}

// Sets up the channels and, with a device, the decoder thread.
bool start(int mixRate, int bufferFrames, int latencyFrames)
{
    state.timing.mixRate = mixRate;
    state.timing.bufferFrames = bufferFrames;
    state.timing.latencyFrames = latencyFrames;
    state.mixBuffer.assign(static_cast<size_t>(bufferFrames) * 2, 0.0f);
    for (SoundChannel& channel : state.channels) {
        channel.ring.create(ringFrames);
        resetChannel(channel, SoundLayer::maxVolume);
    }
    state.callbacks.store(0);
    state.framesMixed.store(0);
    state.underruns.store(0);
    state.lowestFill.store(ringFrames);
    state.started = true;
    if (state.offline || state.silent)
        return true;   // renderOffline decodes what it mixes; silence needs no decoding
    state.running = true;
    try {
        state.decoder = std::thread(decoderLoop);
    } catch (const std::system_error&) {
        SoundLayer::close();
        return false;
    }
    return true;
}

}

namespace SoundLayer {

int version()
{
    SDL_version linked;
    SDL_GetVersion(&linked);
    return versionNumber(linked.major, linked.minor, linked.patch);
}

bool versionAccepted(int number)
{
    return number >= minimumVersion;
}

bool init(int mixRate, int bufferFrames, std::string* why)
{
    close();
    if (mixRate <= 0 || bufferFrames <= 0 || bufferFrames > 65535) {
        if (why != nullptr)
            *why = "unusable mix rate or buffer size";
        return false;
    }
    // ALSA and others print their own complaints while SDL tries its drivers; SDL's error
    // string says the same in one line, so the caller reports that instead.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (why != nullptr)
            *why = SDL_GetError();
        return false;
    }
    state.audioSubsystem = true;

    SDL_AudioSpec wanted{};
    wanted.freq = mixRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(bufferFrames);
    wanted.callback = mixCallback;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants behind the callback.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        if (why != nullptr)
            *why = SDL_GetError();
        close();
        return false;
    }
    state.device = device;
    state.devicePaused = true;
    const int latencyFrames = estimateLatencyFrames(SDL_GetCurrentAudioDriver(), obtained.samples);
    return start(mixRate, obtained.samples, latencyFrames);
}

bool initOffline(int mixRate, int bufferFrames)
{
    close();
    if (mixRate <= 0 || bufferFrames <= 0)
        return false;
    state.offline = true;
    // Nothing stands between the mix and the listener.
    return start(mixRate, bufferFrames, 0);
}

bool initSilent(int mixRate, int bufferFrames)
{
    close();
    if (mixRate <= 0 || bufferFrames <= 0)
        return false;
    state.silent = true;
    return start(mixRate, bufferFrames, 0);
}

bool renderOffline(int16_t* out, uint32_t frames)
{
    if (!state.started || !state.offline)
        return false;
    const uint32_t pieceLimit = static_cast<uint32_t>(state.timing.bufferFrames);
    while (frames > 0) {
        const uint32_t piece = std::min(frames, pieceLimit);
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            for (SoundChannel& channel : state.channels)
                if (channel.stream != nullptr && channel.decoding)
                    refill(channel, channel.ring.freeFrames());
        }
        mixPiece(out, piece, nowNs());
        state.callbacks.fetch_add(1, std::memory_order_relaxed);
        out += 2 * piece;
        frames -= piece;
    }
    return true;
}

void close()
{
    holdCallbacks(false);
    // Closing the device waits for SDL's audio thread, so the callback is over after this.
    if (state.device != 0)
        SDL_CloseAudioDevice(state.device);
    state.device = 0;
    if (state.decoder.joinable()) {
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            state.running = false;
        }
        state.wake.notify_all();
        state.decoder.join();
    }
    for (SoundChannel& channel : state.channels) {
        channel.active.store(false);
        channel.stream = nullptr;
        channel.decoding = false;
        channel.ring.destroy();
    }
    state.streams.clear();
    state.mixBuffer.clear();
    if (state.audioSubsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state.audioSubsystem = false;
    state.started = false;
    state.offline = false;
    state.silent = false;
}

void holdCallbacks(bool hold)
{
    if (state.device == 0 || hold == state.callbacksHeld)
        return;
    if (hold)
        SDL_LockAudioDevice(state.device);
    else
        SDL_UnlockAudioDevice(state.device);
    state.callbacksHeld = hold;
}

SoundStream* openStream(const char* path, std::string* why)
{
    if (!state.started) {
        if (why != nullptr)
            *why = "the sound layer is not started";
        return nullptr;
    }
    auto stream = std::make_unique<SoundStream>();
    if (!stream->decoder.create(path, state.timing.mixRate, why))
        return nullptr;
    state.streams.push_back(std::move(stream));
    return state.streams.back().get();
}

bool closeStream(SoundStream* stream)
{
    if (!isKnown(stream))
        return false;
    stopStream(stream);
    state.streams.erase(std::find_if(state.streams.begin(), state.streams.end(),
                                     [stream](const auto& owned) { return owned.get() == stream; }));
    return true;
}

bool setStreamLoop(SoundStream* stream, bool loop)
{
    if (!isKnown(stream))
        return false;
    std::lock_guard<std::mutex> lock(state.mutex);
    stream->decoder.setLoop(loop);
    return true;
}

int playStream(SoundStream* stream)
{
    return playStreamFrom(stream, 0);
}

int playStreamFrom(SoundStream* stream, int64_t startFrame)
{
    if (!state.started || !isKnown(stream) || stream->channel >= 0)
        return -1;
    int index = 0;
    while (index < channelCount && state.channels[index].stream != nullptr)
        ++index;
    if (index == channelCount)
        return -1;

    SoundChannel& channel = state.channels[index];
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // The file reads front to back: on from where the decoder is, or again from the start.
        // Past the end the channel plays silence, and the clock still counts from startFrame.
        const int64_t start = std::max<int64_t>(startFrame, 0);
        if ((start == 0 || stream->decoder.delivered() > start) && !stream->decoder.rewind())
            return -1;
        stream->decoder.skip(start - stream->decoder.delivered());
        stream->startFrame = start;
        resetChannel(channel, maxVolume);
        if (!state.silent)
            channel.decoding = true;
        channel.stream = stream;
        stream->channel = index;
        refill(channel, prefillFrames);
    }
    channel.watch = startWatch(nowNs(), !state.silent);
    channel.active.store(true, std::memory_order_release);
    if (state.devicePaused && state.device != 0) {
        SDL_PauseAudioDevice(state.device, 0);
        state.devicePaused = false;
    }
    state.wake.notify_one();
    return index;
}

bool stopStream(SoundStream* stream)
{
    if (!isKnown(stream) || stream->channel < 0)
        return false;
    SoundChannel& channel = state.channels[stream->channel];
    // Waits for a callback in progress, so the ring is free to reuse afterwards.
    SDL_LockAudioDevice(state.device);
    channel.active.store(false, std::memory_order_relaxed);
    SDL_UnlockAudioDevice(state.device);
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        channel.stream = nullptr;
        channel.decoding = false;
    }
    stream->channel = -1;
    return true;
}

int streamPositionMs(SoundStream* stream)
{
    if (!isKnown(stream) || stream->channel < 0)
        return 0;
    SoundChannel& channel = state.channels[stream->channel];
    const int64_t now = nowNs();
    int64_t heard = heardFrames(channel, state.timing, now);
    // Offline, the caller's renderOffline is the device, however long a frame takes.
    if (!state.offline) {
        const bool gone = state.device != 0 && SDL_GetAudioDeviceStatus(state.device) == SDL_AUDIO_STOPPED;
        heard = watchedFrames(channel.watch, heard,
                              channel.callbackTimeNs.load(std::memory_order_relaxed), gone, now,
                              state.timing.mixRate);
    }
    return static_cast<int>((stream->startFrame + heard) * 1000 / state.timing.mixRate);
}

int deviceLostAtMs(SoundStream* stream)
{
    if (!isKnown(stream) || stream->channel < 0)
        return -1;
    const DeviceWatch& watch = state.channels[stream->channel].watch;
    if (!watch.deviceLost)
        return -1;
    return static_cast<int>((stream->startFrame + watch.lostAtFrames) * 1000 / state.timing.mixRate);
}

bool setChannelVolume(int channel, int volume)
{
    if (!isPlaying(channel))
        return false;
    state.channels[channel].volume.store(std::clamp(volume, 0, maxVolume),
                                         std::memory_order_relaxed);
    return true;
}

int channelVolume(int channel)
{
    if (!isPlaying(channel))
        return -1;
    return state.channels[channel].volume.load(std::memory_order_relaxed);
}

bool channelLevels(int channel, float* left, float* right)
{
    // Nothing is being heard while the clock runs on real time.
    if (!isPlaying(channel) || state.channels[channel].watch.onRealTime)
        return false;
    heardLevels(state.channels[channel], state.timing, nowNs(), left, right);
    return true;
}

void useClock(ClockNs now)
{
    layerClock.store(now != nullptr ? now : steadyNowNs, std::memory_order_relaxed);
}

SoundStats stats()
{
    SoundStats result;
    result.callbacks = state.callbacks.load(std::memory_order_relaxed);
    result.framesMixed = state.framesMixed.load(std::memory_order_relaxed);
    result.underruns = state.underruns.load(std::memory_order_relaxed);
    result.lowestFillFrames = state.lowestFill.load(std::memory_order_relaxed);
    return result;
}

}
