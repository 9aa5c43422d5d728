// Mesh buffers: the normals and positions as stored in the buffer objects, replacement on a
// second upload, refusal of faces that name missing vertices, what each draw mode leaves, and
// the faces reordered nearest first.
#include "gpu/mesh_buffer.h"

#include "geometry/mesh.h"
#include "gl_test_window.h"
#include "gpu/texture.h"
#include "test_program.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class MeshBufferTest : public GLTest {};

// One vertex as the tests expect it in the vertex buffer: three position floats and then three
// normal floats, 24 bytes with no gap. readVertices reads the buffer as an array of these, so any
// other stride or order would misread every vertex after the first.
struct Record {
    float position[3];
    float normal[3];
};

// Copies vertexCount() records from the start of the vertex buffer, then unbinds GL_ARRAY_BUFFER
// so the helper leaves no binding behind.
std::vector<Record> readVertices(const MeshBuffer& buffer)
{
    std::vector<Record> records(buffer.vertexCount());
    glBindBuffer(GL_ARRAY_BUFFER, buffer.vertexBuffer());
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, records.size() * sizeof(Record), records.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return records;
}

// The face indices, then the edges' pairs.
std::vector<uint16_t> readIndices(const MeshBuffer& buffer)
{
    // The index count is faceCount × 3 plus edgeCount × 2. For the second mesh of
    // SecondUploadReplacesTheFirst, 2 faces and 5 edges give 6 + 10 = 16 indices, the length of
    // the vector it expects.
    std::vector<uint16_t> indices(buffer.faceCount() * 3 + buffer.edgeCount() * 2);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.indexBuffer());
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indices.size() * sizeof(uint16_t), indices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return indices;
}

// Sets only positions and faces; the other vertex fields keep whatever Mesh's constructor gives
// them.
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

// √2 / 2, each nonzero component of the unit vector halfway between +z and -x.
constexpr float halfRoot2 = 0.70710678f;

TEST_F(MeshBufferTest, NormalsAsStoredInTheBuffer)
{
    // The three cases trace the normal rule. For the triangle, (1,0,0) × (0,1,0) = (0,0,1) with
    // corners 0,1,2, and the order 0,2,1 gives (0,0,-1). In the hinge, face 0,3,2 gives (0,0,5) ×
    // (0,1,0) = (-5,0,0), so its unit normal is (-1,0,0). Vertices 0 and 2 get (0,0,1) + (-1,0,0)
    // normalised, which is (-halfRoot2, 0, halfRoot2). Summing unnormalised cross products would
    // give (-5,0,1)/√26 instead.
    const std::vector<Vec3> triangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // A unit triangle in z = 0 and one five times longer in x = 0, sharing vertices 0 and 2.
    const std::vector<Vec3> hinge = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 5}};
    // One upload case: the mesh, and the normal expected for each vertex in vertex order.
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
        // Tags every failure inside the loop with the case's name.
        SCOPED_TRACE(c.name);
        const auto mesh = makeMesh(c.positions, c.faces);
        MeshBuffer buffer;
        ASSERT_TRUE(buffer.upload(*mesh));
        ASSERT_EQ(buffer.vertexCount(), c.positions.size());
        ASSERT_EQ(buffer.faceCount(), c.faces.size());
        const std::vector<Record> records = readVertices(buffer);
        for (size_t v = 0; v < records.size(); ++v) {
            const Record& r = records[v];
            // Positions must reach the buffer unchanged, bit for bit. The memcmp covers 12 bytes
            // of the Vec3, so it relies on x, y and z being its first three floats.
            EXPECT_EQ(std::memcmp(r.position, &c.positions[v], sizeof(r.position)), 0)
                << "position of vertex " << v << " not bit-for-bit";
            // Normals are computed, so they are compared within EXPECT_FLOAT_EQ's few-ULP
            // tolerance rather than bit for bit.
            EXPECT_FLOAT_EQ(r.normal[0], c.normals[v].x) << "vertex " << v;
            EXPECT_FLOAT_EQ(r.normal[1], c.normals[v].y) << "vertex " << v;
            EXPECT_FLOAT_EQ(r.normal[2], c.normals[v].z) << "vertex " << v;
        }
        // The expected face part is each face's corners in their given order, narrowed to 16 bits.
        std::vector<uint16_t> expected;
        for (const MeshFace& f : c.faces)
            expected.insert(expected.end(), {uint16_t(f.a), uint16_t(f.b), uint16_t(f.c)});
        std::vector<uint16_t> faceIndices = readIndices(buffer);
        // Truncating drops the edge pairs that follow the faces, so only the face part is
        // compared.
        faceIndices.resize(expected.size());
        EXPECT_EQ(faceIndices, expected);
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
    // Five edges: the shared side 1-2 once.
    EXPECT_EQ(buffer.edgeCount(), 5u);
    // After the six face indices come the edge pairs. Each pair has its lower index first, and the
    // pairs are sorted ascending: (0,1), (0,2), (1,2), (1,3), (2,3). The side 1-2, which both
    // faces have, appears once.
    EXPECT_EQ(readIndices(buffer), (std::vector<uint16_t>{0, 1, 2, 1, 3, 2, 0, 1, 0, 2, 1, 2, 1, 3, 2, 3}));
    // Only the second mesh has x = 2 at vertex 3, so this shows the vertex data was replaced, not
    // just the counts.
    EXPECT_FLOAT_EQ(readVertices(buffer)[3].position[0], 2.0f);
    // The buffer may keep the same GL name. Only when a new name came back must the old one be
    // gone, so both reuse and delete-and-recreate pass.
    if (buffer.vertexBuffer() != firstVertexBuffer) {
        EXPECT_FALSE(glIsBuffer(firstVertexBuffer)) << "the first buffer was not deleted";
    }
    buffer.release();
    EXPECT_EQ(buffer.vertexBuffer(), 0u);
    EXPECT_EQ(buffer.vertexCount(), 0u);
    // A second release, on an already released buffer, must be harmless.
    buffer.release();
}

