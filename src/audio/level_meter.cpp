// LevelMeter: a ring of the last 256 per-frame level samples with incrementally kept sums.
#include "audio/level_meter.h"

#include "audio/show_clock.h"

#include <memory>

namespace {

// Averages always divide by the full ring size, so after init or clearLevels the level ramps up
// over 256 updates: one sample of 0.8 alone reads 0.8 / 256, about 0.003.
constexpr int ringSize = 256;

struct LevelSample {
    float left = 0.0f;
    float right = 0.0f;
};

struct {
    int slotCount = 0;
    int position = 0;   // ring entry the next update writes; wraps at the start of update
    std::unique_ptr<LevelSample[]> slots;
    float sumLeft = 0.0f, sumRight = 0.0f;
    float averageLeft = 0.0f, averageRight = 0.0f;
    float positionMs = 0.0f;   // milliseconds
    float frameCount = 0.0f;
} state;

}

namespace LevelMeter {

void init()
{
    state.slotCount = ringSize;
    state.position = 0;
    state.slots.reset(new LevelSample[ringSize]());
    state.sumLeft = 0.0f;
    state.sumRight = 0.0f;
}

// Each call replaces the oldest entry, taking it out of the sums before the new reading goes in,
// so the average costs the same whatever the ring size.
void update(ShowClock& clock)
{
    // Counted even without a ring, so FrameCount still advances before init or after release.
    state.frameCount += 1.0f;
    if (!state.slots) {
        // Not initialised: the clock still advances, there is just no ring to average.
        float left = 0.0f, right = 0.0f;
        clock.query(&state.positionMs, &left, &right);
        return;
    }
    // The wrap happens here rather than after the increment, so position may rest at slotCount
    // between calls.
    if (state.position >= state.slotCount)
        state.position = 0;

    LevelSample& entry = state.slots[state.position];
    state.sumLeft -= entry.left;
    state.sumRight -= entry.right;
    clock.query(&state.positionMs, &entry.left, &entry.right);
    state.sumLeft += entry.left;
    state.sumRight += entry.right;
    state.position += 1;

    state.averageLeft = state.sumLeft / static_cast<float>(state.slotCount);
    state.averageRight = state.sumRight / static_cast<float>(state.slotCount);
}

float query(unsigned selector)
{
    switch (selector) {
    case PositionMs: return state.positionMs;
    case MeanLevel: return (state.averageRight + state.averageLeft) * 0.5f;
    case LeftLevel: return state.averageLeft;
    case RightLevel: return state.averageRight;
    case FrameCount: return state.frameCount;
    // The position in minutes, wrapped to 0–59: 125000 ms gives minute 2.
    case MinuteOfHour: {
        const float oneOverMinuteMs = 1.6666666851961054e-05f;
        const int minutes = static_cast<int>(state.positionMs * oneOverMinuteMs);
        return static_cast<float>(minutes % 60);
    }
    default: return 0.0f;
    }
}

// Position and positionMs stay as they are; only the levels restart from 0, as after a pause or
// seek. With no ring (slotCount 0) the loop does nothing.
void clearLevels()
{
    for (int i = 0; i < state.slotCount; ++i)
        state.slots[i] = LevelSample();
    state.sumLeft = 0.0f;
    state.sumRight = 0.0f;
    state.averageLeft = 0.0f;
    state.averageRight = 0.0f;
}

// With slotCount 0, clearLevels leaves the freed ring alone and update only reads the position;
// init resets the sums again.
void release()
{
    state.slots.reset();
    state.position = 0;
    state.slotCount = 0;
}

}
