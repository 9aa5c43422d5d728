// The start-up mesh pipeline as a whole.
#include "geometry/show_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(BuildShowMesh, CountsValencesAndExtent)
{
    // The expected counts are those one subdivision of the 16 by 16 torus gives in the subdivide
    // tests: 256 vertices become 1024 and 512 faces become 2048. The bound 3.5 is that torus's
    // outer radius, centre radius 2 plus tube radius 1.5.
    const auto mesh = buildShowMesh();
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->vertexCount, 1024u);
    ASSERT_EQ(mesh->faceCount, 2048u);
    for (uint32_t i = 0; i < mesh->vertexCount; ++i) {
        EXPECT_EQ(mesh->vertices[i].valence, 6) << "vertex " << i;
        const Vec3& p = mesh->vertices[i].position;
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
        EXPECT_LT(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 3.5f) << "vertex " << i;
    }
    for (uint32_t f = 0; f < mesh->faceCount; ++f) {
        EXPECT_LT(mesh->faces[f].a, 1024u);
        EXPECT_LT(mesh->faces[f].b, 1024u);
        EXPECT_LT(mesh->faces[f].c, 1024u);
    }
}

}
