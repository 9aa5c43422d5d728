// Helpers for the audio tests: fixture files made on the spot (WAV written here, encoded with
// oggenc), an independent decode with oggdec, and the choice of SDL's headless drivers.
#pragma once

#include "scratch_folder.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace AudioFixture {

constexpr int rate = 44100;   // Hz

// A private folder under TMPDIR, removed with everything in it. Where the folder could not be
// made, every file path is empty, so nothing is written elsewhere and the test fails.
class TempDir {
public:
    TempDir() : folder("pellum-audio") {}
    std::string file(const std::string& name) const
    {
        return folder.path.empty() ? std::string() : folder.path + "/" + name;
    }

private:
    ScratchFolder folder;
};

// Interleaved samples: a cosine of the given amplitudes (of full scale) for `seconds`, then
// `silenceSeconds` of zeros.
std::vector<int16_t> tone(int sampleRate, int channels, double hz, double seconds,
                          const std::vector<double>& amplitudes, double silenceSeconds = 0.0);
// Writes the samples as a WAV and encodes it; returns the Ogg path, empty on failure.
std::string makeOgg(const TempDir& dir, const std::string& name, int sampleRate, int channels,
                    const std::vector<int16_t>& samples);
// oggdec's 16-bit decode of the file, interleaved.
std::vector<int16_t> decode(const TempDir& dir, const std::string& ogg);
std::vector<int16_t> readPcm(const std::string& path);

// SDL_AUDIODRIVER, and for "disk" the file that receives what is played.
void useDriver(const char* driver, const std::string& captureFile = "");
// Open file descriptors of this process.
int openFileCount();

// How long a device may take to get where a test waits for: tens of times what it needs on a
// quiet machine, so that only a device that never gets there fails.
constexpr std::chrono::seconds deviceDeadline{30};

// Waits, polling each millisecond, until `done` holds; false when it still did not at the deadline.
template <typename Condition>
bool waitFor(Condition done)
{
    const auto deadline = std::chrono::steady_clock::now() + deviceDeadline;
    for (;;) {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}
