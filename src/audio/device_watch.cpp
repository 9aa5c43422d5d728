// DeviceWatch: the silence limit counts from the latest callback, or from the start of play
// when none has come yet, so a device that never calls back is caught too. After a stall the
// picture holds rather than catching up faster than the music: held, it is off the music for
// exactly the time it ran ahead, where a slowed catch-up would stay off for longer.
#include "audio/device_watch.h"

#include <algorithm>

namespace {

int64_t realTimeFrames(const DeviceWatch& watch, int64_t nowNs, int mixRate)
{
    const int64_t elapsedNs = std::max<int64_t>(nowNs - watch.realTimeSinceNs, 0);
    // Split so that hours of play cannot overflow the product.
    const int64_t seconds = elapsedNs / 1000000000, restNs = elapsedNs % 1000000000;
    return watch.baseFrames + seconds * mixRate + restNs * mixRate / 1000000000;
}

}

DeviceWatch startWatch(int64_t nowNs, bool withDevice)
{
    DeviceWatch watch;
    watch.playStartNs = nowNs;
    watch.withDevice = withDevice;
    watch.onRealTime = !withDevice;
    watch.realTimeSinceNs = nowNs;
    return watch;
}

int64_t watchedFrames(DeviceWatch& watch, int64_t deviceFrames, int64_t lastCallbackNs,
                      bool deviceGone, int64_t nowNs, int mixRate)
{
    if (watch.withDevice && !watch.deviceLost) {
        const int64_t lastSign = std::max(lastCallbackNs, watch.playStartNs);
        const bool silent = nowNs - lastSign > DeviceWatch::silenceLimitNs;
        if (!deviceGone && !silent) {
            watch.onRealTime = false;
            watch.shownFrames = std::max(watch.shownFrames, deviceFrames);
            return watch.shownFrames;
        }
        if (!watch.onRealTime) {
            watch.onRealTime = true;
            watch.baseFrames = std::max(watch.shownFrames, deviceFrames);
            watch.realTimeSinceNs = nowNs;
        }
        if (deviceGone) {
            watch.deviceLost = true;
            watch.lostAtFrames = realTimeFrames(watch, nowNs, mixRate);
        }
    }
    watch.shownFrames = std::max(watch.shownFrames, realTimeFrames(watch, nowNs, mixRate));
    return watch.shownFrames;
}
