// The clock when no device drives it: a device that stops calling back mid-play (held through
// SoundLayer::holdCallbacks, as a vanished device would be) hands over to real time from the
// last heard position; --no-sound's silent layer runs on real time from the start.
#include "audio/audio_fixture.h"
#include "audio/music_stream.h"
#include "audio/sound_layer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace AudioFixture;

float positionMs()
{
    float position = 0.0f, left = 0.0f, right = 0.0f;
    MusicStream::query(&position, &left, &right);
    return position;
}

float levelsSum()
{
    float position = 0.0f, left = 0.0f, right = 0.0f;
    MusicStream::query(&position, &left, &right);
    return left + right;
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Waits up to `limitMs` for the position to pass `ms`.
bool reaches(float ms, int limitMs)
{
    for (int waited = 0; waited < limitMs; waited += 10) {
        if (positionMs() > ms)
            return true;
        sleepMs(10);
    }
    return false;
}

}

TEST(LostDevice, ClockGoesOnInRealTimeFromTheLastHeardPosition)
{
    TempDir dir;
    const std::string music = makeOgg(dir, "music", rate, 2, tone(rate, 2, 440.0, 5.0, {0.5, 0.5}));
    ASSERT_FALSE(music.empty());
    useDriver("dummy");
    MusicStream::resetSlots();
    ASSERT_TRUE(MusicStream::init());
    ASSERT_TRUE(MusicStream::open(music.c_str()));
    MusicStream::play(false);
    ASSERT_TRUE(reaches(300.0f, 5000)) << "the dummy device never played";
    EXPECT_EQ(MusicStream::deviceLostAtMs(), -1);
    EXPECT_GT(levelsSum(), 0.0f) << "a playing tone has levels";

    SoundLayer::holdCallbacks(true);
    const float heldAt = positionMs();
    sleepMs(700);   // past the 0.5 s without a callback
    const float atLoss = positionMs();
    const int lostAt = MusicStream::deviceLostAtMs();
    ASSERT_GE(lostAt, 0) << "no callback for 0.7 s went unnoticed";
    // The last heard position: at most one buffer (about 23 ms) past what was heard at the hold.
    EXPECT_GE(lostAt, static_cast<int>(heldAt));
    EXPECT_LE(lostAt, static_cast<int>(heldAt) + 30);
    EXPECT_GE(atLoss, static_cast<float>(lostAt));
    EXPECT_TRUE(reaches(atLoss + 200.0f, 5000)) << "the clock stopped with the device";
    EXPECT_EQ(levelsSum(), 0.0f) << "nothing is heard any more";

    // A device that comes back does not take the clock back.
    SoundLayer::holdCallbacks(false);
    sleepMs(100);
    EXPECT_EQ(MusicStream::deviceLostAtMs(), lostAt);
    EXPECT_EQ(levelsSum(), 0.0f);
    MusicStream::stop();
    MusicStream::closeAll();
}

TEST(LostDevice, SilentLayerPlaysOnRealTimeWithNoDevice)
{
    TempDir dir;
    const std::string music = makeOgg(dir, "music", rate, 2, tone(rate, 2, 440.0, 1.0, {0.5, 0.5}));
    ASSERT_FALSE(music.empty());
    useDriver("pellum-no-such-driver");   // proves no device is opened
    MusicStream::resetSlots();
    ASSERT_TRUE(MusicStream::initSilent());
    ASSERT_TRUE(MusicStream::open(music.c_str()));
    EXPECT_EQ(positionMs(), 0.0f);
    MusicStream::play(false);
    const float start = positionMs();
    EXPECT_LT(start, 100.0f);
    EXPECT_TRUE(reaches(start + 200.0f, 5000));
    // The clock runs past the music's end as the show's would.
    EXPECT_TRUE(reaches(1200.0f, 5000));
    EXPECT_EQ(levelsSum(), 0.0f);
    EXPECT_EQ(MusicStream::deviceLostAtMs(), -1) << "no device was lost: there was none";
    MusicStream::stop();
    MusicStream::closeAll();
    useDriver("dummy");
}
