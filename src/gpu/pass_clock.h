// PassClock: where a frame's time goes, pass by pass. Off by default; when on, each change of
// pass waits for the GL to finish the work queued so far (glFinish) and charges the CPU time
// since the last change to the pass that was running. Waiting slows the frame, so the figures
// describe the passes, not the frame rate of an unmeasured run.
#pragma once

#include <array>

namespace PassClock {

enum class Pass {
    Other,        // clock step, music, level meter, clears, state changes between passes
    Scene,        // torus into the scene target
    Mipmaps,      // mipmap levels of the render targets
    GlowBright,   // scene → bright pass target
    GlowBlur,     // six-tap blur
    GlowDown,     // six-tap downsample
    Sheet,        // the sheet's layers in the window
    Logo,         // the logo band of the first ten seconds
    Text,
    Present,      // buffer swap and, in a capture, the frame's readback
    Count,
};
constexpr int passCount = static_cast<int>(Pass::Count);

const char* passName(Pass pass);

struct Totals {
    std::array<double, passCount> seconds{};   // summed over every frame
    std::array<long, passCount> frames{};      // frames in which the pass ran
};

void enable(bool on);
bool enabled();
// Starts a frame: what follows is charged to Pass::Other.
void startFrame();
// Charges the time since the last change to the running pass and starts `pass`; returns the
// pass that was running, so a pass nested inside another can hand the clock back.
Pass begin(Pass pass);
// Charges the last stretch of the frame to the running pass.
void endFrame();
const Totals& totals();

}
