// The clock when the device stops calling back (held through SoundLayer::holdCallbacks, as a
// stalled device would be): real time from the last heard position after half a second, then,
// once callbacks resume, held until the music catches up and on the device again. --no-sound's
// silent layer runs on real time from the start. A hand-stepped clock stands for real time, so
// every silence lasts exactly as long as the test says.
#include "audio/audio_fixture.h"
#include "audio/music_stream.h"
#include "audio/sound_layer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

namespace {

using namespace AudioFixture;

std::atomic<int64_t> steppedNs{1000000000000};   // any start but 0 (0 means "no callback yet")

int64_t steppedNow()
{
    return steppedNs.load();
}

// The sound layer reads the stepped clock while this lives.
class SteppedClock {
public:
    SteppedClock() { SoundLayer::useClock(steppedNow); }
    ~SteppedClock() { SoundLayer::useClock(nullptr); }
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;
    void advanceMs(int64_t ms) { steppedNs += ms * 1000000; }
};

struct Reading {
    float positionMs, left, right;
};

Reading query()
{
    Reading reading{0.0f, 0.0f, 0.0f};
    MusicStream::query(&reading.positionMs, &reading.left, &reading.right);
    return reading;
}

}

TEST(RealTimeLostDevice, StalledDeviceHandsTheClockToRealTimeAndTakesItBackWithoutAJumpBack)
{
    TempDir dir;
    const std::string music = makeOgg(dir, "music", rate, 2, tone(rate, 2, 440.0, 6.0, {0.5, 0.5}));
    ASSERT_FALSE(music.empty());
    SteppedClock clock;
    useDriver("dummy");
    MusicStream::resetSlots();
    ASSERT_TRUE(MusicStream::init());
    ASSERT_TRUE(MusicStream::open(music.c_str()));
    MusicStream::play(false);
    ASSERT_TRUE(waitFor([] { return query().positionMs > 300.0f; })) << "the dummy device never played";
    EXPECT_EQ(MusicStream::deviceLostAtMs(), -1);
    EXPECT_GT(query().left, 0.0f) << "a playing tone has levels";

    SoundLayer::holdCallbacks(true);
    // Within one buffer's time the device is still heard playing what it was given last.
    clock.advanceMs(100);
    const float heldAt = query().positionMs;
    clock.advanceMs(400);
    EXPECT_EQ(query().positionMs, heldAt) << "half a second without a callback is not yet a stall";
    EXPECT_GT(query().left, 0.0f);
    clock.advanceMs(1);
    const Reading stalled = query();
    EXPECT_EQ(stalled.positionMs, heldAt) << "real time takes over from the last heard position";
    EXPECT_EQ(stalled.left + stalled.right, 0.0f) << "nothing is heard while the device stalls";
    clock.advanceMs(2000);
    const float ahead = query().positionMs;
    EXPECT_EQ(ahead, heldAt + 2000.0f) << "the clock goes on in real time";
    EXPECT_EQ(MusicStream::deviceLostAtMs(), -1) << "a stalled device is not a lost one";

    // Callbacks resume: the music is about two seconds behind the picture, which waits for it.
    const uint64_t before = SoundLayer::stats().callbacks;
    SoundLayer::holdCallbacks(false);
    ASSERT_TRUE(waitFor([before] { return SoundLayer::stats().callbacks >= before + 2; }));
    const Reading resumed = query();
    EXPECT_EQ(resumed.positionMs, ahead) << "no jump back, and no running ahead of the music";
    EXPECT_GT(resumed.left, 0.0f) << "the levels are the music's again";
    EXPECT_EQ(MusicStream::deviceLostAtMs(), -1);
    // Caught up, the clock is the device's again.
    ASSERT_TRUE(waitFor([ahead] { return query().positionMs > ahead + 100.0f; }))
        << "the clock did not go back to the music";
    // Read with the callbacks held, so that no callback is half done (its frames counted, its
    // clock not yet published) between the two readings.
    SoundLayer::holdCallbacks(true);
    const uint64_t handed = SoundLayer::stats().framesMixed;
    const float following = query().positionMs;
    SoundLayer::holdCallbacks(false);
    EXPECT_LE(following * rate / 1000.0f, static_cast<float>(handed));
    EXPECT_GE((following + 1.0f) * rate / 1000.0f, static_cast<float>(handed) - 1024.0f);
    MusicStream::stop();
    MusicStream::closeAll();
}

TEST(LostDevice, SilentLayerPlaysOnRealTimeWithNoDevice)
{
    TempDir dir;
    const std::string music = makeOgg(dir, "music", rate, 2, tone(rate, 2, 440.0, 1.0, {0.5, 0.5}));
    ASSERT_FALSE(music.empty());
    SteppedClock clock;
    useDriver("pellum-no-such-driver");   // proves no device is opened
    MusicStream::resetSlots();
    ASSERT_TRUE(MusicStream::initSilent());
    ASSERT_TRUE(MusicStream::open(music.c_str()));
    EXPECT_EQ(query().positionMs, 0.0f);
    MusicStream::play(false);
    EXPECT_EQ(query().positionMs, 0.0f);
    clock.advanceMs(200);
    EXPECT_EQ(query().positionMs, 200.0f);
    // The clock runs past the music's end as the show's would.
    clock.advanceMs(1000);
    const Reading past = query();
    EXPECT_EQ(past.positionMs, 1200.0f);
    EXPECT_EQ(past.left + past.right, 0.0f);
    EXPECT_EQ(MusicStream::deviceLostAtMs(), -1) << "no device was lost: there was none";
    MusicStream::stop();
    MusicStream::closeAll();
    useDriver("dummy");
}
