// BezierPatch: a bicubic Bézier surface over a 4 × 4 grid of control points, evaluated with
// cubic Bernstein weights. Index k = 4·i + j: i goes with u, j with v.
#pragma once

#include "geometry/vec.h"

#include <vector>

struct BezierPatch {
    Vec3 controlPoints[16];

    // The surface point at (u, v); values outside [0, 1] extrapolate.
    Vec3 evaluate(float u, float v) const;
};

// The four cubic Bernstein weights of t: c³, 3tc², 3t²c, t³ with c = 1 − t.
void bernsteinWeights(float weights[4], float t);

// A vertex of a tessellated patch: texture coordinates (the patch parameters u, v) and position.
struct BezierVertex {
    float s, t;
    Vec3 position;
};

// The patch as `strips` quad strips of `columns` vertex pairs, strip after strip. In strip r,
// with dv = 1 / strips and du = 1 / (columns − 1), column c gives (u, vA) then (u, vB), where
// u = c·du, vA = r·dv and vB = vA + dv. Every vertex is evaluated afresh. A single column sits
// at u = 0; no strips or no columns give no vertices.
void tessellateBezierPatch(const BezierPatch& patch, int columns, int strips,
                           std::vector<BezierVertex>& vertices);
