// The clock of a playing channel when its device stalls or goes away: the device's own count
// while it calls back; real time from the last heard position after 0.5 s of silence; held,
// once callbacks resume, until the music catches up; real time for good once it is removed.
#include "audio/device_watch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The sample rate for every step: one second of real time adds 44100 frames, so half a second adds
// 22050.
constexpr int rate = 44100;
// Step times are given in milliseconds; multiplying by this turns them into the nanoseconds that
// startWatch and watchedFrames take.
constexpr int64_t ms = 1000000;   // nanoseconds

}

TEST(DeviceWatch, FollowsTheDeviceOrRealTime)
{
    struct Step {
        int64_t nowMs;
        int64_t deviceFrames;
        // Without a callback, silence is timed from the play at 1000 ms. So a device that never
        // calls back is still trusted at 1400 ms and stalls at 1501 ms.
        int64_t lastCallbackMs;   // 0: none yet
        bool gone;
        int64_t frames;           // expected
        bool realTime;            // expected: real time drives the clock
        bool lost;                // expected: the device is reported lost
    };
    struct Case {
        const char* name;
        bool withDevice;
        std::vector<Step> steps;
    };
    // In the catch-up case, silence since 1100 ms becomes a stall at 1700 ms, and one second later
    // the clock reads 4410 + 44100 = 48510. Callbacks resume at 2710 ms with the device at 5434,
    // so the clock holds 48510 until the device passes it at 52000.
    const Case cases[] = {
        {"a device that keeps calling back drives the clock", true,
         {{1100, 4410, 1090, false, 4410, false, false}, {1600, 26460, 1590, false, 26460, false, false},
          {3000, 88200, 2999, false, 88200, false, false}}},
        {"removed: real time from the last heard frames, for good", true,
         {{1100, 4410, 1090, false, 4410, false, false}, {1200, 8820, 1190, true, 8820, true, true},
          {2200, 8820, 1190, true, 8820 + 44100, true, true},
          {2300, 9999, 2290, false, 8820 + 48510, true, true}}},
        {"silent for 0.5 s is a stall, not before", true,
         {{1100, 4410, 1100, false, 4410, false, false}, {1600, 4500, 1100, false, 4500, false, false},
          {1601, 4500, 1100, false, 4500, true, false}, {2101, 4500, 1100, false, 4500 + 22050, true, false}}},
        {"after a stall the clock holds until the music catches up, then follows it", true,
         {{1100, 4410, 1100, false, 4410, false, false}, {1700, 4410, 1100, false, 4410, true, false},
          {2700, 4410, 1100, false, 4410 + 44100, true, false},
          {2710, 5434, 2705, false, 48510, false, false}, {3500, 47000, 3495, false, 48510, false, false},
          {3600, 52000, 3595, false, 52000, false, false}}},
        {"stopped and continued: no jump either way", true,
         {{1100, 4410, 1090, false, 4410, false, false}, {3100, 4410, 1090, false, 4410, true, false},
          {3117, 5434, 3110, false, 5434, false, false}}},
        {"a stall that ends in removal runs on from where real time was", true,
         {{1100, 4410, 1100, false, 4410, false, false}, {1700, 4410, 1100, false, 4410, true, false},
          {2700, 4410, 1100, true, 4410 + 44100, true, true},
          {3700, 4410, 1100, true, 4410 + 88200, true, true}}},
        {"a device that never calls back stalls 0.5 s after play", true,
         {{1400, 0, 0, false, 0, false, false}, {1501, 0, 0, false, 0, true, false},
          {2501, 0, 0, false, 44100, true, false}}},
        {"no device: real time from the start, never reported lost", false,
         {{1000, 0, 0, false, 0, true, false}, {1500, 0, 0, false, 22050, true, false},
          {97100, 0, 0, false, 96100 * 441 / 10, true, false}}},
        {"hours of real time do not overflow", false,
         {{1000 + 36000000, 0, 0, false, int64_t(36000) * rate, true, false}}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh watch played at 1000 ms. The steps then run in order on it,
        // because a stall, a hold or a loss carries over to the later steps.
        DeviceWatch watch = startWatch(1000 * ms, c.withDevice);
        for (const Step& s : c.steps) {
            // Once the device is lost, the device count is no longer used: at 2300 ms the count
            // 9999 still yields 8820 plus 1.1 s of real time.
            const int64_t frames = watchedFrames(watch, s.deviceFrames, s.lastCallbackMs * ms, s.gone,
                                                 s.nowMs * ms, rate);
            EXPECT_EQ(frames, s.frames) << c.name << " at " << s.nowMs << " ms";
            EXPECT_EQ(watch.onRealTime, s.realTime) << c.name << " at " << s.nowMs << " ms";
            EXPECT_EQ(watch.deviceLost, s.lost) << c.name << " at " << s.nowMs << " ms";
        }
    }
}

TEST(DeviceWatch, ReportsWhereTheRemovedDeviceWasLost)
{
    struct Case {
        const char* name;
        bool stalledFirst;     // silent from 1190 ms, real time from 1700 ms
        int64_t removedAtMs;
        int64_t lostAtFrames;
    };
    const Case cases[] = {
        {"removed while playing: the last heard frame", false, 1200, 8820},
        {"removed 1 s into a stall: where real time had got to", true, 2700, 8820 + 44100},
    };
    for (const Case& c : cases) {
        DeviceWatch watch = startWatch(1000 * ms, true);
        // Every case first hears the device at 8820 frames at 1190 ms, which makes 8820 the last
        // heard frame.
        watchedFrames(watch, 8820, 1190 * ms, false, 1190 * ms, rate);
        if (c.stalledFirst)
            watchedFrames(watch, 8820, 1190 * ms, false, 1700 * ms, rate);
        // When removed at 1200 ms with no stall, the lost position is 8820. When removed at 2700
        // ms, a second after the stall began at 1700 ms, it is 8820 + 44100 = 52920.
        watchedFrames(watch, 8820, 1190 * ms, true, c.removedAtMs * ms, rate);
        EXPECT_TRUE(watch.deviceLost) << c.name;
        EXPECT_EQ(watch.lostAtFrames, c.lostAtFrames) << c.name;
    }
}
