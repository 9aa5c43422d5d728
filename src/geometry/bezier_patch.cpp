// BezierPatch evaluation: single-precision Bernstein weights and a fixed accumulation order.
#include "geometry/bezier_patch.h"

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
            const float w = bv[j] * bu[i];
            point += controlPoints[4 * i + j] * w;
        }
    }
    return point;
}
