// Mesh buffers: the normals and positions as stored in the buffer objects, replacement on a
// second upload, refusal of faces that name missing vertices, and what each draw mode leaves.
#include "gpu/mesh_buffer.h"

#include "geometry/mesh.h"
#include "gl_test_window.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class MeshBufferTest : public GLTest {};

struct Record {
    float position[3];
    float normal[3];
};

std::vector<Record> readVertices(const MeshBuffer& buffer)
{
    std::vector<Record> records(buffer.vertexCount());
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer.vertexBuffer());
    glGetBufferSubDataARB(GL_ARRAY_BUFFER_ARB, 0, records.size() * sizeof(Record), records.data());
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    return records;
}

std::vector<uint32_t> readIndices(const MeshBuffer& buffer)
{
    std::vector<uint32_t> indices(buffer.faceCount() * 3);
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, buffer.indexBuffer());
    glGetBufferSubDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0, indices.size() * 4, indices.data());
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    return indices;
}

std::unique_ptr<Mesh> makeMesh(const std::vector<Vec3>& positions,
                               const std::vector<MeshFace>& faces)
{
    auto mesh = std::make_unique<Mesh>(positions.size(), faces.size());
    for (size_t i = 0; i < positions.size(); ++i)
        mesh->vertices[i].position = positions[i];
    for (size_t i = 0; i < faces.size(); ++i)
        mesh->faces[i] = faces[i];
    return mesh;
}

constexpr float halfRoot2 = 0.70710678f;

TEST_F(MeshBufferTest, NormalsAsStoredInTheBuffer)
{
    const std::vector<Vec3> triangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // A unit triangle in z = 0 and one five times longer in x = 0, sharing vertices 0 and 2.
    const std::vector<Vec3> hinge = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 5}};
    struct Case {
        const char* name;
        std::vector<Vec3> positions;
        std::vector<MeshFace> faces;
        std::vector<Vec3> normals;
    } cases[] = {
        {"counter-clockwise", triangle, {{0, 1, 2}}, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}},
        {"clockwise", triangle, {{0, 2, 1}}, {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}}},
        {"shared vertices, sizes play no part",
         hinge,
         {{0, 1, 2}, {0, 3, 2}},
         {{-halfRoot2, 0, halfRoot2}, {0, 0, 1}, {-halfRoot2, 0, halfRoot2}, {-1, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mesh = makeMesh(c.positions, c.faces);
        MeshBuffer buffer;
        ASSERT_TRUE(buffer.upload(*mesh));
        ASSERT_EQ(buffer.vertexCount(), c.positions.size());
        ASSERT_EQ(buffer.faceCount(), c.faces.size());
        const std::vector<Record> records = readVertices(buffer);
        for (size_t v = 0; v < records.size(); ++v) {
            const Record& r = records[v];
            EXPECT_EQ(std::memcmp(r.position, &c.positions[v], sizeof(r.position)), 0)
                << "position of vertex " << v << " not bit-for-bit";
            EXPECT_FLOAT_EQ(r.normal[0], c.normals[v].x) << "vertex " << v;
            EXPECT_FLOAT_EQ(r.normal[1], c.normals[v].y) << "vertex " << v;
            EXPECT_FLOAT_EQ(r.normal[2], c.normals[v].z) << "vertex " << v;
        }
        std::vector<uint32_t> expected;
        for (const MeshFace& f : c.faces)
            expected.insert(expected.end(), {f.a, f.b, f.c});
        EXPECT_EQ(readIndices(buffer), expected);
    }
}

TEST_F(MeshBufferTest, SecondUploadReplacesTheFirst)
{
    MeshBuffer buffer;
    const auto first = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    const auto second =
        makeMesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}}, {{0, 1, 2}, {1, 3, 2}});
    ASSERT_TRUE(buffer.upload(*first));
    const GLuint firstVertexBuffer = buffer.vertexBuffer();
    ASSERT_TRUE(buffer.upload(*second));
    EXPECT_EQ(buffer.vertexCount(), 4u);
    EXPECT_EQ(buffer.faceCount(), 2u);
    EXPECT_EQ(readIndices(buffer), (std::vector<uint32_t>{0, 1, 2, 1, 3, 2}));
    EXPECT_FLOAT_EQ(readVertices(buffer)[3].position[0], 2.0f);
    if (buffer.vertexBuffer() != firstVertexBuffer) {
        EXPECT_FALSE(glIsBufferARB(firstVertexBuffer)) << "the first buffer was not deleted";
    }
    buffer.release();
    EXPECT_EQ(buffer.vertexBuffer(), 0u);
    EXPECT_EQ(buffer.vertexCount(), 0u);
    buffer.release();
}

