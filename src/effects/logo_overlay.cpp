// Logo overlay: a 1024 × 512 band over the middle of the 1024 × 768 window.
#include "effects/logo_overlay.h"

#include "effects/projection.h"
#include "effects/show_constants.h"
#include "gpu/gl_check.h"
#include "gpu/pass_clock.h"
#include "gpu/show_resources.h"

#include <GL/glew.h>

void drawLogoOverlay(float elapsed, float duration, int mode)
{
    PassClock::begin(PassClock::Pass::Logo);
    setOrtho(0, windowHeight, windowWidth, 0);
    glViewport(0, 0, windowWidth, windowHeight);

    // The colour pipeline clamps the alpha. A duration of 0 or less counts as a finished fade
    // (fully in for mode 0, fully out for mode 1) rather than dividing by zero.
    const float fraction = duration > 0.0f ? elapsed / duration : 1.0f;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (mode == FadeIn)
        glColor4f(1.0f, 1.0f, 1.0f, fraction);
    else if (mode == FadeOut)
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f - fraction);

    glEnable(GL_TEXTURE_2D);
    logoTextures[0].bind(0);
    logoTextures[0].setWrap(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);

    // Texture row 0, the image's first row, lands at the top of the band.
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2d(0.0, 128.0);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2d(0.0, 640.0);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2d(windowWidth, 640.0);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2d(windowWidth, 128.0);
    glEnd();

    glDisable(GL_TEXTURE_2D);
    logoTextures[0].unbind(0);
    glDisable(GL_BLEND);
    checkGl("the logo overlay");
}
