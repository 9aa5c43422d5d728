// audio_soak: plays an Ogg file through MusicStream for a while, sampling the clock the way
// the frame loop does, and reports the sound layer's counters: callbacks, frames mixed,
// underruns and the lowest ring fill seen. Run it beside a CPU hog to see the decoder keep up.
// Usage: SDL_AUDIODRIVER=dummy audio_soak <file.ogg> [seconds]
#include "audio/level_meter.h"
#include "audio/music_clocks.h"
#include "audio/music_stream.h"
#include "audio/sound_layer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: audio_soak <file.ogg> [seconds]\n");
        return 2;
    }
    const double seconds = argc > 2 ? std::atof(argv[2]) : 96.1;
    MusicStream::resetSlots();
    if (!MusicStream::init() || !MusicStream::open(argv[1])) {
        std::fprintf(stderr, "audio_soak: cannot start the sound layer or open %s\n", argv[1]);
        MusicStream::closeAll();
        return 1;
    }
    LevelMeter::init();
    DeviceClock clock;
    const auto start = std::chrono::steady_clock::now();
    MusicStream::play(false);
    MusicStream::setVolumePercent(75);

    long updates = 0, backwards = 0;
    float previous = 0.0f, largestStep = 0.0f;
    while (previous < seconds * 1000.0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        LevelMeter::update(clock);
        const float position = LevelMeter::query(PositionMs);
        if (position < previous)
            ++backwards;
        if (position - previous > largestStep)
            largestStep = position - previous;
        previous = position;
        ++updates;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const SoundStats stats = SoundLayer::stats();
    MusicStream::stop();
    LevelMeter::release();
    MusicStream::closeAll();

    const double mixedSeconds = static_cast<double>(stats.framesMixed) / 44100.0;
    std::printf("wall %.3f s, position %.0f ms, frames mixed %llu (%.3f s, device/wall %.4f)\n",
                wall, previous, static_cast<unsigned long long>(stats.framesMixed), mixedSeconds,
                mixedSeconds / wall);
    std::printf("callbacks %llu, underruns %llu, lowest ring fill %u frames (%.1f ms)\n",
                static_cast<unsigned long long>(stats.callbacks),
                static_cast<unsigned long long>(stats.underruns), stats.lowestFillFrames,
                stats.lowestFillFrames / 44.1);
    std::printf("clock updates %ld, backwards %ld, largest step %.0f ms\n", updates, backwards,
                largestStep);
    return stats.underruns == 0 && backwards == 0 ? 0 : 1;
}
