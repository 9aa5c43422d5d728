// Bezier patch evaluation: Bernstein weights, corner interpolation, the surface against de
// Casteljau's construction and worked values, planarity and linear reproduction on a regular grid.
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

// The curve by repeated linear interpolation, which shares no arithmetic with the weights.
Vec3 deCasteljau(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t)
{
    auto lerp = [t](const Vec3& a, const Vec3& b) { return a + (b - a) * t; };
    const Vec3 q0 = lerp(p0, p1), q1 = lerp(p1, p2), q2 = lerp(p2, p3);
    const Vec3 r0 = lerp(q0, q1), r1 = lerp(q1, q2);
    return lerp(r0, r1);
}

// Each column i reduced along v, then the four results along u.
Vec3 deCasteljauPatch(const BezierPatch& patch, float u, float v)
{
    Vec3 alongV[4];
    for (int i = 0; i < 4; ++i) {
        const Vec3* p = &patch.controlPoints[4 * i];
        alongV[i] = deCasteljau(p[0], p[1], p[2], p[3], v);
    }
    return deCasteljau(alongV[0], alongV[1], alongV[2], alongV[3], u);
}

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(BezierPatch, EdgesFollowTheirBoundaryCurves)
{
    const BezierPatch patch = irregularPatch();
    const Vec3* p = patch.controlPoints;
    // v = 0 runs through points 0, 4, 8, 12; u = 0 through 0, 1, 2, 3; v = 1 through 3, 7, 11,
    // 15; u = 1 through 12, 13, 14, 15.
    for (float t : {0.2f, 0.5f, 0.7f}) {
        SCOPED_TRACE(testing::Message() << "t = " << t);
        expectNear(patch.evaluate(t, 0.0f), deCasteljau(p[0], p[4], p[8], p[12], t), 2e-5f);
        expectNear(patch.evaluate(0.0f, t), deCasteljau(p[0], p[1], p[2], p[3], t), 2e-5f);
        expectNear(patch.evaluate(t, 1.0f), deCasteljau(p[3], p[7], p[11], p[15], t), 2e-5f);
        expectNear(patch.evaluate(1.0f, t), deCasteljau(p[12], p[13], p[14], p[15], t), 2e-5f);
    }
}

TEST(BezierPatch, InteriorMatchesDeCasteljau)
{
    const BezierPatch patch = irregularPatch();
    for (float u = -0.25f; u <= 1.25f; u += 0.125f) {
        for (float v = -0.25f; v <= 1.25f; v += 0.125f) {
            SCOPED_TRACE(testing::Message() << "(" << u << ", " << v << ")");
            expectNear(patch.evaluate(u, v), deCasteljauPatch(patch, u, v), 1e-4f);
        }
    }
}

// Worked by hand: at t = 1/2 a cubic gives (p0 + 3 p1 + 3 p2 + p3) / 8, so the centre of a
// patch weighs point 4i + j by b_i b_j / 64 with b = 1, 3, 3, 1.
TEST(BezierPatch, WorkedValues)
{
    // Only point 5 (i = 1, j = 1) is off the origin: the centre holds 9/64 of it, the point at
    // u = 1/2 on the edge v = 0 none of it, and (1/4, 1/4) (27/64)² of it.
    BezierPatch single;
    single.controlPoints[5] = Vec3(64.0f, -128.0f, 4096.0f);
    struct Case {
        float u, v;
        Vec3 expected;
    };
    const Case cases[] = {
        {0.5f, 0.5f, Vec3(9.0f, -18.0f, 576.0f)},
        {0.5f, 0.0f, Vec3(0.0f, 0.0f, 0.0f)},
        {0.25f, 0.25f, Vec3(729.0f / 64, -729.0f / 32, 729.0f)},
        {1.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.u << ", " << c.v << ")");
        expectNear(single.evaluate(c.u, c.v), c.expected, 1e-3f);
    }
    // z = i·j over the grid is bilinear: z(u, v) = 9uv.
    BezierPatch saddle;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            saddle.controlPoints[4 * i + j] = Vec3(0.0f, 0.0f, float(i * j));
    EXPECT_NEAR(saddle.evaluate(0.5f, 0.5f).z, 2.25f, 1e-6f);
    EXPECT_NEAR(saddle.evaluate(0.2f, 0.7f).z, 9.0f * 0.2f * 0.7f, 1e-5f);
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
