// BezierPatch evaluation: single-precision Bernstein weights and a fixed accumulation order.
#include "geometry/bezier_patch.h"

#include <cstddef>

// The four weights add to 1 for any t, being the terms of (t + c)³; at t = 0.5 they are 0.125,
// 0.375, 0.375, 0.125.
void bernsteinWeights(float weights[4], float t)
{
    const float c = 1.0f - t;
    weights[0] = c * c * c;
    weights[1] = 3.0f * t * c * c;
    weights[2] = 3.0f * t * t * c;
    weights[3] = t * t * t;
}

Vec3 BezierPatch::evaluate(float u, float v) const
{
    float bu[4], bv[4];
    bernsteinWeights(bu, u);
    bernsteinWeights(bv, v);
    Vec3 point;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            // The sum runs j-major in this fixed order, and controlPoints[4·i + j] pairs i with
            // the u weight and j with the v weight.
            const float w = bv[j] * bu[i];
            point += controlPoints[4 * i + j] * w;
        }
    }
    return point;
}

void tessellateBezierPatch(const BezierPatch& patch, int columns, int strips,
                           std::vector<BezierVertex>& vertices)
{
    vertices.clear();
    if (strips <= 0 || columns <= 0)
        return;
    // With one column du is 0, so every pair sits at u = 0 and no division by zero happens.
    const float du = columns > 1 ? 1.0f / static_cast<float>(columns - 1) : 0.0f;
    const float dv = 1.0f / static_cast<float>(strips);
    vertices.reserve(static_cast<size_t>(strips) * columns * 2);
    for (int r = 0; r < strips; ++r) {
        const float vA = static_cast<float>(r) * dv;
        const float vB = vA + dv;
        for (int c = 0; c < columns; ++c) {
            const float u = static_cast<float>(c) * du;
            // The vB row of strip r is the vA row of strip r + 1, and it is evaluated again there
            // rather than reused.
            vertices.push_back({u, vA, patch.evaluate(u, vA)});
            vertices.push_back({u, vB, patch.evaluate(u, vB)});
        }
    }
}
