// MusicStream: eight slots of channel numbers and stream handles over the sound layer.
// Only slot 0 is ever opened, played or queried; closeAll walks all eight.
#include "audio/music_stream.h"

#include "audio/sound_layer.h"

#include <cstddef>
#include <cstdint>

namespace {

// Only slot 0 is indexed directly; the other seven are touched only by the loops in resetSlots and
// closeAll.
constexpr int slotCount = 8;
// Passed as the frames per callback to each of the three starts of the sound layer, together with
// mixRate.
constexpr int bufferFrames = 1024;   // about 23 ms per callback
constexpr int startVolume = 16;      // of 255

// One instance for the whole namespace; every function below reads and writes these fields
// directly.
struct {
    int channels[slotCount] = {};    // −1: no channel
    SoundStream* streams[slotCount] = {};
    // renderUntil compares this with mixFrameAt so each frame is mixed once; startAt, play and a
    // seek while paused set it to where the music goes on.
    int64_t renderedFrames = 0;      // offline: the music's frames mixed up to now
    bool paused = false;
    // setPaused fills it from the stream's heard position, and a seek while paused moves it; query
    // reports it and resuming restarts from it.
    int pausedAtMs = 0;              // the position held while paused
    // play and playFrom set it back to startVolume, setVolumePercent changes it, and startAt
    // applies it to each new channel.
    int volume = startVolume;        // of slot 0's channel, 0..255, kept across pauses and seeks
} state;

// Plays slot 0 from positionMs at the kept volume; offline, rendering goes on from there.
void startAt(int positionMs)
{
    // The stream is stopped only when slot 0 holds a channel before it is played again from the
    // new frame.
    if (state.channels[0] >= 0)
        SoundLayer::stopStream(state.streams[0]);
    // mixFrameAt rounds the start up, so the position reads positionMs at once; e.g. 10 ms gives
    // (441000 + 999) / 1000 = 441.
    state.channels[0] = SoundLayer::playStreamFrom(state.streams[0], MusicStream::mixFrameAt(positionMs));
    // The layer gives −1 for no channel, so the volume is set only when a channel was found.
    if (state.channels[0] != -1)
        SoundLayer::setChannelVolume(state.channels[0], state.volume);
    // Offline rendering goes on from the same frame the stream started at, so renderUntil mixes
    // only what follows it.
    state.renderedFrames = MusicStream::mixFrameAt(positionMs);
}

}

