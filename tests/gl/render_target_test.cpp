// Render targets as framebuffer objects of the window's context: fresh contents, drawing
// visible at every built mipmap level, a target read while drawing into another, the window's
// framebuffer and viewport given back, no extra context, and the failure and empty-target paths.
#include "gpu/render_target.h"

#include "gl_test_window.h"

#include <string>
#include <vector>

namespace {

class RenderTargetTest : public GLTest {};

using Pixels = std::vector<unsigned char>;

// The length of the full mipmap chain. Each side halves, rounding down and never below 1, until
// both are 1. For 64 × 32: 64×32, 32×16, 16×8, 8×4, 4×2, 2×1, 1×1, which is 7 levels; 32 × 16
// gives 6.
int levelCount(int width, int height)
{
    int levels = 1;
    while (width > 1 || height > 1) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        ++levels;
    }
    return levels;
}

// Reads one level of the target's texture in the current context.
Pixels readLevel(RenderTarget& target, int level)
{
    // Binds to unit 0 and asks GL for that level's size. A missing level reads as 0 × 0 and yields
    // an empty vector, which expectUniform rejects.
    target.bindAsTexture(0);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
    // The size_t cast keeps w × h × 4 from being computed in int.
    Pixels pixels(static_cast<size_t>(w) * h * 4);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    target.releaseTexture(0);
    return pixels;
}

// One quad over the whole viewport (identity matrices), texture (0, 0) at the bottom left.
void drawWholeViewQuad()
{
    // Under identity matrices, corners at ±1 cover all of clip space and so the whole viewport.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
}

// Covers the current viewport with one colour, modulated by the texture on unit 0 if asked.
void fillWith(const unsigned char rgba[4], bool textured = false)
{
    // Both matrices are reset so the quad covers the viewport whatever an earlier test left.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    // When textured, the colour is combined with the texture through the texture environment,
    // which is GL_MODULATE unless changed. sampleLevelInWindow changes it to GL_REPLACE and puts
    // GL_MODULATE back afterwards.
    if (textured)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    glColor4ub(rgba[0], rgba[1], rgba[2], rgba[3]);
    drawWholeViewQuad();
    // Texturing is switched off again so later untextured draws are not tinted.
    glDisable(GL_TEXTURE_2D);
}

void expectUniform(const Pixels& pixels, const unsigned char rgba[4], const std::string& where)
{
    // Without this check, an empty readback would pass the loop trivially.
    ASSERT_FALSE(pixels.empty()) << where;
    for (size_t i = 0; i < pixels.size(); i += 4)
        for (int k = 0; k < 4; ++k)
            ASSERT_EQ(pixels[i + k], rgba[k]) << where << ", texel " << i / 4 << ", channel " << k;
}

