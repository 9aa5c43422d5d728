// SoundLayer's device: SDL's audio output opened for the mixer, quietly, with an estimate of
// how far behind the callback the listener hears; and the SDL runtime's version.
#include "audio/sound_layer_state.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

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

}

namespace SoundLayerInternal {

bool openDevice(int mixRate, int* bufferFrames, int* latencyFrames, std::string* why)
{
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
    wanted.samples = static_cast<Uint16>(*bufferFrames);
    wanted.callback = mixCallback;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants behind the callback.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        if (why != nullptr)
            *why = SDL_GetError();
        return false;
    }
    state.device = device;
    state.devicePaused = true;
    *bufferFrames = obtained.samples;
    *latencyFrames = estimateLatencyFrames(SDL_GetCurrentAudioDriver(), obtained.samples);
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

}
