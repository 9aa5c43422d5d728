// Sheet composite: scene and glow off-screen, then the swinging sheet in the window, drawn once
// with its three additive layers (scene, blurred glow, smaller glow) and the logo mixed over
// them by the sheet program. One program does the work of four additive passes: on a software
// renderer every pass reads and writes the whole sheet's pixels.
#include "effects/sheet_composite.h"

#include "effects/frame_layout.h"
#include "effects/glow_chain.h"
#include "effects/scene_pass.h"
#include "effects/sheet_motion.h"
#include "effects/show_resources.h"
#include "gpu/draw_stream.h"
#include "gpu/gl_check.h"
#include "gpu/pass_clock.h"
#include "gpu/pass_state.h"

#include <vector>

namespace {

// Their shares of a frame: the torus into the scene target, the sheet's layers in the window.
struct {
    PassClock::Pass scene = PassClock::other, sheet = PassClock::other;
} clocks;

// The layers' terms are all non-negative, so one clamp of their sum equals a clamp after each
// addition, up to 8-bit rounding. The logo is mixed in here and its opacity handed on as
// alpha, so blending (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) over a cleared window gives what
// blending it as a fourth layer gave.
const char* const fragmentShader = R"(
uniform sampler2D unit0;
uniform sampler2D unit1;
uniform sampler2D unit2;
uniform sampler2D unit3;
uniform float fade;
uniform float logoAlpha;
varying vec2 uv;
void main()
{
    vec3 added = texture2D(unit0, uv).rgb + texture2D(unit1, uv).rgb + texture2D(unit2, uv).rgb;
    vec4 logoTexel = texture2D(unit3, uv);
    float alpha = logoTexel.a * logoAlpha;
    gl_FragColor = vec4(mix(min(fade * added, 1.0), fade * logoTexel.rgb, alpha), alpha);
}
)";

struct {
    StreamProgram stream;   // mvp: the sheet's perspective
    GLint fade = -1;        // float: the sheet's brightness, 0 to 1
    GLint logoAlpha = -1;   // float: the logo's opacity on the sheet, fade included
} sheet;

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

bool createSheetProgram(std::string* error)
{
    clocks.scene = PassClock::registerPass("scene");
    clocks.sheet = PassClock::registerPass("sheet");
    if (!createStreamProgram(sheet.stream, "the sheet", fragmentShader, error))
        return false;
    sheet.fade = sheet.stream.program.uniform("fade");
    sheet.logoAlpha = sheet.stream.program.uniform("logoAlpha");
    return true;
}

void releaseSheetProgram()
{
    releaseStreamProgram(sheet.stream);
    sheet.fade = sheet.logoAlpha = -1;
}

const ShaderProgram& sheetProgram() { return sheet.stream.program; }

void drawSheetComposite(float time, const FrameLayout& layout)
{
    PassClock::begin(clocks.scene);
    if (sceneTarget.beginDrawing()) {
        drawScenePass(time);
        sceneTarget.endDrawing();
    }
    drawGlowChain(time);
    PassClock::begin(clocks.sheet);

    BezierPatch patch = sheetRestGrid();
    // A clock moved back (a seek, the show played again) starts the motion from rest. Its steps
    // depend on nothing but their own times, so stepping on from rest, or from any earlier time
    // after a seek ahead, gives the motion a run from the start has at `time`.
    if (motionStepsDue(time) < state.motion.steps)
        state.motion = SheetMotion();
    advanceSheetMotion(state.motion, time);
    swingSheetPoints(patch, time, state.motion.sheetAmplitude);
    tessellateBezierPatch(patch, sheetColumns, sheetStrips, state.sheetVertices);
    const float fade = sheetFade(time);

    drawSheetLayers(state.sheetVertices, fade, sheetLogoAlpha(state.motion.logoPhase) * fade, layout);
}

void drawSheetLayers(const std::vector<BezierVertex>& vertices, float fade, float logoAlpha, const FrameLayout& layout)
{
    // The eye is on the negative z side, so the sheet's u runs left to right on screen.
    const double eye[3] = {0.0, 0.0, -4.125}, centre[3] = {0.0, 0.0, 0.0}, up[3] = {0.0, 1.0, 0.0};
    const Mat4 mvp = multiply(perspectiveMatrix(40.0, 1.3333334f, 0.5, 1024.0), lookAtMatrix(eye, centre, up));
    usePictureViewport(layout);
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
    sheet.stream.program.use();
    setMatrixUniform(sheet.stream.mvp, mvp);
    glUniform1f(sheet.fade, fade);
    glUniform1f(sheet.logoAlpha, logoAlpha);
    // The program's colour is the layers' sum mixed with the logo, its alpha the logo's
    // opacity: what lies under the sheet shows through as much as the logo lets it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawStream::drawStrips(vertices, sheetColumns, sheetStrips);
    endPassState();
    checkGl("the sheet");
}