TEST_F(MeshBufferTest, FaceNamingAMissingVertexIsRefused)
{
    MeshBuffer buffer;
    ASSERT_TRUE(buffer.upload(*makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}})));
    EXPECT_FALSE(buffer.upload(*makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 3}})));
    EXPECT_EQ(buffer.vertexBuffer(), 0u);
    EXPECT_EQ(buffer.faceCount(), 0u);
}

// A right triangle in window pixels, drawn white on black. Its corners sit a quarter pixel into
// their pixels, so the pixels along the bottom edge are both covered by the fill and crossed by
// the line through them, and each corner pixel holds the corner's one-pixel point.
TEST_F(MeshBufferTest, DrawModes)
{
    MeshBuffer buffer;
    ASSERT_TRUE(buffer.upload(*makeMesh({{100.25f, 100.25f, 0}, {900.25f, 100.25f, 0},
                                         {100.25f, 700.25f, 0}},
                                        {{0, 1, 2}})));
    GLfloat maxPointSize = 0.0f;
    glGetFloatv(GL_POINT_SIZE_MAX_ARB, &maxPointSize);
    // The sprite probes need sprites wider than 22 pixels and narrower than the triangle.
    ASSERT_GT(maxPointSize, 22.0f);
    ASSERT_LT(maxPointSize, 500.0f);
    struct Probe {
        const char* name;
        int x, y;
    };
    const Probe probes[] = {
        {"inside", 400, 350},          // far from every corner and edge
        {"on the bottom edge", 500, 100},
        {"at a corner", 100, 100},
        {"near a corner", 110, 110},   // inside, off the edges, within a sprite's reach
    };
    struct Case {
        const char* name;
        MeshDrawMode mode;
        bool lit[4];              // per probe, in the order above
        GLint polygonModeAfter;   // set to GL_LINE before the draw
    } cases[] = {
        {"fill", MeshDrawMode::Fill, {true, true, true, true}, GL_FILL},
        {"wireframe", MeshDrawMode::Wireframe, {false, true, true, false}, GL_FILL},
        {"points", MeshDrawMode::Points, {false, false, true, false}, GL_FILL},
        {"point sprites", MeshDrawMode::PointSprites, {false, false, true, true}, GL_LINE},
        {"unknown mode 4", static_cast<MeshDrawMode>(4), {false, false, false, false}, GL_LINE},
        {"unknown mode -1", static_cast<MeshDrawMode>(-1), {false, false, false, false}, GL_LINE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLTestWindow::usePixelProjection();
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1, 1, 1, 1);
        glPointSize(1.0f);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        buffer.draw(c.mode);
        GLint polygonMode[2] = {0, 0};
        glGetIntegerv(GL_POLYGON_MODE, polygonMode);
        EXPECT_EQ(polygonMode[0], c.polygonModeAfter);
        for (size_t p = 0; p < sizeof(probes) / sizeof(probes[0]); ++p) {
            unsigned char pixel[4];
            glReadPixels(probes[p].x, probes[p].y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            EXPECT_EQ(pixel[0] == 255, c.lit[p]) << probes[p].name << ": red " << int(pixel[0]);
        }
        if (c.mode == MeshDrawMode::PointSprites) {
            GLfloat pointSize = 0.0f;
            GLfloat pointSizeMax = 0.0f;
            glGetFloatv(GL_POINT_SIZE, &pointSize);
            glGetFloatv(GL_POINT_SIZE_MAX_ARB, &pointSizeMax);
            EXPECT_EQ(pointSize, pointSizeMax) << "sprites are drawn at the largest size";
            EXPECT_EQ(pointSizeMax, maxPointSize);
        }
        GLint boundArray = -1, boundElements = -1;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING_ARB, &boundArray);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING_ARB, &boundElements);
        EXPECT_EQ(boundArray, 0);
        EXPECT_EQ(boundElements, 0);
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_POINT_SPRITE_ARB));
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPointSize(1.0f);
}

}
