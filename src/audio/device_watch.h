// DeviceWatch: the clock of a playing channel when its device may have gone away. While the
// device keeps calling back, its own count of heard frames is the clock. Once SDL reports the
// device removed, or no callback has come for half a second, the clock goes on in real time
// from the last heard position, so the show continues and ends as usual. Plain data, no SDL:
// the caller passes in what it read from the device and the time.
#pragma once

#include <cstdint>

struct DeviceWatch {
    static constexpr int64_t silenceLimitNs = 500000000;   // no callback for this long: lost

    int64_t playStartNs = 0;      // steady clock when the channel started playing
    bool onRealTime = false;      // the device no longer drives the clock
    bool deviceLost = false;      // ... because it went away (not --no-sound from the start)
    int64_t baseFrames = 0;       // heard when real time took over
    int64_t realTimeSinceNs = 0;  // steady clock when real time took over
};

// A watch for a channel that starts playing at nowNs: on the device's clock, or, with no
// device at all, on real time from frame 0.
DeviceWatch startWatch(int64_t nowNs, bool withDevice);

// Frames heard at nowNs. deviceFrames is the device's own count, lastCallbackNs the time of
// its latest callback (0 before the first), deviceGone whether SDL reports it removed.
int64_t watchedFrames(DeviceWatch& watch, int64_t deviceFrames, int64_t lastCallbackNs,
                      bool deviceGone, int64_t nowNs, int mixRate);
