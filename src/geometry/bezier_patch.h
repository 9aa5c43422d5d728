// BezierPatch: a bicubic Bézier surface over a 4 × 4 grid of control points, evaluated with
// cubic Bernstein weights. Index k = 4·i + j: i goes with u, j with v.
#pragma once

#include "geometry/vec.h"

struct BezierPatch {
    Vec3 controlPoints[16];

    // The surface point at (u, v); values outside [0, 1] extrapolate.
    Vec3 evaluate(float u, float v) const;
};

// The four cubic Bernstein weights of t: c³, 3tc², 3t²c, t³ with c = 1 − t.
void bernsteinWeights(float weights[4], float t);
