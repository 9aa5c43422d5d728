// The clock of a playing channel when its device goes away: the device's own count while it
// calls back, real time from the last heard position once it is removed or silent for 0.5 s.
#include "audio/device_watch.h"

#include <gtest/gtest.h>

namespace {

constexpr int rate = 44100;
constexpr int64_t ms = 1000000;   // nanoseconds

}

TEST(DeviceWatch, FollowsTheDeviceOrRealTime)
{
    struct Step {
        int64_t nowMs;
        int64_t deviceFrames;
        int64_t lastCallbackMs;   // 0: none yet
        bool gone;
        int64_t frames;           // expected
        bool lost;
    };
    struct Case {
        const char* name;
        bool withDevice;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a device that keeps calling back drives the clock", true,
         {{1100, 4410, 1090, false, 4410, false}, {1600, 26460, 1590, false, 26460, false},
          {3000, 88200, 2999, false, 88200, false}}},
        {"removed: real time from the last heard frames", true,
         {{1100, 4410, 1090, false, 4410, false}, {1200, 8820, 1190, true, 8820, true},
          {2200, 8820, 1190, true, 8820 + 44100, true}, {2200, 9999, 1190, false, 8820 + 44100, true}}},
        {"silent for 0.5 s counts as lost, not before", true,
         {{1100, 4410, 1100, false, 4410, false}, {1600, 4500, 1100, false, 4500, false},
          {1601, 4500, 1100, false, 4500, true}, {2101, 4500, 1100, false, 4500 + 22050, true}}},
        {"a device that never calls back is lost 0.5 s after play", true,
         {{1400, 0, 0, false, 0, false}, {1501, 0, 0, false, 0, true}, {2501, 0, 0, false, 44100, true}}},
        {"no device: real time from the start, never reported lost", false,
         {{1000, 0, 0, false, 0, false}, {1500, 0, 0, false, 22050, false},
          {97100, 0, 0, false, 96100 * 441 / 10, false}}},
        {"hours of real time do not overflow", false,
         {{1000 + 36000000, 0, 0, false, int64_t(36000) * rate, false}}},
    };
    for (const Case& c : cases) {
        DeviceWatch watch = startWatch(1000 * ms, c.withDevice);
        for (const Step& s : c.steps) {
            const int64_t frames = watchedFrames(watch, s.deviceFrames, s.lastCallbackMs * ms, s.gone,
                                                 s.nowMs * ms, rate);
            EXPECT_EQ(frames, s.frames) << c.name << " at " << s.nowMs << " ms";
            EXPECT_EQ(watch.deviceLost, s.lost) << c.name << " at " << s.nowMs << " ms";
        }
    }
}
