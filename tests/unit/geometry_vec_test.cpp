// Vector arithmetic and the mesh container's construction.
#include "geometry/mesh.h"
#include "geometry/vec.h"

#include <gtest/gtest.h>

namespace {

// Compares each component with EXPECT_FLOAT_EQ, which accepts a difference of a few ulps, so
// results of float arithmetic need not match bit for bit.
void expectVec(const Vec3& actual, const Vec3& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

TEST(Vec3, CrossIsRightHanded)
{
    struct Case {
        Vec3 a, b, expected;
    };
    // The last two cases check that a vector crossed with itself gives zero, and a general case:
    // (1,2,3) x (4,5,6) = (2*6-3*5, 3*4-1*6, 1*5-2*4) = (-3, 6, -3).
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{1, 2, 3}, {1, 2, 3}, {0, 0, 0}},
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
    };
    for (const Case& c : cases) {
        // Names the operands in any failure message, since all the cases share one loop.
        SCOPED_TRACE(testing::Message() << "(" << c.a.x << "," << c.a.y << "," << c.a.z << ") x ("
                                        << c.b.x << "," << c.b.y << "," << c.b.z << ")");
        expectVec(cross(c.a, c.b), c.expected);
    }
}

TEST(Vec3, OperatorsKeepOperandOrder)
{
    expectVec(Vec3(1, 2, 3) - Vec3(1, 1, 1), Vec3(0, 1, 2));
    expectVec(Vec3(1, 2, 3) / 2.0f, Vec3(0.5f, 1, 1.5f));
    expectVec(Vec3(1, 2, 3) * -2.0f, Vec3(-2, -4, -6));

    Vec3 v(1, 2, 3);
    (v += Vec3(1, 1, 1)) *= 2.0f;
    // The chain works only if += and *= return a reference to v itself: (1,2,3) + (1,1,1) =
    // (2,3,4), then doubled to (4,6,8).
    expectVec(v, Vec3(4, 6, 8));
    (v /= 4.0f) += Vec3(0, 0, 1);
    // (4,6,8) / 4 = (1, 1.5, 2), and adding (0,0,1) gives (1, 1.5, 3).
    expectVec(v, Vec3(1, 1.5f, 3));
}

TEST(Vec3, LengthAndNormalize)
{
    // EXPECT_EQ rather than FLOAT_EQ: the length of (1,2,2), whose squares sum to 9, and the
    // length of zero must both come out exact.
    EXPECT_EQ(length(Vec3(1, 2, 2)), 3.0f);
    EXPECT_EQ(length(Vec3(0, 0, 0)), 0.0f);

    const Vec3 v(3, 4, 0);
    const Vec3 unit = normalize(v);
    EXPECT_EQ(unit.x, 0.6f);
    EXPECT_EQ(unit.y, 0.8f);
    EXPECT_EQ(unit.z, 0.0f);
    // normalize returns a new vector and leaves its argument as it was.
    expectVec(v, Vec3(3, 4, 0));
}

TEST(Vec3, Construction)
{
    const Vec3 zero;
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
    const Vec2 pair(1.5f, -2.0f);
    EXPECT_EQ(pair.x, 1.5f);
    EXPECT_EQ(pair.y, -2.0f);
}

TEST(Mesh, ConstructionDefaultsEverySlot)
{
    // A mesh of zero vertices and zero faces is allowed.
    const Mesh empty(0, 0);
    EXPECT_EQ(empty.vertexCount, 0u);
    EXPECT_EQ(empty.faceCount, 0u);

    const Mesh mesh(3, 2);
    ASSERT_EQ(mesh.vertexCount, 3u);
    ASSERT_EQ(mesh.faceCount, 2u);
    // Every vertex and face slot must start zeroed, including the reserved fields.
    for (uint32_t i = 0; i < mesh.vertexCount; ++i) {
        SCOPED_TRACE(i);
        expectVec(mesh.vertices[i].position, Vec3(0, 0, 0));
        EXPECT_EQ(mesh.vertices[i].valence, 0);
        EXPECT_EQ(mesh.vertices[i].reserved, 0);
    }
    for (uint32_t f = 0; f < mesh.faceCount; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(mesh.faces[f].a, 0u);
        EXPECT_EQ(mesh.faces[f].b, 0u);
        EXPECT_EQ(mesh.faces[f].c, 0u);
        EXPECT_EQ(mesh.faces[f].reserved, 0);
    }
}

}
