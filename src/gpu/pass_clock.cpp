// PassClock: CPU time around glFinish, which every driver has; the same clock for the whole
// frame, so the passes add up to the frame.
#include "gpu/pass_clock.h"

#include "gpu/gl_api.h"

#include <chrono>

namespace PassClock {

namespace {

struct {
    bool on = false;
    Pass running = Pass::Other;
    std::chrono::steady_clock::time_point since{};
    std::array<bool, passCount> ranThisFrame{};
    Totals totals;
} state;

void charge()
{
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    const int index = static_cast<int>(state.running);
    state.totals.seconds[index] += std::chrono::duration<double>(now - state.since).count();
    state.ranThisFrame[index] = true;
    state.since = now;
}

}

const char* passName(Pass pass)
{
    static const char* const names[passCount] = {
        "other", "scene", "mipmaps", "glow bright", "glow blur", "glow down", "sheet", "logo", "text", "present",
    };
    const int index = static_cast<int>(pass);
    return index >= 0 && index < passCount ? names[index] : "?";
}

void enable(bool on) { state.on = on; }

bool enabled() { return state.on; }

void startFrame()
{
    if (!state.on)
        return;
    glFinish();
    state.running = Pass::Other;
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
    for (int i = 0; i < passCount; ++i)
        state.totals.frames[i] += state.ranThisFrame[i] ? 1 : 0;
    state.running = Pass::Other;
}

const Totals& totals() { return state.totals; }

}
