// Logo overlay on WebGL: the band in top-down screen units, alpha-blended into the canvas.
#include "effects/logo_overlay.h"

#include "effects/show_constants.h"
#include "webgl/renderer.h"

void drawLogoOverlay(float elapsed, float duration, int mode)
{
    if (!WebRenderer::passesDrawn())
        return;
    // A duration of 0 or less counts as a finished fade rather than dividing by zero. Any
    // other mode keeps the current colour, which every frame leaves white.
    const float fraction = duration > 0.0f ? elapsed / duration : 1.0f;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (mode == FadeIn)
        colour[3] = fraction;
    else if (mode == FadeOut)
        colour[3] = 1.0f - fraction;

    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, webResources.logoTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    WebRenderer::useProgram(webResources.modulate, orthoMatrix(0.0, windowWidth, windowHeight, 0.0, -1.0, 1.0), colour);

    // Texture row 0, the image's first row, lands at the top of the band.
    const float right = static_cast<float>(windowWidth);
    const TexturedVertex corners[4] = {
        {0.0f, 128.0f, 0.0f, 0.0f, 0.0f},
        {0.0f, 640.0f, 0.0f, 0.0f, 1.0f},
        {right, 640.0f, 0.0f, 1.0f, 1.0f},
        {right, 128.0f, 0.0f, 1.0f, 0.0f},
    };
    WebRenderer::drawQuads(corners, 1);

    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
}