TEST_F(MeshBufferTest, FaceNamingAMissingVertexOrTooManyVerticesAreRefused)
{
    MeshBuffer buffer;
    // A good mesh first, so the refused upload below has earlier contents to discard.
    ASSERT_TRUE(buffer.upload(*makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}})));
    // Face {0,1,3} names vertex 3 of a three-vertex mesh.
    EXPECT_FALSE(buffer.upload(*makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 3}})));
    // A refused upload does not keep the previous mesh; it leaves the buffer empty.
    EXPECT_EQ(buffer.vertexBuffer(), 0u);
    EXPECT_EQ(buffer.faceCount(), 0u);
    // 16-bit indices name 65536 vertices at most.
    for (const uint32_t vertices : {MeshBuffer::maxVertices, MeshBuffer::maxVertices + 1}) {
        auto mesh = std::make_unique<Mesh>(vertices, 1);
        // The face uses the last vertex, so the largest index the mesh needs is the one tested.
        // The upload must succeed exactly when the count is within maxVertices, and fail one past
        // it.
        mesh->faces[0] = MeshFace(0, 1, vertices - 1);
        EXPECT_EQ(buffer.upload(*mesh), vertices <= MeshBuffer::maxVertices) << vertices << " vertices";
    }
}

// A right triangle in window pixels, drawn white on black. Its corners sit a quarter pixel into
// their pixels, so the pixels along the bottom edge are both covered by the fill and crossed by
// the line through them, and each corner pixel holds the corner's one-pixel point.
// The faces as corner triples, in buffer order.
std::vector<std::array<uint16_t, 3>> faceTriples(const std::vector<uint16_t>& indices, uint32_t faces)
{
    // Splits only the first faces × 3 indices into triples, ignoring the edge pairs after them.
    // Whole faces can then be sorted and compared as units while each keeps its corner order.
    std::vector<std::array<uint16_t, 3>> triples(faces);
    for (uint32_t f = 0; f < faces; ++f)
        triples[f] = {indices[f * 3], indices[f * 3 + 1], indices[f * 3 + 2]};
    return triples;
}

// Fragments that pass GL_LESS when the buffer fills the cleared window.
GLuint samplesPassed(const MeshBuffer& buffer)
{
    // Clearing depth as well as colour makes each call start from an empty depth buffer, so counts
    // from separate calls can be compared. With GL_LESS, a fragment behind one already drawn fails
    // and is not counted.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GLuint query = 0, samples = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    buffer.draw(MeshDrawMode::Fill);
    glEndQuery(GL_SAMPLES_PASSED);
    // Asking for GL_QUERY_RESULT waits until the draw's count is available.
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    glDeleteQueries(1, &query);
    return samples;
}

