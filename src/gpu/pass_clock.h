// PassClock: where a frame's time goes, pass by pass. Off by default; when on, each change of
// pass waits for the GL to finish the work queued so far (glFinish) and charges the CPU time
// since the last change to the pass that was running. Waiting slows the frame, so the figures
// describe the passes, not the frame rate of an unmeasured run. The passes are whatever the
// passes register, by name, in the order they do.
#pragma once

#include <array>

namespace PassClock {

// A pass's id as registerPass gives it.
using Pass = int;
// What lies between the passes: the clock step, the music, clears, state changes.
constexpr Pass other = 0;
constexpr int maxPasses = 16;   // `other` included; later names are charged to `other`

// Names a pass (a string that lives as long as the program, such as a literal) and gives its
// id: the same name always the same id, a new name the next one.
Pass registerPass(const char* name);
// Passes registered so far, `other` included: their ids are 0 to passCount() − 1.
int passCount();
const char* passName(Pass pass);

struct Totals {
    std::array<double, maxPasses> seconds{};   // summed over every frame
    std::array<long, maxPasses> frames{};      // frames in which the pass ran
};

void enable(bool on);
bool enabled();
// Starts a frame: what follows is charged to `other`.
void startFrame();
// Charges the time since the last change to the running pass and starts `pass`; returns the
// pass that was running, so a pass nested inside another can hand the clock back.
Pass begin(Pass pass);
// Charges the last stretch of the frame to the running pass.
void endFrame();
const Totals& totals();

}
