// Twist deformer: the axis table, the extent scale and the cases that must leave a mesh alone.
#include "geometry/subdivide.h"
#include "geometry/torus.h"
#include "geometry/twist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

std::unique_ptr<Mesh> meshOf(const std::vector<Vec3>& points)
{
    // The mesh has vertices only, with no faces, since the twist is checked on positions alone.
    auto mesh = std::make_unique<Mesh>(static_cast<uint32_t>(points.size()), 0);
    for (size_t i = 0; i < points.size(); ++i)
        mesh->vertices[i].position = points[i];
    return mesh;
}

// Any axis other than 0 or 1 reads z.
double component(const Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The rotation the twist must apply, computed independently in double: angle proportional to
// the coordinate along the axis, full `turns` at |coordinate| = scale.
Vec3 twisted(const Vec3& v, int axis, double turns, double scale)
{
    // Worked: about x with 0.25 turns and scale 3.5, x = 3.5 gives theta = π/2, so (3.5, 1, 0)
    // becomes (3.5, 0, 1), while x = 0 stays put.
    const double theta = turns * component(v, axis) / scale * 2.0 * M_PI;
    const double c = std::cos(theta), s = std::sin(theta);
    // Each case turns the two other coordinates in the sense AxesAndSenses expects: y towards z
    // about x, x towards z about y, and x towards y about z.
    switch (axis) {
    case 0: return Vec3(v.x, float(v.y * c - v.z * s), float(v.y * s + v.z * c));
    case 1: return Vec3(float(v.x * c - v.z * s), v.y, float(v.x * s + v.z * c));
    default: return Vec3(float(v.x * c - v.y * s), float(v.x * s + v.y * c), v.z);
    }
}

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool sameBytes(const Mesh& a, const Mesh& b)
{
    // Raw bytes cover valence and reserved as well as positions; faces are not compared.
    return a.vertexCount == b.vertexCount &&
           std::memcmp(a.vertices.get(), b.vertices.get(), a.vertexCount * sizeof(MeshVertex)) == 0;
}

TEST(TwistMesh, AxesAndSenses)
{
    const float r = std::sqrt(0.5f);
    struct Case {
        const char* name;
        uint16_t axis;
        float turns;
        std::vector<Vec3> before, after;
    };
    // The scale is the largest absolute coordinate along the axis. In the last case that is 4, so
    // x = −4 turns −1/4 and x = 2 turns 1/8, giving (r, r). In the first case, x = 1.75 turns 1/8
    // and (0, 2) goes to (−2r, 2r).
    const Case cases[] = {
        {"x, both ends of a 3.5 extent", 0, 0.25f,
         {{3.5f, 1, 0}, {-3.5f, 1, 0}, {0, 1, 0}, {1.75f, 0, 2}},
         {{3.5f, 0, 1}, {-3.5f, 0, -1}, {0, 1, 0}, {1.75f, -2 * r, 2 * r}}},
        {"y turns +x towards +z", 1, 0.25f,
         {{1, 2, 0}, {1, -2, 0}, {0, 1, 1}},
         {{0, 2, 1}, {0, -2, -1}, {-r, 1, r}}},
        {"z", 2, 0.25f,
         {{1, 0, 2}, {0, 1, -2}, {0, 0, -1}},
         {{0, 1, 2}, {1, 0, -2}, {0, 0, -1}}},
        {"negative half turn", 0, -0.5f,
         {{2, 0, 1}, {-1, 0, 0}},
         {{2, 0, -1}, {-1, 0, 0}}},
        {"extent from the negative side", 0, 0.25f,
         {{-4, 1, 0}, {2, 1, 0}},
         {{-4, 0, -1}, {2, r, r}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = meshOf(c.before);
        twistMesh(*mesh, c.axis, c.turns);
        for (size_t i = 0; i < c.after.size(); ++i) {
            SCOPED_TRACE(i);
            expectNear(mesh->vertices[i].position, c.after[i], 1e-6f);
        }
    }
}

TEST(TwistMesh, ShowTorusScalesByItsOuterRadius)
{
    auto mesh = generateTorus(1.5f, 16, 2.0f, 16);
    ASSERT_TRUE(mesh);
    const auto original = generateTorus(1.5f, 16, 2.0f, 16);
    // For the show torus the scale is the outer radius 3.5; x, the axis coordinate, must stay bit
    // for bit, and valences must be untouched.
    twistMesh(*mesh, 0, 0.25f);
    for (uint32_t i = 0; i < mesh->vertexCount; ++i) {
        SCOPED_TRACE(i);
        const Vec3& before = original->vertices[i].position;
        expectNear(mesh->vertices[i].position, twisted(before, 0, 0.25, 3.5), 2e-6f);
        EXPECT_EQ(mesh->vertices[i].position.x, before.x);
        EXPECT_EQ(mesh->vertices[i].valence, 6);
    }
}

TEST(TwistMesh, SecondShowTwistScalesByTheSubdividedExtent)
{
    auto coarse = generateTorus(1.5f, 16, 2.0f, 16);
    ASSERT_TRUE(coarse);
    twistMesh(*coarse, 0, 0.25f);
    auto fine = subdivideMesh(*coarse, nullptr, 1.0f);
    ASSERT_TRUE(fine);
    std::vector<Vec3> before(fine->vertexCount);
    double largest = 0.0;
    for (uint32_t i = 0; i < fine->vertexCount; ++i) {
        before[i] = fine->vertices[i].position;
        largest = std::max(largest, std::fabs(double(before[i].y)));
    }
    // The scale for the second twist is about 2.352, measured on the subdivided mesh it is given
    // rather than taken from the coarse torus.
    EXPECT_NEAR(largest, 2.352, 0.0005);

    twistMesh(*fine, 1, -0.25f);
    for (uint32_t i = 0; i < fine->vertexCount; ++i) {
        SCOPED_TRACE(i);
        expectNear(fine->vertices[i].position, twisted(before[i], 1, -0.25, largest), 4e-6f);
    }
}

TEST(TwistMesh, LeavesTheMeshAloneWhenThereIsNothingToTurn)
{
    struct Case {
        uint16_t axis;
        float turns;
    };
    // Zero turns on each axis, and the axes 3 and 65535, must all leave the bytes unchanged.
    const Case cases[] = {{0, 0.0f}, {1, 0.0f}, {2, 0.0f}, {3, 0.25f}, {65535, -0.25f}};
    const auto original = generateTorus(1.5f, 16, 2.0f, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis << ", turns " << c.turns);
        auto mesh = generateTorus(1.5f, 16, 2.0f, 16);
        twistMesh(*mesh, c.axis, c.turns);
        EXPECT_TRUE(sameBytes(*mesh, *original));
    }

    // No extent along y: no scale to measure angles by.
    auto flat = meshOf({{1, 0, 2}, {-3, 0, 1}});
    const auto flatCopy = meshOf({{1, 0, 2}, {-3, 0, 1}});
    // Both points have y = 0, so the measured extent is 0 and the bytes must come back as they
    // were.
    twistMesh(*flat, 1, 0.25f);
    EXPECT_TRUE(sameBytes(*flat, *flatCopy));

    Mesh empty(0, 0);
    // An empty mesh has no coordinate to take a largest absolute value from and must come through
    // with zero vertices.
    twistMesh(empty, 0, 0.25f);
    EXPECT_EQ(empty.vertexCount, 0u);
}

}
