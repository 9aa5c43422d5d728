// The level meter, compiled alone with a scripted clock in place of a real one.
#include "audio/level_meter.h"
#include "audio/show_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One answer from the fake stream: a position and a level per channel.
struct MusicSample {
    float positionMs;
    float left;
    float right;
};

// What the fake stream answers, one entry per query, repeating the last one.
std::vector<MusicSample> script;
// Counts the queries made, which also indexes the script.
size_t queries = 0;

MusicSample nextSample()
{
    // Once queries passes the end, the last entry keeps being answered, so with a one-entry script
    // every query returns entry 0. The script must never be empty.
    const MusicSample sample = script[queries < script.size() ? queries : script.size() - 1];
    ++queries;
    return sample;
}

// Answers each query from the script; nothing else is asked of it.
class ScriptedClock final : public ShowClock {
public:
    void playFrom(int) override {}
    void seek(int) override {}
    void setPaused(bool) override {}
    bool isPaused() const override { return false; }
    void stepTo(int64_t) override {}
    void keepMoving() override {}
    void query(float* positionMs, float* left, float* right) override
    {
        const MusicSample sample = nextSample();
        *positionMs = sample.positionMs;
        *left = sample.left;
        *right = sample.right;
    }
    int deviceLostAtMs() const override { return -1; }
    void stop() override {}
};

// One clock is shared by every test. It holds no state, since all it answers comes from script and
// queries.
ScriptedClock clock;

class LevelMeterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both are reset before init, so any query that init makes reads a silent sample at 0 ms.
        script = {{0.0f, 0.0f, 0.0f}};
        queries = 0;
        LevelMeter::init();
    }
    void TearDown() override { LevelMeter::release(); }

    // Replaces the script with one sample and restarts the count, so afterwards queries holds
    // exactly what this one update asked.
    void updateWith(const MusicSample& sample)
    {
        script = {sample};
        queries = 0;
        LevelMeter::update(clock);
    }
};

}

TEST_F(LevelMeterTest, OneUpdateAveragesOverTheWholeRing)
{
    // One update fills one slot of the 256-entry ring while the rest stay 0, so left reads 0.5 /
    // 256. The mean is the average of left and right.
    updateWith({1234.0f, 0.5f, 0.25f});
    EXPECT_EQ(LevelMeter::query(PositionMs), 1234.0f);
    EXPECT_EQ(LevelMeter::query(LeftLevel), 0.5f / 256.0f);
    EXPECT_EQ(LevelMeter::query(RightLevel), 0.25f / 256.0f);
    EXPECT_EQ(LevelMeter::query(MeanLevel), (0.25f / 256.0f + 0.5f / 256.0f) * 0.5f);
    EXPECT_EQ(queries, 1u);   // the stream is sampled once per update
}

TEST_F(LevelMeterTest, TheRingForgetsAnEntryAfter256Updates)
{
    // This entry is still in the ring after 255 more updates, 256 in all.
    updateWith({0.0f, 1.0f, 0.5f});
    for (int i = 1; i < 256; ++i)
        updateWith({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(LevelMeter::query(LeftLevel), 1.0f / 256.0f);
    EXPECT_EQ(LevelMeter::query(RightLevel), 0.5f / 256.0f);

    // The 257th update overwrites entry 0: its old values leave the sums first.
    updateWith({0.0f, 0.25f, 0.0f});
    EXPECT_EQ(LevelMeter::query(LeftLevel), 0.25f / 256.0f);
    EXPECT_EQ(LevelMeter::query(RightLevel), 0.0f);
}

TEST_F(LevelMeterTest, AFullRingOfOnesAveragesToOne)
{
    // 300 updates are more than 256, so every slot holds 1.0 and the averages come out exactly 1.
    for (int i = 0; i < 300; ++i)
        updateWith({0.0f, 1.0f, 1.0f});
    EXPECT_EQ(LevelMeter::query(LeftLevel), 1.0f);
    EXPECT_EQ(LevelMeter::query(MeanLevel), 1.0f);
    // Failed level queries report 0, so the averages fall as old entries leave.
    for (int i = 0; i < 128; ++i)
        updateWith({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(LevelMeter::query(LeftLevel), 0.5f);
}

TEST_F(LevelMeterTest, SelectorsReadTheStoredState)
{
    struct Case {
        float positionMs;
        unsigned selector;
        float expected;
    };
    // The minute is whole minutes mod 60: 59999 ms gives 0 and 125000 ms gives 2, while 3600000 ms
    // is 60 minutes and so 0 again, and 3660000 ms is 61 minutes and so 1. Selectors 6 and the
    // largest unsigned must read 0.
    const Case cases[] = {
        {59999.0f, MinuteOfHour, 0.0f},
        {60000.0f, MinuteOfHour, 1.0f},
        {125000.0f, MinuteOfHour, 2.0f},
        {3600000.0f, MinuteOfHour, 0.0f},
        {3660000.0f, MinuteOfHour, 1.0f},
        {96100.0f, PositionMs, 96100.0f},
        {5000.0f, 6u, 0.0f},
        {5000.0f, static_cast<unsigned>(-1), 0.0f},
    };
    for (const Case& c : cases) {
        updateWith({c.positionMs, 0.0f, 0.0f});
        EXPECT_EQ(LevelMeter::query(c.selector), c.expected)
            << "position " << c.positionMs << " selector " << c.selector;
    }
}

TEST_F(LevelMeterTest, FrameCountCountsEveryUpdate)
{
    // Measured from the value at the start, so the test does not depend on where the count begins.
    const float before = LevelMeter::query(FrameCount);
    for (int i = 0; i < 10; ++i)
        updateWith({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(LevelMeter::query(FrameCount), before + 10.0f);
}

TEST_F(LevelMeterTest, ReleaseKeepsTheReadingsAndAnUpdateAfterItOnlyMovesTheClock)
{
    updateWith({4000.0f, 0.5f, 0.5f});
    LevelMeter::release();
    EXPECT_EQ(LevelMeter::query(PositionMs), 4000.0f);
    EXPECT_EQ(LevelMeter::query(LeftLevel), 0.5f / 256.0f);
    LevelMeter::release();   // twice is harmless

    // After release, an update still moves the position, but the level stays at the old 0.5 / 256
    // even though the new sample carries 1.0.
    updateWith({4100.0f, 1.0f, 1.0f});
    EXPECT_EQ(LevelMeter::query(PositionMs), 4100.0f);
    EXPECT_EQ(LevelMeter::query(LeftLevel), 0.5f / 256.0f);
}
