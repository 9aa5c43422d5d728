// Helpers for the audio tests: fixture files made on the spot (WAV written here, encoded with
// oggenc), an independent decode with oggdec, and the choice of SDL's headless drivers.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace AudioFixture {

constexpr int rate = 44100;   // Hz

// A private folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return root + "/" + name; }

private:
    std::string root;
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

// Waits, polling each millisecond for up to ten seconds of the device's real pace, until `done`
// holds; false when it never did.
template <typename Condition>
bool waitFor(Condition done)
{
    for (int i = 0; i < 10000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

}