// Draws the target's texture over the window's whole back buffer, sampling only one level.
void sampleLevelInWindow(RenderTarget& target, int level)
{
    glViewport(0, 0, GLTestWindow::width, GLTestWindow::height);
    target.bindAsTexture(0);
    target.setFilter(GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST);
    // Setting MIN_LOD and MAX_LOD both to the level, with nearest-mipmap filtering, makes every
    // fragment read exactly that level. GL_REPLACE keeps the quad's colour from tinting it.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, static_cast<float>(level));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_LOD, static_cast<float>(level));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    drawWholeViewQuad();
    glDisable(GL_TEXTURE_2D);
    // Afterwards the LOD range goes back to GL's initial values, the filter to linear mipmapping
    // and the texture environment to GL_MODULATE, which fillWith's textured path relies on.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, -1000.0f);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_LOD, 1000.0f);
    target.setFilter(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    target.releaseTexture(0);
}

Pixels windowPixel(int x, int y)
{
    Pixels pixel(4);
    // Reads one RGBA pixel from the current read buffer.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

TEST_F(RenderTargetTest, NewTargetReadsTransparentBlackAtEveryLevel)
{
    glClearColor(0.5f, 0.25f, 1.0f, 1.0f);   // the window's clear colour must not leak in
    RenderTarget target;
    ASSERT_TRUE(target.create(64, 32));
    EXPECT_EQ(target.width(), 64);
    EXPECT_EQ(target.height(), 32);
    const unsigned char black[4] = {0, 0, 0, 0};
    // All 7 levels must read all-zero RGBA, including alpha, and not the blue-violet clear colour
    // set above.
    for (int level = 0; level < levelCount(64, 32); ++level)
        expectUniform(readLevel(target, level), black, "level " + std::to_string(level));
}

// Each pass must rebuild the mipmaps: the second colour has to reach every level too.
TEST_F(RenderTargetTest, DrawingShowsInTheWindowAtEveryLevelAfterEachPass)
{
    RenderTarget target;
    ASSERT_TRUE(target.create(32, 16));
    // The second colour has alpha 204 and mid-range channels, so a level left over from the red
    // pass or a lost alpha shows up.
    const unsigned char colours[2][4] = {{255, 0, 0, 255}, {51, 102, 153, 204}};
    for (const auto& colour : colours) {
        ASSERT_TRUE(target.beginDrawing());
        fillWith(colour);
        target.endDrawing();
        for (int level = 0; level < levelCount(32, 16); ++level) {
            const std::string where = "level " + std::to_string(level);
            expectUniform(readLevel(target, level), colour, where);
            sampleLevelInWindow(target, level);
            // The pixel at one third across and half up is well inside the window quad. Blending
            // is off and GL_REPLACE is used, so it should hold the texel exactly, alpha included.
            expectUniform(windowPixel(GLTestWindow::width / 3, GLTestWindow::height / 2), colour,
                          where + " sampled in the window");
        }
    }
}

// The glow chain reads one target while drawing into another.
TEST_F(RenderTargetTest, TargetSampledWhileDrawingIntoAnother)
{
    RenderTarget source, destination;
    ASSERT_TRUE(source.create(16, 16));
    ASSERT_TRUE(destination.create(16, 16));
    const unsigned char blue[4] = {0, 0, 255, 255};
    ASSERT_TRUE(source.beginDrawing());
    fillWith(blue);
    source.endDrawing();

    ASSERT_TRUE(destination.beginDrawing());
    source.bindAsTexture(0);
    const unsigned char white[4] = {255, 255, 255, 255};
    // White modulated by the source's blue texture must come out blue, which proves the source was
    // read while the destination was being drawn.
    fillWith(white, true);
    source.releaseTexture(0);
    destination.endDrawing();
    expectUniform(readLevel(destination, 0), blue, "destination");
}

// Drawing goes to the target only, and the window's back buffer is the framebuffer again after.
TEST_F(RenderTargetTest, DrawingReachesTheTargetAndNotTheWindow)
{
    glViewport(0, 0, GLTestWindow::width, GLTestWindow::height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    RenderTarget target;
    ASSERT_TRUE(target.create(16, 16));
    ASSERT_TRUE(target.beginDrawing());
    GLint bound = 0;
    // While drawing, the bound framebuffer must be the target's own.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(target.framebuffer()));
    const unsigned char green[4] = {0, 255, 0, 255};
    fillWith(green);
    target.endDrawing();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // After endDrawing, 0, the window's default framebuffer, is bound again.
    EXPECT_EQ(bound, 0);
    GLint readBuffer = 0;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    EXPECT_EQ(readBuffer, GL_BACK) << "frame capture reads the back buffer";
    expectUniform(readLevel(target, 0), green, "target");
    const unsigned char black[4] = {0, 0, 0, 0};
    // The window was cleared to black before drawing, and its centre must still be black.
    expectUniform(windowPixel(GLTestWindow::width / 2, GLTestWindow::height / 2), black, "window");
}

// A target without built mipmaps has one level and is complete under a mipmapped filter.
TEST_F(RenderTargetTest, TargetWithoutMipmapsSamplesItsOneLevel)
{
    RenderTarget target;
    ASSERT_TRUE(target.create(32, 16, RenderTarget::Mipmaps::None));
    EXPECT_EQ(target.levels(), 1);
    const unsigned char colour[4] = {200, 100, 50, 255};
    ASSERT_TRUE(target.beginDrawing());
    fillWith(colour);
    target.endDrawing();
    // A mipmapped min filter would leave a texture incomplete if it expected missing levels.
    // Sampling level 0 under GL_NEAREST_MIPMAP_NEAREST and getting the colour shows the
    // single-level target is complete.
    sampleLevelInWindow(target, 0);
    expectUniform(windowPixel(GLTestWindow::width / 3, GLTestWindow::height / 2), colour, "sampled in the window");
    RenderTarget mipmapped;
    ASSERT_TRUE(mipmapped.create(32, 16));
    // Without Mipmaps::None, the target has the whole chain: 6 levels for 32 × 16.
    EXPECT_EQ(mipmapped.levels(), levelCount(32, 16));
}

TEST_F(RenderTargetTest, ViewportIsTheTargetsWhileDrawingAndTheWindowsAfter)
{
    glViewport(10, 20, 300, 200);
    RenderTarget target;
    ASSERT_TRUE(target.create(128, 64));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Creating a target must not touch the window's viewport.
    EXPECT_EQ(viewport[2], 300) << "create changed the window's viewport";

    ASSERT_TRUE(target.beginDrawing());
    // A viewport changed mid-draw must not carry over. The next beginDrawing sets the target's
    // full 0, 0, 128, 64 again.
    glViewport(1, 2, 3, 4);
    target.endDrawing();
    ASSERT_TRUE(target.beginDrawing());
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 128, 64}));
    target.endDrawing();
    glGetIntegerv(GL_VIEWPORT, viewport);
    // After endDrawing, the viewport is the window's as it was before the first beginDrawing, not
    // the 1, 2, 3, 4 set in between.
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{10, 20, 300, 200}));
}

