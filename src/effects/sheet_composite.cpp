// Sheet composite: scene and glow off-screen, then the swinging sheet drawn four times in the
// window's context — three additive layers (scene, blurred glow, smaller glow) and the logo.
#include "effects/sheet_composite.h"

#include "effects/glow_chain.h"
#include "effects/projection.h"
#include "effects/scene_pass.h"
#include "effects/sheet_motion.h"
#include "gpu/bezier_draw.h"
#include "gpu/gl_check.h"
#include "gpu/pass_clock.h"
#include "gpu/show_resources.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <vector>

namespace {

constexpr int sheetColumns = 16;
constexpr int sheetStrips = 16;

// The accumulators advance per 1/60 s of sheet time, not per call.
struct {
    SheetMotion motion;
    // The frame's tessellated sheet, drawn four times. (Re-recording a display list every
    // frame instead leaks memory inside Mesa's driver.)
    std::vector<BezierVertex> sheetVertices;
} state;

void setColour(float fade, float alpha) { glColor4f(fade, fade, fade, alpha); }

void drawSheet() { drawBezierStrips(state.sheetVertices, sheetColumns, sheetStrips); }

// One additive layer: the sheet with a render target as its texture and the colour scaled by
// the fade. The target's texture is left with repeat wrap and trilinear filter.
void drawTargetLayer(RenderTarget& target, GLenum minFilter, float fade)
{
    target.bindAsTexture(0);
    target.setFilter(minFilter, GL_LINEAR);
    target.setWrap(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    glEnable(GL_TEXTURE_2D);
    setColour(fade, fade);
    drawSheet();
    target.setWrap(GL_REPEAT, GL_REPEAT);
    target.setFilter(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
    glDisable(GL_TEXTURE_2D);
    target.releaseTexture(0);
}

}

void drawSheetComposite(float time)
{
    PassClock::begin(PassClock::Pass::Scene);
    if (sceneTarget.beginDrawing()) {
        drawScenePass(time);
        sceneTarget.endDrawing();
    }
    drawGlowChain(time);
    PassClock::begin(PassClock::Pass::Sheet);

    // The eye is on the negative z side, so the sheet's u runs left to right on screen.
    setPerspective(40.0f, 1.3333334f, 0.5f, 1024.0f);
    gluLookAt(0.0, 0.0, -4.125, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);

    BezierPatch patch = sheetRestGrid();
    advanceSheetMotion(state.motion, time);
    swingSheetPoints(patch, time, state.motion.sheetAmplitude);
    tessellateBezierPatch(patch, sheetColumns, sheetStrips, state.sheetVertices);
    const float fade = sheetFade(time);

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);

    drawTargetLayer(sceneTarget, GL_LINEAR_MIPMAP_LINEAR, fade);
    drawTargetLayer(targets256[0], GL_LINEAR_MIPMAP_NEAREST, fade);
    drawTargetLayer(targets128[0], GL_LINEAR_MIPMAP_NEAREST, fade);

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    logoTextures[0].bind(0);
    logoTextures[0].setWrap(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    setColour(fade, sheetLogoAlpha(state.motion.logoPhase) * fade);
    drawSheet();
    glDisable(GL_TEXTURE_2D);
    logoTextures[0].unbind(0);

    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    checkGl("the sheet");
}
