// Logo overlay: a 1024 × 512 band over the middle of the 1024 × 768 picture, in show units,
// the logo modulated by the fading colour as GL_MODULATE did.
#include "effects/logo_overlay.h"

#include "effects/frame_layout.h"
#include "effects/show_resources.h"
#include "gpu/draw_stream.h"
#include "gpu/gl_check.h"
#include "gpu/pass_clock.h"
#include "gpu/pass_state.h"

namespace {

// mvp: show units to the picture; colour: white with the fade's alpha.
StreamProgram logo;
PassClock::Pass logoClock = PassClock::other;   // the logo band of the first ten seconds

}

bool createLogoProgram(std::string* error)
{
    logoClock = PassClock::registerPass("logo");
    return createStreamProgram(logo, "the logo", modulateFragmentShader, error);
}

void releaseLogoProgram()
{
    releaseStreamProgram(logo);
}

const ShaderProgram& logoProgram() { return logo.program; }

void drawLogoOverlay(float elapsed, float duration, int mode, const FrameLayout& layout)
{
    PassClock::begin(logoClock);
    // A duration of 0 or less counts as a finished fade (fully in for mode 0, fully out for
    // mode 1) rather than dividing by zero; any other mode draws the band opaque.
    const float fraction = duration > 0.0f ? elapsed / duration : 1.0f;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (mode == FadeIn)
        colour[3] = fraction;
    else if (mode == FadeOut)
        colour[3] = 1.0f - fraction;

    usePictureViewport(layout);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    logoTextures[0].bind(0);
    logoTextures[0].setWrap(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    useStreamProgram(logo, orthoMatrix(0.0, showWidth, showHeight, 0.0, -1.0, 1.0), colour);

    // Texture row 0, the image's first row, lands at the top of the band.
    const float right = static_cast<float>(showWidth);
    const TexturedVertex corners[4] = {
        {0.0f, 128.0f, 0.0f, 0.0f, 0.0f},
        {0.0f, 640.0f, 0.0f, 0.0f, 1.0f},
        {right, 640.0f, 0.0f, 1.0f, 1.0f},
        {right, 128.0f, 0.0f, 1.0f, 0.0f},
    };
    DrawStream::drawQuads(corners, 1);
    endPassState();
    checkGl("the logo overlay");
}