TEST_F(RenderTargetTest, DestroyReleasesAndTwiceIsHarmless)
{
    RenderTarget target;
    ASSERT_TRUE(target.create(16, 16));
    const GLuint texture = target.textureId();
    ASSERT_TRUE(glIsTexture(texture));
    target.destroy();
    EXPECT_EQ(target.framebuffer(), 0u);
    EXPECT_EQ(target.textureId(), 0u);
    EXPECT_FALSE(glIsTexture(texture));
    // Destroying twice must be harmless, and a destroyed target refuses to begin drawing.
    target.destroy();
    EXPECT_FALSE(target.beginDrawing());
}

TEST_F(RenderTargetTest, CreateOnALiveTargetReleasesTheOldOne)
{
    RenderTarget target;
    ASSERT_TRUE(target.create(16, 16));
    const GLuint oldFramebuffer = target.framebuffer();
    const unsigned char red[4] = {255, 0, 0, 255};
    // Drawing red first means a re-created target that kept its old texture would read red instead
    // of black.
    ASSERT_TRUE(target.beginDrawing());
    fillWith(red);
    target.endDrawing();
    const GLuint oldTexture = target.textureId();
    ASSERT_TRUE(target.create(8, 4));
    EXPECT_EQ(target.width(), 8);
    EXPECT_NE(target.framebuffer(), 0u);
    // As with mesh buffers, GL may hand back the same names, and only names that changed must be
    // deleted.
    if (target.framebuffer() != oldFramebuffer) {
        EXPECT_FALSE(glIsFramebuffer(oldFramebuffer)) << "the old framebuffer was not deleted";
    }
    if (target.textureId() != oldTexture) {
        EXPECT_FALSE(glIsTexture(oldTexture)) << "the old texture was not deleted";
    }
    const unsigned char black[4] = {0, 0, 0, 0};
    expectUniform(readLevel(target, 0), black, "re-created target");
    target.destroy();
}

TEST_F(RenderTargetTest, NeverCreatedTargetDoesNothing)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    // Unit 0 is made active with a texture bound, so any stray unit switch or unbind by the calls
    // below would show.
    glBindTexture(GL_TEXTURE_2D, texture);
    RenderTarget target;
    EXPECT_FALSE(target.beginDrawing());
    target.endDrawing();
    target.bindAsTexture(2);
    target.releaseTexture(3);
    target.destroy();
    GLint active = 0, bound = 0;
    // None of the calls on a never-created target may change the active unit or rebind unit 0,
    // even though they name units 2 and 3.
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(active, GL_TEXTURE0_ARB);
    EXPECT_EQ(bound, static_cast<GLint>(texture));
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
}

TEST_F(RenderTargetTest, ImpossibleSizesFailAndSayWhy)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const struct {
        int width, height;
    } cases[] = {{maxSize + 1, 16}, {16, maxSize * 2}, {0, 16}, {16, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        RenderTarget target;
        std::string why;
        EXPECT_FALSE(target.create(c.width, c.height, RenderTarget::Mipmaps::Built, RenderTarget::Depth::None, &why));
        // The reason names both requested sizes exactly as passed, negative ones included.
        EXPECT_EQ(why, "this GL cannot make a " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                           " render target");
        // A failed create leaves no framebuffer or texture behind and cannot begin drawing.
        EXPECT_EQ(target.framebuffer(), 0u);
        EXPECT_EQ(target.textureId(), 0u);
        EXPECT_FALSE(target.beginDrawing());
    }
}

}