TEST_F(MeshBufferTest, FacesOrderedNearestFirstAreTheSameFacesAndHideTheLayersBehind)
{
    // Four 200 × 200 pixel squares stacked in depth, uploaded farthest first (the eye looks
    // down -z, so z = 0.75 is nearest).
    std::vector<Vec3> positions;
    std::vector<MeshFace> faces;
    for (const float z : {-0.75f, -0.25f, 0.25f, 0.75f}) {
        // The index of the square's first vertex: 0, 4, 8 and 12 for the four layers.
        const uint32_t first = static_cast<uint32_t>(positions.size());
        positions.insert(positions.end(), {{100, 100, z}, {300, 100, z}, {300, 300, z}, {100, 300, z}});
        // The two triangles share the diagonal first–first+2. Since they do not both cover a
        // pixel, each layer contributes exactly 200 × 200 samples.
        faces.push_back({first, first + 1, first + 2});
        faces.push_back({first, first + 2, first + 3});
    }
    MeshBuffer buffer;
    ASSERT_TRUE(buffer.upload(*makeMesh(positions, faces)));
    const std::vector<uint16_t> uploaded = readIndices(buffer);

    ShaderProgram plain;
    ASSERT_TRUE(TestProgram::create(plain, false));
    const unsigned char white[4] = {255, 255, 255, 255};
    Texture whiteTexture;
    whiteTexture.create(1, 1, white);
    whiteTexture.bind(0);
    TestProgram::use(plain, 1, 1, 1, 1);
    glViewport(0, 0, GLTestWindow::width, GLTestWindow::height);
    // Culling is off so neither winding is dropped, and blending is off. Depth writes with GL_LESS
    // make a nearer layer hide every layer drawn after it.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    const GLuint squarePixels = 200 * 200;
    // Farthest first, each layer is nearer than everything already drawn, so 4 × 40000 = 160000
    // fragments pass.
    EXPECT_EQ(samplesPassed(buffer), 4 * squarePixels) << "farthest first, every layer is shaded";

    // With identity, the faces are ordered by their own z. The z = 0.75 layer is drawn first, and
    // the three layers behind fail GL_LESS, leaving 40000.
    buffer.orderFacesNearestFirst(identityMatrix());
    const std::vector<uint16_t> ordered = readIndices(buffer);
    EXPECT_EQ(samplesPassed(buffer), squarePixels) << "nearest first, only the front layer is shaded";
    glDisable(GL_DEPTH_TEST);
    ShaderProgram::useNone();
    whiteTexture.unbind(0);

    ASSERT_EQ(ordered.size(), uploaded.size());
    // The eight faces fill the first 24 indices. Reordering may only permute that part, so the
    // edge pairs from index 24 on must be untouched.
    EXPECT_TRUE(std::equal(uploaded.begin() + 24, uploaded.end(), ordered.begin() + 24)) << "edges unchanged";
    auto before = faceTriples(uploaded, 8), after = faceTriples(ordered, 8);
    // Each square lies at one z, so its first corner gives the face's depth. Depth must not
    // increase from one face to the next, which puts the largest z, the nearest, first.
    for (size_t f = 1; f < after.size(); ++f)
        EXPECT_GE(positions[after[f - 1][0]].z, positions[after[f][0]].z) << "face " << f;
    // Sorting both lists and comparing them checks the same faces are present. A rotated or
    // reversed triple such as {1,2,0} would be a different array and fail.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after) << "the same faces, each with its corners in their order";
}

