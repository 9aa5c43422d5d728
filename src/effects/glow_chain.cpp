// Glow chain: every pass reads its source target directly as a texture and lets the source's
// mipmaps do the size reduction.
#include "effects/glow_chain.h"

#include "effects/projection.h"
#include "gpu/gl_check.h"
#include "gpu/pass_clock.h"
#include "gpu/show_resources.h"

#include <GL/glew.h>

namespace {

// Clears the destination, projects one unit per pixel and binds the source on unit 0. The
// quads wind clockwise, so culling is off while they are drawn.
bool beginPass(RenderTarget& destination, RenderTarget& source)
{
    if (!destination.beginDrawing())
        return false;
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    setOrtho(0, 0, destination.width(), destination.height());
    source.bindAsTexture(0);
    source.setFilter(GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR);
    source.setWrap(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    glEnable(GL_TEXTURE_2D);
    return true;
}

// One quad over the whole destination, shifted half a pixel toward the origin; texture
// coordinates are given for the four corners in corner order.
void emitQuad(int width, int height, const float s[4], const float t[4])
{
    const float w = static_cast<float>(width) - 0.5f;
    const float h = static_cast<float>(height) - 0.5f;
    const float x[4] = {-0.5f, -0.5f, w, w};
    const float y[4] = {-0.5f, h, h, -0.5f};
    for (int corner = 0; corner < 4; ++corner) {
        glTexCoord2f(s[corner], t[corner]);
        glVertex2f(x[corner], y[corner]);
    }
}

// Adds six copies of the source, each stretched about its centre by one tap offset, with
// alpha `tapAlpha` each (the environment is GL_MODULATE, so texel alpha weighs in too).
void drawBlurPass(RenderTarget& destination, RenderTarget& source, float tapAlpha, const char* name)
{
    const int width = destination.width();
    const int height = destination.height();
    if (!beginPass(destination, source))
        return;

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glColor4f(1.0f, 1.0f, 1.0f, tapAlpha);

    const float kx = 1.0f / static_cast<float>(width);
    const float ky = 1.0f / static_cast<float>(height);
    glBegin(GL_QUADS);
    for (const Vec2& offset : glowOffsets) {
        const float dx = offset.x * kx;
        const float dy = offset.y * ky;
        const float s[4] = {-dx, -dx, 1.0f + dx, 1.0f + dx};
        const float t[4] = {-dy, 1.0f + dy, 1.0f + dy, -dy};
        emitQuad(width, height, s, t);
    }
    glEnd();

    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    source.releaseTexture(0);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    checkGl(name);
    destination.endDrawing();
}

}


void drawBrightPass(float t)
{
    RenderTarget& destination = targets256[1];
    if (!beginPass(destination, sceneTarget))
        return;

    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_SUBTRACT);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_CONSTANT);
    float constant[4];
    glowBrightConstant(t, constant);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_BLEND);

    const float s[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const float tc[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    glBegin(GL_QUADS);
    emitQuad(destination.width(), destination.height(), s, tc);
    glEnd();

    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    sceneTarget.releaseTexture(0);
    glEnable(GL_CULL_FACE);
    checkGl("the bright pass");
    destination.endDrawing();
}

void drawGlowBlurPass()
{
    drawBlurPass(targets256[0], targets256[1], 0.16666667f, "the glow blur");
}

void drawGlowDownsamplePass()
{
    drawBlurPass(targets128[0], targets256[0], 0.5f, "the glow downsample");
}

void drawGlowChain(float t)
{
    PassClock::begin(PassClock::Pass::GlowBright);
    drawBrightPass(t);
    PassClock::begin(PassClock::Pass::GlowBlur);
    drawGlowBlurPass();
    PassClock::begin(PassClock::Pass::GlowDown);
    drawGlowDownsamplePass();
}
