// Glow constants: the blur taps and the bright pass's cycling colour, plain arithmetic with no
// GL, apart from the passes of glow_chain.cpp that draw with them.
#include "effects/glow_chain.h"

#include <cmath>

const Vec2 glowOffsets[6] = {
    {0.0f, 0.0f}, {0.0f, 1.0f}, {0.951f, 0.309f}, {0.5878f, -0.809f}, {-0.5878f, -0.809f}, {-0.951f, 0.309f},
};

namespace {

float cycle(double wave) { return static_cast<float>((wave + 1.0) * 0.5); }

}

void glowBrightConstant(float t, float rgba[4])
{
    const float w = twoPi * t;   // radians
    rgba[0] = cycle(std::sin(static_cast<double>(w * 0.025f)));
    rgba[1] = cycle(std::sin(static_cast<double>(w * 0.016666668f)));
    rgba[2] = cycle(std::sin(static_cast<double>(w * 0.033333335f)));
    rgba[3] = cycle(std::cos(static_cast<double>(w * 0.05f)));
}
