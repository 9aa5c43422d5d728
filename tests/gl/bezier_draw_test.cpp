// The sheet's strips through the draw stream: on a flat grid patch the texture coordinates
// follow the surface parameters, u across and v along the strips; no strips or no columns
// draw nothing; every quad of every strip is covered exactly once, with no gap and no overlap.
#include "geometry/bezier_patch.h"
#include "gl_test_window.h"
#include "gpu/draw_stream.h"
#include "gpu/texture.h"
#include "test_program.h"

#include <string>
#include <vector>

namespace {

class BezierDrawTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        ASSERT_TRUE(DrawStream::create());
        ASSERT_TRUE(TestProgram::create(program, false));
    }

    void TearDown() override
    {
        ShaderProgram::useNone();
        program.destroy();
        DrawStream::release();
        GLTest::TearDown();
    }

    // Draws the patch tessellated into columns × strips over black, with texture on unit 0,
    // each fragment's colour scaled by `level` and added to what is there.
    void drawInWindow(const BezierPatch& patch, int columns, int strips, const Texture& texture,
                      float level = 1.0f)
    {
        glViewport(0, 0, GLTestWindow::width, GLTestWindow::height);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        texture.bind(0);
        texture.setFilter(GL_NEAREST, GL_NEAREST);
        TestProgram::use(program, level, level, level, 1.0f);
        std::vector<BezierVertex> vertices;
        tessellateBezierPatch(patch, columns, strips, vertices);
        DrawStream::drawStrips(vertices, columns, strips);
        ShaderProgram::useNone();
        texture.unbind(0);
        glDisable(GL_BLEND);
    }

    ShaderProgram program;
};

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
    } cases[] = {{16, 0}, {0, 16}, {1, 16}, {16, -3}};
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

// Drawn additively at a quarter of full light, a pixel covered twice shows twice that and a
// missed pixel shows nothing: inside the patch every pixel must show it once.
TEST_F(BezierDrawTest, EveryQuadOfEveryStripIsCoveredOnce)
{
    const unsigned char white[] = {255, 255, 255, 255};
    Texture plain;
    plain.create(1, 1, white);
    const float left = 100, bottom = 50, w = 600, h = 400;
    const struct {
        int columns, strips;
    } cases[] = {{16, 16}, {4, 2}, {2, 1}, {7, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " columns, " + std::to_string(c.strips) + " strips");
        drawInWindow(gridPatch(left, bottom, w, h), c.columns, c.strips, plain, 0.25f);
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glReadPixels(static_cast<int>(left), static_cast<int>(bottom), static_cast<int>(w), static_cast<int>(h),
                     GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        long wrong = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            wrong += pixels[i] != 64;
        EXPECT_EQ(wrong, 0) << "pixels covered other than once";
    }
}
