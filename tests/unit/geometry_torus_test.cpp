// Torus generator: grid layout, positions from accumulated angles, valences, orientation.
#include "geometry/torus.h"

#include "unit/mesh_checks.h"

#include <gtest/gtest.h>

namespace {

// One expected face: its index in the mesh and its three corners in order, since winding is part
// of what is checked.
struct FaceCase {
    uint32_t index;
    uint32_t a, b, c;
};

void expectFaces(const Mesh& mesh, const FaceCase* cases, size_t count)
{
    for (size_t k = 0; k < count; ++k) {
        const FaceCase& expected = cases[k];
        SCOPED_TRACE(testing::Message() << "face " << expected.index);
        // The index is checked first, so a wrong count stops the case before faces is read out of
        // range; the ASSERT leaves only this helper.
        ASSERT_LT(expected.index, mesh.faceCount);
        const MeshFace& face = mesh.faces[expected.index];
        EXPECT_EQ(face.a, expected.a);
        EXPECT_EQ(face.b, expected.b);
        EXPECT_EQ(face.c, expected.c);
        EXPECT_EQ(face.reserved, 0);
    }
}

void expectValenceSix(const Mesh& mesh)
{
    for (uint32_t i = 0; i < mesh.vertexCount; ++i)
        EXPECT_EQ(mesh.vertices[i].valence, 6) << "vertex " << i;
}

TEST(GenerateTorus, ThreeByThreeGrid)
{
    // Vertices are numbered ring × sides + side, so ring 1 starts at 3. Each grid cell yields two
    // faces, such as (3, 0, 1) and (1, 4, 3), and the last ring wraps back to ring 0 in faces 12
    // to 17.
    const auto mesh = generateTorus(1.5f, 3, 2.0f, 3);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->vertexCount, 9u);
    ASSERT_EQ(mesh->faceCount, 18u);
    const FaceCase faces[] = {
        {0, 3, 0, 1},  {1, 1, 4, 3},  {2, 4, 1, 2},  {3, 2, 5, 4},  {4, 5, 2, 0},  {5, 0, 3, 5},
        {6, 6, 3, 4},  {7, 4, 7, 6},  {8, 7, 4, 5},  {9, 5, 8, 7},  {10, 8, 5, 3}, {11, 3, 6, 8},
        {12, 0, 6, 7}, {13, 7, 1, 0}, {14, 1, 7, 8}, {15, 8, 2, 1}, {16, 2, 8, 6}, {17, 6, 0, 2},
    };
    expectFaces(*mesh, faces, std::size(faces));
    expectValenceSix(*mesh);
}

TEST(GenerateTorus, ShowTorusLayout)
{
    const auto mesh = generateTorus(1.5f, 16, 2.0f, 16);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->vertexCount, 256u);
    ASSERT_EQ(mesh->faceCount, 512u);
    // Face 511 closes both seams at once: 240 is ring 15, side 0, and 15 is ring 0, side 15.
    const FaceCase faces[] = {
        {0, 16, 0, 1}, {1, 1, 17, 16}, {510, 15, 255, 240}, {511, 240, 0, 15},
    };
    expectFaces(*mesh, faces, std::size(faces));
    expectValenceSix(*mesh);
}

TEST(GenerateTorus, ShowTorusPositions)
{
    const auto mesh = generateTorus(1.5f, 16, 2.0f, 16);
    ASSERT_TRUE(mesh);
    struct Case {
        uint32_t index;
        float x, y, z;
        float tolerance;   // 0: exact
    };
    // Worked positions use index = 16 × ring + side. Vertex 16 is ring 1, turned 22.5° about y,
    // giving 3.5 cos 22.5° ≈ 3.2336 and 3.5 sin 22.5° ≈ 1.3394. Vertex 64 is a quarter turn, and
    // vertex 136 is ring 8, side 8, the inner point at distance 2 − 1.5 = 0.5 on −x.
    const Case cases[] = {
        {0, 3.5f, 0.0f, 0.0f, 0.0f},
        // The accumulated quarter turn of φ lies just past π/2, so R falls just short of 2.
        {4, 1.9999999f, 1.5f, 0.0f, 0.0f},
        {16, 3.2336f, 0.0f, 1.3394f, 1e-4f},
        {64, 0.0f, 0.0f, 3.5f, 1e-6f},
        {136, -0.5f, 0.0f, 0.0f, 1e-6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vertex " << c.index);
        const Vec3& p = mesh->vertices[c.index].position;
        if (c.tolerance == 0.0f) {
            EXPECT_EQ(p.x, c.x);
            EXPECT_EQ(p.y, c.y);
            EXPECT_EQ(p.z, c.z);
        } else {
            EXPECT_NEAR(p.x, c.x, c.tolerance);
            EXPECT_NEAR(p.y, c.y, c.tolerance);
            EXPECT_NEAR(p.z, c.z, c.tolerance);
        }
    }
    for (uint32_t i = 0; i < mesh->vertexCount; ++i) {
        const Vec3& p = mesh->vertices[i].position;
        const double fromCircle = std::hypot(std::hypot(p.x, p.z) - 2.0, p.y);
        // Each vertex must lie 1.5, the tube radius, from the centre circle of radius 2 in the x–z
        // plane.
        EXPECT_NEAR(fromCircle, 1.5, 1e-6) << "vertex " << i;
    }
}

TEST(GenerateTorus, EveryFaceFacesOutOfTheTube)
{
    struct Case {
        float tubeRadius;
        int rings;
        float centreRadius;
        int sides;
    };
    // Rings and sides differ in the last two cases, so swapped counts would change the vertex
    // layout the orientation check walks.
    const Case cases[] = {{1.5f, 16, 2.0f, 16}, {0.5f, 7, 3.0f, 5}, {1.0f, 24, 1.5f, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rings << " x " << c.sides);
        const auto mesh = generateTorus(c.tubeRadius, c.rings, c.centreRadius, c.sides);
        ASSERT_TRUE(mesh);
        ASSERT_EQ(mesh->vertexCount, static_cast<uint32_t>(c.rings * c.sides));
        for (uint32_t f = 0; f < mesh->faceCount; ++f) {
            const MeshFace& face = mesh->faces[f];
            ASSERT_LT(face.a, mesh->vertexCount);
            ASSERT_LT(face.b, mesh->vertexCount);
            ASSERT_LT(face.c, mesh->vertexCount);
            EXPECT_GT(meshchecks::outwardness(*mesh, face, c.centreRadius), 0.5) << "face " << f;
        }
        expectValenceSix(*mesh);
    }
}

TEST(GenerateTorus, NonPositiveCountsGiveAnEmptyMesh)
{
    // Zero or negative counts give an empty mesh, not a null pointer.
    const int counts[][2] = {{0, 16}, {16, 0}, {0, 0}, {-3, 4}, {4, -3}};
    for (const auto& c : counts) {
        SCOPED_TRACE(testing::Message() << c[0] << " x " << c[1]);
        const auto mesh = generateTorus(1.5f, c[0], 2.0f, c[1]);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->vertexCount, 0u);
        EXPECT_EQ(mesh->faceCount, 0u);
    }
}

}
