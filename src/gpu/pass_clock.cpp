// PassClock: CPU time around glFinish, which every driver has; the same clock for the whole
// frame, so the passes add up to the frame.
#include "gpu/pass_clock.h"

#include "gpu/gl_api.h"

#include <chrono>
#include <cstring>

namespace PassClock {

namespace {

// One shared clock for the whole program; names[0] is "other" and count starts at 1, so `other`
// exists before any pass registers.
struct {
    bool on = false;
    Pass running = other;
    std::chrono::steady_clock::time_point since{};
    std::array<bool, maxPasses> ranThisFrame{};
    Totals totals;
    std::array<const char*, maxPasses> names{{"other"}};
    int count = 1;
} state;

void charge()
{
    // Waits for the GL so the time charged includes the GPU work the running pass queued, not only
    // the CPU time spent queuing it.
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    const int index = state.running;
    state.totals.seconds[index] += std::chrono::duration<double>(now - state.since).count();
    state.ranThisFrame[index] = true;
    state.since = now;
}

}

Pass registerPass(const char* name)
{
    // Names are compared by content, so two copies of the same text get the same id; once 16 are
    // held, new names get `other`.
    for (int i = 0; i < state.count; ++i)
        if (std::strcmp(state.names[i], name) == 0)
            return i;
    if (state.count == maxPasses)
        return other;
    state.names[state.count] = name;
    return state.count++;
}

int passCount() { return state.count; }

const char* passName(Pass pass) { return pass >= 0 && pass < state.count ? state.names[pass] : "?"; }

void enable(bool on) { state.on = on; }

bool enabled() { return state.on; }

void startFrame()
{
    if (!state.on)
        return;
    // Finishing here keeps the previous frame's queued work out of this frame's first stretch.
    glFinish();
    state.running = other;
    state.ranThisFrame.fill(false);
    state.since = std::chrono::steady_clock::now();
}

Pass begin(Pass pass)
{
    const Pass previous = state.running;
    if (!state.on)
        return previous;
    charge();
    state.running = pass;
    return previous;
}

void endFrame()
{
    if (!state.on)
        return;
    charge();
    for (int i = 0; i < state.count; ++i)
        state.totals.frames[i] += state.ranThisFrame[i] ? 1 : 0;
    state.running = other;
}

const Totals& totals() { return state.totals; }

}
