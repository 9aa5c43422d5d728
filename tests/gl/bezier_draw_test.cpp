// drawBezierPatch: on a flat grid patch the texture coordinates follow the surface
// parameters, u across and v along the strips; no strips or no columns draw nothing.
#include "gpu/bezier_draw.h"

#include "geometry/bezier_patch.h"
#include "gl_test_window.h"
#include "gpu/texture.h"

#include <string>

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
    glViewport(0, 0, GLTestWindow::width, GLTestWindow::height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, GLTestWindow::width, 0, GLTestWindow::height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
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

}
