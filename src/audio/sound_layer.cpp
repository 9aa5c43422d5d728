// SoundLayer: the caller's side of the small sound library under MusicStream: starting and
// closing it, the streams and channels, and what tests hold or replace. The device is opened in
// sound_device.cpp; the layer's own threads are in sound_mixer.cpp and sound_decoder_thread.cpp;
// what they share is in sound_layer_state.h.
#include "audio/sound_layer.h"

#include "audio/sound_layer_state.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <system_error>

namespace {

// Read by the callback as well; tests replace it to make silences of an exact length.
std::atomic<SoundLayer::ClockNs> layerClock{steadyNowNs};

}

namespace SoundLayerInternal {

// The one LayerState behind every SoundLayer call; the decoder thread and SDL's audio thread reach
// the same object through nowNs, mixPiece, refill and decoderLoop.
LayerState state;

int64_t nowNs()
{
    // The function pointer is loaded once per call, so one reading uses one clock even if a test
    // swaps clocks with useClock meanwhile.
    return layerClock.load(std::memory_order_relaxed)();
}

}

namespace {

using namespace SoundLayerInternal;

// A linear search over the owned streams, so callers read a stream's fields only for pointers the
// layer still holds; null, closed or never-opened pointers give false.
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
    // The range check comes before indexing, so any channel number outside 0..channelCount-1 gives
    // false rather than reaching past the array.
    return state.started && channel >= 0 && channel < SoundLayer::channelCount
           && state.channels[channel].stream != nullptr;
}

// Sets up the channels and, with a device, the decoder thread.
bool start(int mixRate, int bufferFrames, int latencyFrames)
{
    // mixBuffer holds bufferFrames interleaved stereo frames, e.g. 1024 frames as 2048 floats;
    // mixCallback halves its size to get the largest piece it may mix at once.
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
    // lowestFill starts at the ring's full size so that the first mix reporting fewer ready frames
    // replaces it.
    state.lowestFill.store(ringFrames);
    state.started = true;
    if (state.offline || state.silent)
        return true;   // renderOffline decodes what it mixes; silence needs no decoding
    state.running = true;
    // std::thread throws system_error when no thread can be started; close then undoes the device,
    // rings and flags set above.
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

using namespace SoundLayerInternal;

bool init(int mixRate, int bufferFrames, std::string* why)
{
    // Closing first lets init be called again on a started layer, leaving no earlier device,
    // thread or streams behind.
    close();
    // 65535 is the bound because openDevice narrows bufferFrames into SDL's Uint16 samples field.
    if (mixRate <= 0 || bufferFrames <= 0 || bufferFrames > 65535) {
        if (why != nullptr)
            *why = "unusable mix rate or buffer size";
        return false;
    }
    int latencyFrames = 0;
    // openDevice may change bufferFrames to the size SDL obtained; on failure, close stops the
    // audio subsystem it may already have started.
    if (!openDevice(mixRate, &bufferFrames, &latencyFrames, why)) {
        close();
        return false;
    }
    return start(mixRate, bufferFrames, latencyFrames);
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
    // With silent set, playStreamFrom leaves each channel's decoding off and starts its watch on
    // real time.
    state.silent = true;
    return start(mixRate, bufferFrames, 0);
}

bool renderOffline(int16_t* out, uint32_t frames)
{
    if (!state.started || !state.offline)
        return false;
    // Pieces are no larger than mixBuffer holds; e.g. 2500 frames with 1024-frame buffers mix as
    // 1024, 1024 and 452.
    const uint32_t pieceLimit = static_cast<uint32_t>(state.timing.bufferFrames);
    while (frames > 0) {
        const uint32_t piece = std::min(frames, pieceLimit);
        {
            // Under the same mutex as the decoder thread, each decoding channel's ring is topped
            // up to its free space before every piece.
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
    // Releases a hold taken with holdCallbacks(true) before the device is closed.
    holdCallbacks(false);
    // Closing the device waits for SDL's audio thread, so the callback is over after this.
    if (state.device != 0)
        SDL_CloseAudioDevice(state.device);
    state.device = 0;
    // running is cleared under the mutex, so the decoder thread cannot miss it between its check
    // and its wait; then it is woken and joined.
    if (state.decoder.joinable()) {
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            state.running = false;
        }
        state.wake.notify_all();
        state.decoder.join();
    }
    // The rings are destroyed only after the callback and the decoder thread have both stopped.
    for (SoundChannel& channel : state.channels) {
        channel.active.store(false);
        channel.stream = nullptr;
        channel.decoding = false;
        channel.ring.destroy();
    }
    // Every SoundStream pointer handed out by openStream is invalid from here on.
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
    // Does nothing with no device (offline, silent) or when already in the asked-for state, so
    // each lock is paired with exactly one unlock.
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
    // Held in a unique_ptr, the stream is freed on return if its decoder fails to open; the
    // pointer returned later stays valid while the vector grows.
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
    // Scans for the lowest channel with no stream, so a stopped channel is reused first.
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
        // Rewinds only when starting at 0 or when the decoder is already past the start; e.g.
        // delivered 1000, start 5000 skips 4000 more, but delivered 6000 rewinds and skips 5000.
        if ((start == 0 || stream->decoder.delivered() > start) && !stream->decoder.rewind())
            return -1;
        stream->decoder.skip(start - stream->decoder.delivered());
        stream->startFrame = start;
        resetChannel(channel, maxVolume);
        if (!state.silent)
            channel.decoding = true;
        channel.stream = stream;
        stream->channel = index;
        // Decoded on this thread under the lock, so the first callback after activation already
        // finds frames.
        refill(channel, prefillFrames);
    }
    // The release store publishes the ring, stream and watch set above to the callback's acquire
    // load in mixPiece.
    channel.watch = startWatch(nowNs(), !state.silent);
    channel.active.store(true, std::memory_order_release);
    // Only the first play unpauses the device; it is never paused again until close.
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
        // Cleared under the mutex so the decoder thread stops refilling this channel before the
        // stream is reused or closed.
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
        // A device SDL reports as stopped is treated as removed; watchedFrames then keeps the
        // position on real time.
        const bool gone = state.device != 0 && SDL_GetAudioDeviceStatus(state.device) == SDL_AUDIO_STOPPED;
        heard = watchedFrames(channel.watch, heard,
                              channel.callbackTimeNs.load(std::memory_order_relaxed), gone, now,
                              state.timing.mixRate);
    }
    // Frames become whole milliseconds; e.g. startFrame 44100 plus 22050 heard at 44100 Hz gives
    // 66150 * 1000 / 44100 = 1500.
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
    // Values clamp into 0..255, so 300 stores 255 and −5 stores 0; the mixer reads the atomic on
    // its next callback.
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
    // Null maps back to steadyNowNs so that the callback never calls through a null pointer.
    layerClock.store(now != nullptr ? now : steadyNowNs, std::memory_order_relaxed);
}

SoundStats stats()
{
    SoundStats result;
    // Each counter is loaded separately, so the four values may come from different callbacks.
    result.callbacks = state.callbacks.load(std::memory_order_relaxed);
    result.framesMixed = state.framesMixed.load(std::memory_order_relaxed);
    result.underruns = state.underruns.load(std::memory_order_relaxed);
    result.lowestFillFrames = state.lowestFill.load(std::memory_order_relaxed);
    return result;
}

}
