// Levels follow what is heard: high during a tone, exactly 0 in the silence after it, 0 on a
// silent side; and the level meter's clock is the music stream's.
#include "audio/audio_fixture.h"
#include "audio/level_meter.h"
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

std::vector<Reading> listen(float untilMs)
{
    std::vector<Reading> readings;
    Reading reading{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 5000 && reading.positionMs < untilMs; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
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

// Plays at full volume and checks each reading against the decode around the heard frame.
// The level may summarise up to `window` frames either side of it.
void checkLevels(const std::string& ogg, const std::vector<int16_t>& decoded, long toneFrames,
                 float toneAmplitude, float untilMs)
{
    useDriver("dummy");
    MusicStream::resetSlots();
    ASSERT_TRUE(MusicStream::init());
    ASSERT_TRUE(MusicStream::open(ogg.c_str()));
    MusicStream::play(false);
    MusicStream::setVolumePercent(100);
    const std::vector<Reading> readings = listen(untilMs);
    MusicStream::stop();
    MusicStream::closeAll();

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
            if (first >= 0 && last <= toneFrames && peak(decoded, side, 0, toneFrames) > 0.0f) {
                EXPECT_GE(levels[side], 0.9f * toneAmplitude)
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

TEST(Levels, HighDuringAToneThenZeroInTheSilenceAfterIt)
{
    TempDir dir;
    const double toneSeconds = 0.5;
    const std::string ogg = makeOgg(dir, "tone", rate, 2,
                                    tone(rate, 2, 441.0, toneSeconds, {0.8, 0.6}, 0.6));
    ASSERT_FALSE(ogg.empty());
    const std::vector<int16_t> decoded = decode(dir, ogg);
    const long toneFrames = static_cast<long>(toneSeconds * rate);
    // The decode itself is exact silence a little after the tone.
    ASSERT_EQ(peak(decoded, 0, toneFrames + rate / 20, toneFrames * 10), 0.0f);
    checkLevels(ogg, decoded, toneFrames, 0.6f, 1000.0f);
}

TEST(Levels, ToneOnTheLeftOnlyGivesARightLevelOfZero)
{
    TempDir dir;
    const double toneSeconds = 0.6;
    const std::string ogg = makeOgg(dir, "left", rate, 2,
                                    tone(rate, 2, 441.0, toneSeconds, {0.8, 0.0}, 0.3));
    ASSERT_FALSE(ogg.empty());
    const std::vector<int16_t> decoded = decode(dir, ogg);
    const long toneFrames = static_cast<long>(toneSeconds * rate);
    ASSERT_EQ(peak(decoded, 1, 0, toneFrames * 10), 0.0f);
    checkLevels(ogg, decoded, toneFrames, 0.8f, 800.0f);
}

TEST(Levels, MeterClockFollowsTheMusicStream)
{
    TempDir dir;
    const std::string ogg = makeOgg(dir, "tone", rate, 2, tone(rate, 2, 441.0, 1.0, {0.8, 0.8}));
    ASSERT_FALSE(ogg.empty());
    useDriver("dummy");
    MusicStream::resetSlots();
    ASSERT_TRUE(MusicStream::init());
    ASSERT_TRUE(MusicStream::open(ogg.c_str()));
    LevelMeter::init();
    MusicStream::play(false);
    MusicStream::setVolumePercent(75);

    float previous = 0.0f;
    for (int i = 0; i < 1000 && previous < 500.0f; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const double consumedBefore = static_cast<double>(SoundLayer::stats().framesMixed);
        LevelMeter::update();
        const double consumedAfter = static_cast<double>(SoundLayer::stats().framesMixed);
        const float position = LevelMeter::query(PositionMs);
        ASSERT_GE(position, previous);
        ASSERT_EQ(position, std::floor(position));
        ASSERT_LE(position * rate / 1000.0, consumedAfter);
        ASSERT_GE((position + 1.0) * rate / 1000.0, consumedBefore - 1024.0);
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
