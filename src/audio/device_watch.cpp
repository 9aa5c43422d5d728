// DeviceWatch: the silence limit counts from the latest callback, or from the start of play
// when none has come yet, so a device that never calls back is caught too.
#include "audio/device_watch.h"

#include <algorithm>

DeviceWatch startWatch(int64_t nowNs, bool withDevice)
{
    DeviceWatch watch;
    watch.playStartNs = nowNs;
    watch.onRealTime = !withDevice;
    watch.realTimeSinceNs = nowNs;
    return watch;
}

int64_t watchedFrames(DeviceWatch& watch, int64_t deviceFrames, int64_t lastCallbackNs,
                      bool deviceGone, int64_t nowNs, int mixRate)
{
    if (!watch.onRealTime) {
        const int64_t lastSign = std::max(lastCallbackNs, watch.playStartNs);
        if (!deviceGone && nowNs - lastSign <= DeviceWatch::silenceLimitNs)
            return deviceFrames;
        watch.onRealTime = true;
        watch.deviceLost = true;
        watch.baseFrames = deviceFrames;
        watch.realTimeSinceNs = nowNs;
    }
    const int64_t elapsedNs = std::max<int64_t>(nowNs - watch.realTimeSinceNs, 0);
    // Split so that hours of play cannot overflow the product.
    const int64_t seconds = elapsedNs / 1000000000, restNs = elapsedNs % 1000000000;
    return watch.baseFrames + seconds * mixRate + restNs * mixRate / 1000000000;
}
