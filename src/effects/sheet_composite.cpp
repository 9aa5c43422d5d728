// Sheet composite: scene and glow off-screen, then the swinging sheet in the window with its
// three additive layers (scene, blurred glow, smaller glow) and the logo (see sheet_layers).
#include "effects/sheet_composite.h"

#include "effects/glow_chain.h"
#include "effects/projection.h"
#include "effects/scene_pass.h"
#include "effects/sheet_layers.h"
#include "effects/sheet_motion.h"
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
    // The frame's tessellated sheet. (Re-recording a display list every frame instead leaks
    // memory inside Mesa's driver.)
    std::vector<BezierVertex> sheetVertices;
} state;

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

    glDisable(GL_BLEND);
    drawSheetLayers(state.sheetVertices, sheetColumns, sheetStrips, fade,
                    sheetLogoAlpha(state.motion.logoPhase) * fade);

    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    checkGl("the sheet");
}
