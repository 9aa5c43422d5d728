// Levels follow what is heard: high during a tone, exactly 0 in the silence after it, 0 on a
// silent side (rendered offline, so the heard frame is exact whatever the machine's load);
// and, in real time, the level meter's clock is the music stream's on a playing device.
#include "audio/audio_fixture.h"
#include "audio/level_meter.h"
#include "audio/music_clocks.h"
#include "audio/music_stream.h"
#include "audio/sound_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

using namespace AudioFixture;

struct Reading {
    float positionMs, left, right;
};

// Renders the music offline one level block (256 frames, about 6 ms) at a time up to untilMs,
// reading the position and levels after each: what a frame loop would read, at a pace no
// scheduler can disturb.
std::vector<Reading> listen(int untilMs)
{
    std::vector<Reading> readings;
    std::vector<int16_t> out(2 * 256);
    Reading reading{0.0f, 0.0f, 0.0f};
    while (reading.positionMs < static_cast<float>(untilMs)) {
        if (!SoundLayer::renderOffline(out.data(), 256))
            break;
        MusicStream::query(&reading.positionMs, &reading.left, &reading.right);
        readings.push_back(reading);
    }
    return readings;
}

// Largest magnitude of one side of the decode over [first, last), as a fraction of full scale.
float peak(const std::vector<int16_t>& decoded, int side, long first, long last)
{
    const long frames = static_cast<long>(decoded.size() / 2);
    int largest = 0;
    for (long f = std::max(first, 0L); f < std::min(last, frames); ++f)
        largest = std::max(largest, std::abs(static_cast<int>(decoded[2 * f + side])));
    return static_cast<float>(largest) / 32768.0f;
}

TEST(Levels, FollowWhatIsHeardSideBySide)
{
    struct Case {
        const char* name;
        double toneSeconds, silenceSeconds;
        std::vector<double> amplitudes;   // of full scale, left and right
        int silentSide;                   // a side the decode holds no sound on, or −1
        float toneLevel;                  // the least level a loud side shows during the tone
        int untilMs;
    };
    const Case cases[] = {
        {"high during a tone, then zero in the silence after it", 0.5, 0.6, {0.8, 0.6}, -1, 0.6f, 1000},
        {"a tone on the left only gives a right level of zero", 0.6, 0.3, {0.8, 0.0}, 1, 0.8f, 1100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string ogg = makeOgg(dir, "tone", rate, 2,
                                        tone(rate, 2, 441.0, c.toneSeconds, c.amplitudes, c.silenceSeconds));
        ASSERT_FALSE(ogg.empty());
        const std::vector<int16_t> decoded = decode(dir, ogg);
        const long toneFrames = static_cast<long>(c.toneSeconds * rate);
        // The decode itself is exact silence a little after the tone, and on a silent side.
        ASSERT_EQ(peak(decoded, 0, toneFrames + rate / 20, toneFrames * 10), 0.0f);
        if (c.silentSide >= 0) {
            ASSERT_EQ(peak(decoded, c.silentSide, 0, toneFrames * 10), 0.0f);
        }

        MusicStream::resetSlots();
        ASSERT_TRUE(MusicStream::initOffline());
        ASSERT_TRUE(MusicStream::open(ogg.c_str()));
        MusicStream::play(false);
        MusicStream::setVolumePercent(100);
        const std::vector<Reading> readings = listen(c.untilMs);
        MusicStream::stop();
        MusicStream::closeAll();

        // The level may summarise up to `window` frames either side of the heard frame.
        const long window = 512;
        const float tolerance = 2.0f / 32768.0f;
        int loud = 0, silent = 0;
        for (const Reading& reading : readings) {
            const long heard = static_cast<long>(reading.positionMs * rate / 1000.0f);
            const long first = heard - window, last = heard + rate / 1000 + 1 + window;
            const float levels[2] = {reading.left, reading.right};
            for (int side = 0; side < 2; ++side) {
                EXPECT_LE(levels[side], peak(decoded, side, first, last) + tolerance)
                    << "at " << reading.positionMs << " ms, side " << side;
                if (first >= 0 && last <= toneFrames && side != c.silentSide) {
                    EXPECT_GE(levels[side], 0.9f * c.toneLevel)
                        << "at " << reading.positionMs << " ms, side " << side;
                }
            }
            if (last <= toneFrames)
                ++loud;
            if (first > toneFrames + rate / 10 && reading.left == 0.0f && reading.right == 0.0f)
                ++silent;
        }
        EXPECT_GT(loud, 50);
        EXPECT_GT(silent, 50);
    }
}

TEST(RealTimeLevels, MeterClockFollowsTheMusicStream)
{
    TempDir dir;
    const std::string ogg = makeOgg(dir, "tone", rate, 2, tone(rate, 2, 441.0, 1.0, {0.8, 0.8}));
    ASSERT_FALSE(ogg.empty());
    useDriver("dummy");
    MusicStream::resetSlots();
    ASSERT_TRUE(MusicStream::init());
    ASSERT_TRUE(MusicStream::open(ogg.c_str()));
    LevelMeter::init();
    DeviceClock clock;
    MusicStream::play(false);
    MusicStream::setVolumePercent(75);

    float previous = 0.0f;
    const auto deadline = std::chrono::steady_clock::now() + deviceDeadline;
    while (previous < 500.0f && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Held, no callback is half done (its frames counted, its clock not yet published)
        // while the count and the position are read.
        SoundLayer::holdCallbacks(true);
        const double consumed = static_cast<double>(SoundLayer::stats().framesMixed);
        LevelMeter::update(clock);
        SoundLayer::holdCallbacks(false);
        const float position = LevelMeter::query(PositionMs);
        ASSERT_GE(position, previous);
        ASSERT_EQ(position, std::floor(position));
        ASSERT_LE(position * rate / 1000.0, consumed);
        ASSERT_GE((position + 1.0) * rate / 1000.0, consumed - 1024.0);
        previous = position;
    }
    EXPECT_GE(previous, 500.0f);
    // Hundreds of updates on a tone at 192/255: the running averages have risen.
    EXPECT_GT(LevelMeter::query(LeftLevel), 0.1f);
    EXPECT_GT(LevelMeter::query(RightLevel), 0.1f);
    LevelMeter::release();
    MusicStream::stop();
    MusicStream::closeAll();
}

}
