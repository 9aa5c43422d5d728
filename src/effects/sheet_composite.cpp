// Sheet composite: scene and glow off-screen, then the swinging sheet in the window, drawn once
// with its three additive layers (scene, blurred glow, smaller glow) and the logo mixed over
// them by the sheet program.
#include "effects/sheet_composite.h"

#include "effects/frame_layout.h"
#include "effects/glow_chain.h"
#include "effects/scene_pass.h"
#include "effects/sheet_motion.h"
#include "gpu/draw_stream.h"
#include "gpu/gl_check.h"
#include "gpu/pass_clock.h"
#include "gpu/pass_programs.h"
#include "gpu/pass_state.h"
#include "gpu/show_resources.h"

#include <vector>

namespace {

// The accumulators advance per 1/60 s of sheet time, not per call, and catch up by time.
struct {
    SheetMotion motion;
    std::vector<BezierVertex> sheetVertices;   // the frame's tessellated sheet
} state;

// Targets are sampled clamped with the given filter.
void bindTarget(RenderTarget& target, int unit, GLenum minFilter)
{
    target.bindAsTexture(unit);
    target.setFilter(minFilter, GL_LINEAR);
    target.setWrap(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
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

    BezierPatch patch = sheetRestGrid();
    advanceSheetMotion(state.motion, time);
    swingSheetPoints(patch, time, state.motion.sheetAmplitude);
    tessellateBezierPatch(patch, sheetColumns, sheetStrips, state.sheetVertices);
    const float fade = sheetFade(time);

    drawSheetLayers(state.sheetVertices, fade, sheetLogoAlpha(state.motion.logoPhase) * fade);
}

void drawSheetLayers(const std::vector<BezierVertex>& vertices, float fade, float logoAlpha)
{
    // The eye is on the negative z side, so the sheet's u runs left to right on screen.
    const double eye[3] = {0.0, 0.0, -4.125}, centre[3] = {0.0, 0.0, 0.0}, up[3] = {0.0, 1.0, 0.0};
    const Mat4 mvp = multiply(perspectiveMatrix(40.0, 1.3333334f, 0.5, 1024.0), lookAtMatrix(eye, centre, up));
    usePictureViewport();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Where the sheet folds over itself, the part turned away from the viewer is not drawn.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);

    bindTarget(sceneTarget, 0, GL_LINEAR_MIPMAP_LINEAR);
    bindTarget(targets256[0], 1, GL_LINEAR_MIPMAP_NEAREST);
    bindTarget(targets128[0], 2, GL_LINEAR_MIPMAP_NEAREST);
    logoTextures[0].bind(3);
    logoTextures[0].setWrap(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    usePassProgram(passPrograms.sheet, mvp, white);
    glUniform1f(passPrograms.sheet.fade, fade);
    glUniform1f(passPrograms.sheet.logoAlpha, logoAlpha);
    // The program's colour is the layers' sum mixed with the logo, its alpha the logo's
    // opacity: what lies under the sheet shows through as much as the logo lets it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawStream::drawStrips(vertices, sheetColumns, sheetStrips);
    endPassState();
    checkGl("the sheet");
}

void resetSheetComposite()
{
    state.motion = SheetMotion();
}
