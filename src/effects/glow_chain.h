// Glow chain: a soft, time-tinted glow of the scene in three passes between render targets:
// a bright pass that subtracts a slowly cycling colour (into targets256[1]), a six-tap blur
// (into targets256[0]) and a six-tap brightening downsample (into targets128[0]); and the two
// programs they draw with.
#pragma once

#include "geometry/vec.h"
#include "gpu/shader_program.h"

#include <string>

// The six blur taps: the centre and the corners of a regular pentagon on the unit circle.
extern const Vec2 glowOffsets[6];

// The bright pass's subtracted colour at effect time `t` seconds: red, green and blue cycle
// every 40, 60 and 30 s, alpha every 20 s; each in [0, 1].
void glowBrightConstant(float t, float rgba[4]);

// Each pass is skipped when its destination holds no target. Each ends in the passes' end
// state (gpu/pass_state.h).
void drawGlowChain(float t);

// The three passes of the chain, in the order it runs them; apart so each can be checked alone.
void drawBrightPass(float t);        // sceneTarget → targets256[1], minus the cycling colour
void drawGlowBlurPass();             // targets256[1] → targets256[0], six taps averaged
void drawGlowDownsamplePass();       // targets256[0] → targets128[0], six taps summing to 3

// The chain's programs: the taps' (unit 0 × colour; the blur and the downsample) and the
// bright pass's (unit 0 minus a constant colour, clamped at 0; alpha × colour's alpha). Made
// and released with the resource set (show_resources.h), the taps' first; false with
// "<which> program: <why>". The chain's pass clocks are registered with the taps' program.
bool createGlowTapProgram(std::string* error);
bool createBrightProgram(std::string* error);
void releaseGlowPrograms();
const ShaderProgram& glowTapProgram();
const ShaderProgram& brightProgram();
