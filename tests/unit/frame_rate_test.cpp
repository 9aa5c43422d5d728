// Stepped clock: rate parsing and the position of each frame.
#include "app/frame_rate.h"
#include "app/stepped_run.h"

#include <gtest/gtest.h>

// Accepted texts are digits, or digits/digits, with neither part zero. Whole rates up to 1000 pass
// and 1001 is refused, while 60000/1001 is kept as the frames and seconds given.
TEST(FrameRate, ParsesWholeAndFractionalRates)
{
    struct Case {
        const char* text;
        bool valid;
        int64_t frames, seconds;
    };
    const Case cases[] = {
        {"60", true, 60, 1},         {"25", true, 25, 1},         {"60000/1001", true, 60000, 1001},
        {"1000", true, 1000, 1},     {"1001", false, 0, 0},       {"0", false, 0, 0},
        {"60/0", false, 0, 0},       {"-60", false, 0, 0},        {"60.5", false, 0, 0},
        {"", false, 0, 0},           {"/2", false, 0, 0},         {"60/", false, 0, 0},
        {"30/1/2", false, 0, 0},     {"99999999999999999999", false, 0, 0},
    };
    for (const Case& c : cases) {
        // The rate is filled with 7s so that a refused text can be seen to leave it untouched.
        FrameRate rate{7, 7};
        EXPECT_EQ(parseFrameRate(c.text, &rate), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(rate.frames, c.frames) << c.text;
            EXPECT_EQ(rate.seconds, c.seconds) << c.text;
        } else {
            EXPECT_EQ(rate.frames, 7) << c.text << " changed the rate";
        }
    }
}

TEST(FrameRate, PositionsAreTruncatedToWholeMilliseconds)
{
    const FrameRate sixty{60, 1}, ntsc{60000, 1001}, twentyFive{25, 1};
    struct Case {
        FrameRate rate;
        int64_t index, positionMs;
    };
    // Each expected value is index × 1000 × seconds / frames with the fraction dropped. For
    // example, 5765 at 60/1 is 96083.33 ms, giving 96083, and 1 at 60000/1001 is 16.68 ms, giving
    // 16.
    const Case cases[] = {
        {sixty, 0, 0},       {sixty, 1, 16},        {sixty, 2, 33},       {sixty, 3, 50},
        {sixty, 300, 5000},  {sixty, 5765, 96083},  {sixty, 5766, 96100}, {ntsc, 1, 16},
        {ntsc, 60000, 1001000}, {twentyFive, 3, 120},
    };
    for (const Case& c : cases)
        EXPECT_EQ(framePositionMs(c.index, c.rate), c.positionMs) << c.index << " at " << c.rate.frames << "/"
                                                                  << c.rate.seconds;
}

TEST(FrameRate, AShowHoldsTheFramesBefore96100Milliseconds)
{
    // The frame at exactly 96100 ms is already past the end (96.100006 s > 96.1 s in float).
    struct Case {
        FrameRate rate;
        int64_t frames;
    };
    // The count covers every index whose position lies before 96100 ms. At 60/1, index 5766 lands
    // on 96100, leaving 0 to 5765. At 60000/1001, index 5760 is at 96096 ms and 5761 is past the
    // end, giving 5761.
    const Case cases[] = {{{60, 1}, 5766}, {{30, 1}, 2883}, {{60000, 1001}, 5761}, {{1, 1}, 97}};
    for (const Case& c : cases)
        EXPECT_EQ(steppedFrameCount(c.rate), c.frames) << c.rate.frames << "/" << c.rate.seconds;
}
