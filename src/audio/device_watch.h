// DeviceWatch: the clock of a playing channel when its device may stall or go away. While the
// device keeps calling back, its own count of heard frames is the clock. When no callback has
// come for half a second (a stalled device, a starved or stopped process), the clock goes on in
// real time from where it was, so the picture does not freeze with a device that may never come
// back; once callbacks resume, the clock holds until the music catches up with it and then
// follows the device again. Only a device that SDL reports removed keeps the real-time clock
// for good. Plain data, no SDL: the caller passes in what it read from the device and the time.
#pragma once

#include <cstdint>

struct DeviceWatch {
    static constexpr int64_t silenceLimitNs = 500000000;   // no callback for this long: stalled

    int64_t playStartNs = 0;      // clock when the channel started playing
    bool withDevice = true;       // false: no device at all (--no-sound), real time from the start
    bool onRealTime = false;      // real time drives the clock now: nothing is being heard
    bool deviceLost = false;      // SDL reported the device removed: real time for good
    int64_t baseFrames = 0;       // the clock when real time last took over
    int64_t realTimeSinceNs = 0;  // when real time last took over
    int64_t lostAtFrames = 0;     // the clock when the device was found removed
    int64_t shownFrames = 0;      // latest result: the clock never goes back
};

// A watch for a channel that starts playing at nowNs: on the device's clock, or, with no
// device at all, on real time from frame 0.
DeviceWatch startWatch(int64_t nowNs, bool withDevice);

// Frames heard at nowNs. deviceFrames is the device's own count, lastCallbackNs the time of
// its latest callback (0 before the first), deviceGone whether SDL reports it removed.
int64_t watchedFrames(DeviceWatch& watch, int64_t deviceFrames, int64_t lastCallbackNs,
                      bool deviceGone, int64_t nowNs, int mixRate);
