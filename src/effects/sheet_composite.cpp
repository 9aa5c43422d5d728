// Sheet composite: scene and glow off-screen, then the swinging sheet drawn four times in the
// window's context — three additive layers (scene, blurred glow, smaller glow) and the logo.
#include "effects/sheet_composite.h"

#include "app/resources.h"
#include "effects/glow_chain.h"
#include "effects/projection.h"
#include "effects/scene_pass.h"
#include "effects/sheet_motion.h"
#include "gpu/bezier_draw.h"

#include <GL/glew.h>
#include <GL/glu.h>

namespace {

constexpr int sheetColumns = 16;
constexpr int sheetStrips = 16;

// Accumulators advance once per call, so their pace follows the frame rate.
struct {
    float sheetAmplitude = 0.0f;
    float logoPhase = 0.0f;
    GLuint sheetDisplayList = 0;   // generated once, re-recorded every frame
} state;

void setColour(float fade, float alpha) { glColor4f(fade, fade, fade, alpha); }

// Replays the frame's sheet with a glow target as its texture.
void drawGlowLayer(RenderTarget& target, float fade)
{
    target.bindAsTexture(0);
    target.setFilter(GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR);
    target.setWrap(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    glEnable(GL_TEXTURE_2D);
    setColour(fade, fade);
    glCallList(state.sheetDisplayList);
    target.setWrap(GL_REPEAT, GL_REPEAT);
    target.setFilter(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
    glDisable(GL_TEXTURE_2D);
    target.releaseTexture(0);
}

}

void drawSheetComposite(float time)
{
    if (sceneTarget.beginDrawing()) {
        drawScenePass(time);
        sceneTarget.endDrawing();
    }
    drawGlowChain(time);

    // The eye is on the negative z side, so the sheet's u runs left to right on screen.
    setPerspective(40.0f, 1.3333334f, 0.5f, 1024.0f);
    gluLookAt(0.0, 0.0, -4.125, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);

    BezierPatch patch = sheetRestGrid();
    state.sheetAmplitude = nextSheetAmplitude(state.sheetAmplitude);
    swingSheetPoints(patch, time, state.sheetAmplitude);
    const float fade = sheetFade(time);

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);

    sceneTarget.bindAsTexture(0);
    sceneTarget.setFilter(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
    sceneTarget.setWrap(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    glEnable(GL_TEXTURE_2D);
    setColour(fade, fade);
    if (state.sheetDisplayList == 0)
        state.sheetDisplayList = glGenLists(1);
    glNewList(state.sheetDisplayList, GL_COMPILE_AND_EXECUTE);
    drawBezierPatch(patch, sheetColumns, sheetStrips);
    glEndList();
    sceneTarget.setWrap(GL_REPEAT, GL_REPEAT);
    sceneTarget.setFilter(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
    glDisable(GL_TEXTURE_2D);
    sceneTarget.releaseTexture(0);

    drawGlowLayer(targets256[0], fade);
    drawGlowLayer(targets128[0], fade);

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    logoTextures[0].bind(0);
    logoTextures[0].setWrap(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    state.logoPhase = nextLogoPhase(state.logoPhase, time);
    setColour(fade, sheetLogoAlpha(state.logoPhase) * fade);
    glCallList(state.sheetDisplayList);
    glDisable(GL_TEXTURE_2D);
    logoTextures[0].unbind(0);

    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}