TEST_F(MeshBufferTest, DrawModes)
{
    MeshBuffer buffer;
    // The corners sit a quarter pixel past 100, so their points land in pixel (100,100). The
    // bottom edge at y = 100.25 runs below the centre of pixel row 100.
    ASSERT_TRUE(buffer.upload(*makeMesh({{100.25f, 100.25f, 0}, {900.25f, 100.25f, 0},
                                         {100.25f, 700.25f, 0}},
                                        {{0, 1, 2}})));
    GLfloat pointSizes[2] = {0.0f, 0.0f};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, pointSizes);
    // The sprite probes need sprites wider than 22 pixels and narrower than the triangle.
    ASSERT_GT(pointSizes[1], 22.0f);
    // The near-corner probe at (110,110) has its centre 10.25 pixels from the corner, so a sprite
    // must be over 22 pixels wide to reach it. Under 500 pixels, the sprite's half width stays
    // below the 300-pixel horizontal distance to the inside probe at (400,350).
    ASSERT_LT(pointSizes[1], 500.0f);
    ShaderProgram plain, sprites;
    ASSERT_TRUE(TestProgram::create(plain, false));
    // The second argument picks the sprite variant, which is used only for PointSprites.
    ASSERT_TRUE(TestProgram::create(sprites, true));
    const unsigned char white[4] = {255, 255, 255, 255};
    Texture whiteTexture;
    whiteTexture.create(1, 1, white);
    struct Probe {
        const char* name;
        int x, y;
    };
    // "inside" passes the triangle's test: (400-100)/800 + (350-100)/600 ≈ 0.79, which is below 1.
    const Probe probes[] = {
        {"inside", 400, 350},          // far from every corner and edge
        {"on the bottom edge", 500, 100},
        {"at a corner", 100, 100},
        {"near a corner", 110, 110},   // inside, off the edges, within a sprite's reach
    };
    struct Case {
        const char* name;
        MeshDrawMode mode;
        // lit[p] says whether probe p must read red 255 after the draw; every other probe must
        // read something else.
        bool lit[4];   // per probe, in the order above
    } cases[] = {
        {"fill", MeshDrawMode::Fill, {true, true, true, true}},
        {"wireframe", MeshDrawMode::Wireframe, {false, true, true, false}},
        {"points", MeshDrawMode::Points, {false, false, true, false}},
        {"point sprites", MeshDrawMode::PointSprites, {false, false, true, true}},
        {"unknown mode 4", static_cast<MeshDrawMode>(4), {false, false, false, false}},
        {"unknown mode -1", static_cast<MeshDrawMode>(-1), {false, false, false, false}},
    };
    // Each case resets the viewport, disables culling, depth and blending and clears to black, so
    // what one mode left cannot light another mode's probes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glViewport(0, 0, GLTestWindow::width, GLTestWindow::height);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        whiteTexture.bind(0);
        const ShaderProgram& program = c.mode == MeshDrawMode::PointSprites ? sprites : plain;
        TestProgram::use(program, 1, 1, 1, 1);
        // Passes the location of the chosen program's pointSize uniform; the sprite checks below
        // expect sprites pointSizes[1] wide.
        buffer.draw(c.mode, program.uniform("pointSize"));
        for (size_t p = 0; p < sizeof(probes) / sizeof(probes[0]); ++p) {
            unsigned char pixel[4];
            glReadPixels(probes[p].x, probes[p].y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            // Only the red channel decides lit, because green and blue carry gl_PointCoord in
            // sprite mode.
            EXPECT_EQ(pixel[0] == 255, c.lit[p]) << probes[p].name << ": red " << int(pixel[0]);
        }
        if (c.mode == MeshDrawMode::PointSprites) {
            // The sprite is pointSizes[1] wide about the corner, gl_PointCoord running across it
            // left to right and top to bottom (the window's y runs upward).
            const int half = static_cast<int>(pointSizes[1] / 2) - 2;
            unsigned char centre[4], right[4], top[4];
            glReadPixels(100, 100, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
            glReadPixels(100 + half, 100, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, right);
            glReadPixels(100, 100 + half, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, top);
            // Green follows gl_PointCoord.x and blue gl_PointCoord.y. About 128 in the middle is
            // 0.5 × 255; near 255 at the right edge is 1; near 0 at the top is y = 0.
            EXPECT_NEAR(centre[1], 128, 8) << "gl_PointCoord.x at the sprite's centre";
            EXPECT_GT(right[1], 245) << "gl_PointCoord.x at the sprite's right edge";
            EXPECT_LT(top[2], 10) << "gl_PointCoord.y at the sprite's top edge";
            // The sprite draw must not leave program point size or point sprites switched on for
            // later draws.
            EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_POINT_SIZE));
            EXPECT_FALSE(glIsEnabled(GL_POINT_SPRITE));
        }
        // After every mode, unknown ones included, draw must leave no array or element buffer
        // bound and the position and normal attribute arrays disabled.
        GLint boundArray = -1, boundElements = -1, positionArray = -1, normalArray = -1;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &boundArray);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &boundElements);
        glGetVertexAttribiv(positionAttribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &positionArray);
        glGetVertexAttribiv(normalAttribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &normalArray);
        EXPECT_EQ(boundArray, 0);
        EXPECT_EQ(boundElements, 0);
        EXPECT_EQ(positionArray, 0);
        EXPECT_EQ(normalArray, 0);
    }
    ShaderProgram::useNone();
    whiteTexture.unbind(0);
}

}
