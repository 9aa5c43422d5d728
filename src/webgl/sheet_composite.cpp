// Sheet composite on WebGL: the scene and glow off-screen, then the swinging sheet drawn into
// the canvas with the three additive layers (in one draw) and the logo, as on the desktop. The
// sheet is tessellated once per frame and kept in the stream buffer for both draws.
#include "effects/sheet_composite.h"

#include "effects/glow_chain.h"
#include "effects/scene_pass.h"
#include "effects/sheet_motion.h"
#include "effects/show_constants.h"
#include "webgl/renderer.h"
#include "webgl/sheet_state.h"

#include <vector>

namespace {

// The accumulators advance per 1/60 s of sheet time, not per call.
struct {
    SheetMotion motion;
    std::vector<BezierVertex> tessellated;
    std::vector<TexturedVertex> vertices;
} state;


}

void drawSheetComposite(float time)
{
    const bool drawn = WebRenderer::passesDrawn();
    const WebResources& r = webResources;
    if (drawn) {
        r.sceneTarget.beginDrawing();
        drawScenePass(time);
        r.sceneTarget.endDrawing();
    }
    drawGlowChain(time);

    BezierPatch patch = sheetRestGrid();
    advanceSheetMotion(state.motion, time);
    swingSheetPoints(patch, time, state.motion.sheetAmplitude);
    const float fade = sheetFade(time);
    if (!drawn)
        return;

    using WebRenderer::sheetColumns;
    using WebRenderer::sheetStrips;
    tessellateBezierPatch(patch, sheetColumns, sheetStrips, state.tessellated);
    state.vertices.clear();
    for (const BezierVertex& v : state.tessellated)
        state.vertices.push_back(TexturedVertex{v.position.x, v.position.y, v.position.z, v.s, v.t});

    // The eye is on the negative z side, so the sheet's u runs left to right on screen.
    const double eye[3] = {0.0, 0.0, -4.125}, centre[3] = {0.0, 0.0, 0.0}, up[3] = {0.0, 1.0, 0.0};
    const Mat4 mvp = multiply(perspectiveMatrix(40.0, 1.3333334f, 0.5, 1024.0), lookAtMatrix(eye, centre, up));
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // The desktop's window context has culling on here (the text drawing of every earlier
    // frame leaves it on), so a part of the sheet folded away from the viewer is not drawn.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    WebRenderer::uploadSheet(state.vertices.data(), static_cast<int>(state.vertices.size()));

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    r.sceneTarget.bindAsTexture(0, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
    r.targets256[0].bindAsTexture(1, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_CLAMP_TO_EDGE);
    r.glow128.bindAsTexture(2, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_CLAMP_TO_EDGE);
    const float layerColour[4] = {fade, fade, fade, fade};
    WebRenderer::useProgram(r.layers, mvp, layerColour);
    WebRenderer::drawSheet();
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);

    // With alpha 0 the logo layer leaves every pixel as it is: skipped, as it is for most of
    // the show, to spare a software renderer a full-size draw.
    const float logoColour[4] = {fade, fade, fade, sheetLogoAlpha(state.motion.logoPhase) * fade};
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, r.logoTexture);
    if (logoColour[3] > 0.0f) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        WebRenderer::useProgram(r.modulate, mvp, logoColour);
        WebRenderer::drawSheet();
    }

    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void resetSheetComposite()
{
    state.motion = SheetMotion();
}
