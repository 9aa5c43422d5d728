// Bezier patch evaluation: Bernstein weights, corner interpolation, planarity and linear
// reproduction on a regular grid.
#include "geometry/bezier_patch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(BernsteinWeights, KnownParameters)
{
    struct Case {
        float t;
        float expected[4];
    };
    const Case cases[] = {
        {0.0f, {1, 0, 0, 0}},
        {1.0f, {0, 0, 0, 1}},
        {0.5f, {0.125f, 0.375f, 0.375f, 0.125f}},
        {0.25f, {27.0f / 64, 27.0f / 64, 9.0f / 64, 1.0f / 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t);
        float weights[4];
        bernsteinWeights(weights, c.t);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(weights[k], c.expected[k]) << "weight " << k;
    }
    for (float t = -0.5f; t <= 1.5f; t += 0.0625f) {
        float weights[4];
        bernsteinWeights(weights, t);
        EXPECT_NEAR(weights[0] + weights[1] + weights[2] + weights[3], 1.0f, 1e-5f) << "t = " << t;
    }
}

// Distinct, non-planar points so that each corner is told apart from the others.
BezierPatch irregularPatch()
{
    BezierPatch patch;
    for (int k = 0; k < 16; ++k)
        patch.controlPoints[k] = Vec3(float(k), float(k * k % 7), std::sin(float(k)));
    return patch;
}

TEST(BezierPatch, CornersInterpolateTheirControlPoints)
{
    const BezierPatch patch = irregularPatch();
    struct Case {
        float u, v;
        int point;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 12}, {0, 1, 3}, {1, 1, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.u << ", " << c.v << ")");
        const Vec3 p = patch.evaluate(c.u, c.v);
        const Vec3& expected = patch.controlPoints[c.point];
        EXPECT_EQ(p.x, expected.x);
        EXPECT_EQ(p.y, expected.y);
        EXPECT_EQ(p.z, expected.z);
    }
}

TEST(BezierPatch, EdgesFollowTheirBoundaryCurves)
{
    const BezierPatch patch = irregularPatch();
    // v = 0 runs through points 0, 4, 8, 12; u = 0 through 0, 1, 2, 3.
    for (float t : {0.2f, 0.5f, 0.7f}) {
        float w[4];
        bernsteinWeights(w, t);
        Vec3 alongU, alongV;
        for (int k = 0; k < 4; ++k) {
            alongU += patch.controlPoints[4 * k] * w[k];
            alongV += patch.controlPoints[k] * w[k];
        }
        const Vec3 edgeU = patch.evaluate(t, 0.0f), edgeV = patch.evaluate(0.0f, t);
        EXPECT_NEAR(edgeU.x, alongU.x, 1e-5f);
        EXPECT_NEAR(edgeU.y, alongU.y, 1e-5f);
        EXPECT_NEAR(edgeV.x, alongV.x, 1e-5f);
        EXPECT_NEAR(edgeV.y, alongV.y, 1e-5f);
    }
}

TEST(BezierPatch, PlanarPatchStaysInItsPlane)
{
    // The plane x + 2y − z = 3, with points scattered irregularly inside it.
    BezierPatch patch;
    for (int k = 0; k < 16; ++k) {
        const float x = float(k % 5) - 1.5f, y = float(k * 3 % 11) * 0.25f;
        patch.controlPoints[k] = Vec3(x, y, x + 2 * y - 3);
    }
    for (float u = -0.25f; u <= 1.25f; u += 0.125f) {
        for (float v = -0.25f; v <= 1.25f; v += 0.125f) {
            const Vec3 p = patch.evaluate(u, v);
            EXPECT_NEAR(p.x + 2 * p.y - p.z, 3.0f, 2e-5f) << "(" << u << ", " << v << ")";
        }
    }
}

TEST(BezierPatch, RegularGridIsLinearInTheParameters)
{
    // x linear in i (with u), y linear in j (with v), as the sheet's rest grid.
    BezierPatch patch;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            patch.controlPoints[4 * i + j] = Vec3(-2.0f + 4.0f * i / 3.0f, 1.5f - 1.0f * j, 0.0f);
    for (int a = 0; a <= 15; ++a) {
        for (int b = 0; b <= 16; ++b) {
            const float u = float(a) / 15.0f, v = float(b) / 16.0f;
            const Vec3 p = patch.evaluate(u, v);
            EXPECT_NEAR(p.x, -2.0f + 4.0f * u, 2e-6f) << "(" << u << ", " << v << ")";
            EXPECT_NEAR(p.y, 1.5f - 3.0f * v, 2e-6f) << "(" << u << ", " << v << ")";
            EXPECT_EQ(p.z, 0.0f);
        }
    }
}

}