namespace MusicStream {

// Only the numbers and handles are cleared; nothing is stopped or closed in the layer.
void resetSlots()
{
    for (int i = 0; i < slotCount; ++i) {
        state.channels[i] = 0;
        state.streams[i] = nullptr;
    }
}

bool init(std::string* why)
{
    // The version is checked before the layer is started; the reason is written only when the
    // caller passed why.
    if (!SoundLayer::versionAccepted(SoundLayer::version())) {
        if (why != nullptr)
            *why = "SDL is older than 2.0.7";
        return false;
    }
    return SoundLayer::init(mixRate, bufferFrames, why);
}

bool initSilent()
{
    if (!SoundLayer::versionAccepted(SoundLayer::version()))
        return false;
    return SoundLayer::initSilent(mixRate, bufferFrames);
}

bool initOffline()
{
    // The offline count is zeroed before the version check, so it is reset even when the start
    // fails.
    state.renderedFrames = 0;
    if (!SoundLayer::versionAccepted(SoundLayer::version()))
        return false;
    return SoundLayer::initOffline(mixRate, bufferFrames);
}

void renderUntil(int positionMs, std::vector<int16_t>* pcm)
{
    // e.g. renderedFrames 441 and positionMs 20 give target (882000 + 999) / 1000 = 882, so 441
    // frames are mixed.
    const int64_t target = mixFrameAt(positionMs);
    const int64_t frames = target - state.renderedFrames;
    // A target that is not ahead mixes nothing, so a repeated or earlier position leaves the count
    // and pcm as they were.
    if (frames <= 0)
        return;
    std::vector<int16_t> scratch;
    // Without a sink the frames are still mixed, into a local buffer dropped on return, so the
    // offline position still advances.
    std::vector<int16_t>& out = pcm ? *pcm : scratch;
    const size_t start = out.size();
    // Two samples per frame for interleaved stereo.
    out.resize(start + static_cast<size_t>(frames) * 2);
    if (!SoundLayer::renderOffline(out.data() + start, static_cast<uint32_t>(frames))) {
        // On failure pcm goes back to its old length and renderedFrames is kept, so the next call
        // asks for the same span again.
        out.resize(start);
        return;
    }
    state.renderedFrames = target;
}

bool open(const char* path, std::string* why)
{
    // A freshly opened stream has no channel until play, and any earlier pause is dropped.
    state.channels[0] = -1;
    state.paused = false;
    state.streams[0] = SoundLayer::openStream(path, why);
    return state.streams[0] != nullptr;
}

void play(bool loop)
{
    SoundLayer::setStreamLoop(state.streams[0], loop);
    state.paused = false;
    // Every play starts at startVolume, whatever setVolumePercent stored before.
    state.volume = startVolume;
    state.channels[0] = SoundLayer::playStream(state.streams[0]);
    if (state.channels[0] != -1)
        SoundLayer::setChannelVolume(state.channels[0], startVolume);
    // Offline rendering starts from the music's first frame.
    state.renderedFrames = 0;
}

void playFrom(int positionMs)
{
    SoundLayer::setStreamLoop(state.streams[0], false);
    state.paused = false;
    state.volume = startVolume;
    // A negative position starts at 0.
    startAt(positionMs < 0 ? 0 : positionMs);
}

void seek(int positionMs)
{
    positionMs = positionMs < 0 ? 0 : positionMs;
    // While paused only the held position moves; the stream stays stopped and resuming starts from
    // it.
    if (state.paused) {
        state.pausedAtMs = positionMs;
        if (state.streams[0] != nullptr)
            state.renderedFrames = MusicStream::mixFrameAt(positionMs);
        return;
    }
    // Playing, slot 0 is restarted only when it has both a stream and a channel; otherwise the
    // call changes nothing.
    if (state.streams[0] != nullptr && state.channels[0] >= 0)
        startAt(positionMs);
}

void setPaused(bool paused)
{
    // Asking for the current state, or having no stream, changes nothing.
    if (paused == state.paused || state.streams[0] == nullptr)
        return;
    if (paused) {
        // Pausing needs a playing channel; without one the paused flag stays false.
        if (state.channels[0] < 0)
            return;
        // The heard position is taken before the stream stops, then the channel is marked free.
        state.pausedAtMs = SoundLayer::streamPositionMs(state.streams[0]);
        SoundLayer::stopStream(state.streams[0]);
        state.channels[0] = -1;
        state.paused = true;
        return;
    }
    state.paused = false;
    // Resuming goes through startAt, so the stream gets a new channel at the kept volume.
    startAt(state.pausedAtMs);
}

bool isPaused()
{
    return state.paused;
}

int setVolumePercent(int percent)
{
    static_assert(fullChannelVolume == SoundLayer::maxVolume, "the channel volume's scale is the layer's");
    // The volume is stored before it is applied, so the next startAt uses it whatever the layer
    // answers; e.g. 75 percent stores 192.
    state.volume = channelVolumeOfPercent(percent);
    return SoundLayer::setChannelVolume(state.channels[0], state.volume) ? 1 : 0;
}

void query(float* positionMs, float* left, float* right)
{
    // While paused the answer comes from the held position without asking the layer.
    if (state.paused) {
        *positionMs = static_cast<float>(state.pausedAtMs);
        *left = 0.0f;
        *right = 0.0f;
        return;
    }
    *positionMs = static_cast<float>(SoundLayer::streamPositionMs(state.streams[0]));
    // Both levels read 0 when the layer gives none for the channel.
    if (!SoundLayer::channelLevels(state.channels[0], left, right)) {
        *left = 0.0f;
        *right = 0.0f;
    }
}

int deviceLostAtMs()
{
    return SoundLayer::deviceLostAtMs(state.streams[0]);
}

int stop()
{
    // The layer's result is taken before slot 0 is cleared; the stream stays open until closeAll.
    const bool stopped = SoundLayer::stopStream(state.streams[0]);
    state.streams[0] = nullptr;
    state.channels[0] = -1;
    state.paused = false;
    return stopped ? 1 : 0;
}

void closeAll()
{
    for (int i = 0; i < slotCount; ++i) {
        // Empty slots are skipped and closed ones cleared, so a second call only closes the layer
        // again.
        if (state.streams[i] == nullptr)
            continue;
        SoundLayer::closeStream(state.streams[i]);
        state.streams[i] = nullptr;
        state.channels[i] = 0;
    }
    // The layer is closed after every stream it holds.
    SoundLayer::close();
}

}
