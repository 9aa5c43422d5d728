// Glow chain on WebGL: the same three passes, quads and taps as the desktop, with each pass's
// texture environment written as a fragment shader. One context serves every pass, so each
// pass also switches off the culling and depth test that the scene pass used.
#include "effects/glow_chain.h"

#include "webgl/renderer.h"

namespace {

// The destination's corners, shifted half a pixel toward the origin, in corner order.
void passQuad(int width, int height, const float s[4], const float t[4], TexturedVertex* corners)
{
    const float w = static_cast<float>(width) - 0.5f;
    const float h = static_cast<float>(height) - 0.5f;
    const float x[4] = {-0.5f, -0.5f, w, w};
    const float y[4] = {-0.5f, h, h, -0.5f};
    for (int corner = 0; corner < 4; ++corner)
        corners[corner] = TexturedVertex{x[corner], y[corner], 0.0f, s[corner], t[corner]};
}

Mat4 pixelProjection(const FrameTarget& destination)
{
    return orthoMatrix(0.0, destination.width(), 0.0, destination.height(), -1.0, 1.0);
}

void beginPass(const FrameTarget& destination, const FrameTarget& source)
{
    destination.beginDrawing();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    source.bindAsTexture(0, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_CLAMP_TO_EDGE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
}

void endPass(const FrameTarget& destination)
{
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    destination.endDrawing();
}

// Six copies of the source added with alpha `tapAlpha` each, each stretched about its centre
// by one tap offset.
void drawBlurPass(const FrameTarget& destination, const FrameTarget& source, float tapAlpha)
{
    if (!WebRenderer::passesDrawn())
        return;
    beginPass(destination, source);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    const float colour[4] = {1.0f, 1.0f, 1.0f, tapAlpha};
    WebRenderer::useProgram(webResources.modulate, pixelProjection(destination), colour);

    const int width = destination.width(), height = destination.height();
    const float kx = 1.0f / static_cast<float>(width);
    const float ky = 1.0f / static_cast<float>(height);
    TexturedVertex corners[6 * 4];
    for (int tap = 0; tap < 6; ++tap) {
        const float dx = glowOffsets[tap].x * kx;
        const float dy = glowOffsets[tap].y * ky;
        const float s[4] = {-dx, -dx, 1.0f + dx, 1.0f + dx};
        const float t[4] = {-dy, 1.0f + dy, 1.0f + dy, -dy};
        passQuad(width, height, s, t, corners + 4 * tap);
    }
    WebRenderer::drawQuads(corners, 6);
    endPass(destination);
}

}

void drawBrightPass(float t)
{
    if (!WebRenderer::passesDrawn())
        return;
    const FrameTarget& destination = webResources.targets256[1];
    beginPass(destination, webResources.sceneTarget);
    glDisable(GL_BLEND);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    WebRenderer::useProgram(webResources.bright, pixelProjection(destination), white);
    float constant[4];
    glowBrightConstant(t, constant);
    glUniform4fv(webResources.bright.constant, 1, constant);

    const float s[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const float tc[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    TexturedVertex corners[4];
    passQuad(destination.width(), destination.height(), s, tc, corners);
    WebRenderer::drawQuads(corners, 1);
    endPass(destination);
}

void drawGlowBlurPass()
{
    drawBlurPass(webResources.targets256[0], webResources.targets256[1], 0.16666667f);
}

void drawGlowDownsamplePass()
{
    drawBlurPass(webResources.glow128, webResources.targets256[0], 0.5f);
}

void drawGlowChain(float t)
{
    drawBrightPass(t);
    drawGlowBlurPass();
    drawGlowDownsamplePass();
}
