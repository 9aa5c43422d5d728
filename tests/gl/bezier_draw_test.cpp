// drawBezierPatch: on a flat grid patch the texture coordinates follow the surface
// parameters, u across and v along the strips; no strips or no columns draw nothing; captured
// through GL feedback, every quad of every strip sits at its parameters and surface point.
#include "gpu/bezier_draw.h"

#include "geometry/bezier_patch.h"
#include "gl_test_window.h"
#include "gpu/texture.h"

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

class BezierDrawTest : public GLTest {};

// Control points on a regular grid over the window rectangle (left, bottom) + (w, h):
// x grows with i (the u index) and y with j (the v index).
BezierPatch gridPatch(float left, float bottom, float w, float h)
{
    BezierPatch patch;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            patch.controlPoints[4 * i + j] = Vec3(left + w * i / 3.0f, bottom + h * j / 3.0f, 0);
    return patch;
}

struct Rgb {
    unsigned char r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

Rgb windowPixel(int x, int y)
{
    unsigned char p[4];
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

void drawInWindow(const BezierPatch& patch, int columns, int strips, const Texture& quadrants)
{
    GLTestWindow::usePixelProjection();
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    quadrants.bind(0);
    quadrants.setFilter(GL_NEAREST, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    drawBezierPatch(patch, columns, strips);
    glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    quadrants.unbind(0);
}

TEST_F(BezierDrawTest, TextureCoordinatesFollowTheSurfaceParameters)
{
    // Texel (s, t): red at (0, 0), green at (1, 0), blue at (0, 1), white at (1, 1).
    const unsigned char texels[] = {255, 0, 0, 255, 0, 255, 0, 255,
                                    0, 0, 255, 255, 255, 255, 255, 255};
    Texture quadrants;
    quadrants.create(2, 2, texels);
    const float left = 100, bottom = 50, w = 600, h = 400;
    drawInWindow(gridPatch(left, bottom, w, h), 16, 16, quadrants);
    const struct {
        float u, v;
        Rgb colour;
    } probes[] = {
        {0.25f, 0.25f, {255, 0, 0}},
        {0.75f, 0.25f, {0, 255, 0}},
        {0.25f, 0.75f, {0, 0, 255}},
        {0.75f, 0.75f, {255, 255, 255}},
        {-0.05f, 0.5f, {0, 0, 0}},   // outside the patch
        {0.5f, 1.05f, {0, 0, 0}},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE("u " + std::to_string(p.u) + ", v " + std::to_string(p.v));
        EXPECT_TRUE(windowPixel(int(left + p.u * w), int(bottom + p.v * h)) == p.colour);
    }
}

TEST_F(BezierDrawTest, NoStripsOrNoColumnsDrawNothing)
{
    const unsigned char white[] = {255, 255, 255, 255};
    Texture plain;
    plain.create(1, 1, white);
    const struct {
        int columns, strips;
    } cases[] = {{16, 0}, {0, 16}, {16, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " columns, " + std::to_string(c.strips) +
                     " strips");
        drawInWindow(gridPatch(0, 0, GLTestWindow::width, GLTestWindow::height), c.columns,
                     c.strips, plain);
        EXPECT_TRUE(windowPixel(GLTestWindow::width / 2, GLTestWindow::height / 2) ==
                    (Rgb{0, 0, 0}));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    drawInWindow(gridPatch(0, 0, GLTestWindow::width, GLTestWindow::height), 16, 16, plain);
    EXPECT_TRUE(windowPixel(GLTestWindow::width / 2, GLTestWindow::height / 2) ==
                (Rgb{255, 255, 255}));
}

// A patch that also bends in depth, kept inside the view volume of captureQuads.
BezierPatch curvedPatch()
{
    BezierPatch patch = gridPatch(100, 50, 600, 400);
    for (int k = 0; k < 16; ++k)
        patch.controlPoints[k].z = 0.1f * static_cast<float>((k * 7) % 16 - 8);
    return patch;
}

struct FeedbackVertex {
    float x, y, z;   // window coordinates
    float s, t;
};

// The polygons the patch emits, as GL feedback reports them: the GL may hand each quad of a
// strip back whole or as two triangles, so both are accepted and joined into quads.
std::vector<std::vector<FeedbackVertex>> captureQuads(const BezierPatch& patch, int columns,
                                                      int strips)
{
    GLTestWindow::usePixelProjection();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    drawBezierPatch(patch, columns, strips);
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer overflow";

    std::vector<std::vector<FeedbackVertex>> polygons;
    constexpr int vertexFloats = 3 + 4 + 4;   // position, colour, texture coordinates
    for (GLint i = 0; i < used;) {
        if (buffer[i] != GL_POLYGON_TOKEN) {
            ADD_FAILURE() << "token " << buffer[i] << " where a polygon was expected";
            break;
        }
        const int count = static_cast<int>(buffer[i + 1]);
        i += 2;
        std::vector<FeedbackVertex> polygon;
        for (int v = 0; v < count; ++v, i += vertexFloats)
            polygon.push_back(
                {buffer[i], buffer[i + 1], buffer[i + 2], buffer[i + 7], buffer[i + 8]});
        polygons.push_back(polygon);
    }
    std::vector<std::vector<FeedbackVertex>> quads;
    for (size_t p = 0; p < polygons.size(); ++p) {
        if (polygons[p].size() == 4) {
            quads.push_back(polygons[p]);
        } else if (polygons[p].size() == 3 && p + 1 < polygons.size() &&
                   polygons[p + 1].size() == 3) {
            quads.push_back(polygons[p]);
            quads.back().insert(quads.back().end(), polygons[p + 1].begin(), polygons[p + 1].end());
            ++p;
        } else {
            ADD_FAILURE() << "polygon " << p << " of " << polygons[p].size() << " vertices";
        }
    }
    return quads;
}

// Every quad of every strip in order, each corner at its surface parameters and at the surface
// point there; columns − 1 steps across, strips steps along.
TEST_F(BezierDrawTest, EmitsTheStripsQuadByQuad)
{
    const BezierPatch patch = curvedPatch();
    const struct {
        int columns, strips;
        size_t quads;   // strips × (columns − 1)
    } cases[] = {{16, 16, 240}, {4, 2, 6}, {2, 1, 1}, {16, 0, 0}, {0, 16, 0}, {16, -3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " columns, " + std::to_string(c.strips) +
                     " strips");
        const auto quads = captureQuads(patch, c.columns, c.strips);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "unbalanced begin and end";
        ASSERT_EQ(quads.size(), c.quads);
        for (size_t q = 0; q < quads.size(); ++q) {
            const int column = static_cast<int>(q) % (c.columns - 1);
            const int strip = static_cast<int>(q) / (c.columns - 1);
            std::set<std::pair<int, int>> corners;
            for (const FeedbackVertex& v : quads[q]) {
                const int i = static_cast<int>(std::lround(v.s * (c.columns - 1)));
                const int j = static_cast<int>(std::lround(v.t * c.strips));
                SCOPED_TRACE("quad " + std::to_string(q) + ", corner (" + std::to_string(i) +
                             ", " + std::to_string(j) + ")");
                corners.insert({i, j});
                EXPECT_FLOAT_EQ(v.s, static_cast<float>(i) / static_cast<float>(c.columns - 1));
                EXPECT_FLOAT_EQ(v.t, static_cast<float>(j) / static_cast<float>(c.strips));
                const Vec3 expected = patch.evaluate(v.s, v.t);
                EXPECT_NEAR(v.x, expected.x, 0.01);
                EXPECT_NEAR(v.y, expected.y, 0.01);
                EXPECT_NEAR(v.z, (1.0f - expected.z) / 2.0f, 1e-4);   // depth range [0, 1]
            }
            const std::set<std::pair<int, int>> wanted = {
                {column, strip}, {column + 1, strip}, {column, strip + 1}, {column + 1, strip + 1}};
            EXPECT_EQ(corners, wanted) << "quad " << q;
            if (HasFailure())
                return;   // the first wrong quad says enough
        }
    }
}

}
