// Scene pass: shares the one context with every other pass, so it sets every state it relies
// on and ends in the passes' end state.
#include "effects/scene_pass.h"

#include "gpu/gl_check.h"
#include "gpu/matrix.h"
#include "gpu/pass_programs.h"
#include "gpu/pass_state.h"
#include "gpu/show_resources.h"

void drawScenePass(float t)
{
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const double eye[3] = {0.0, 0.0, -2.0}, centre[3] = {0.0, 0.0, 0.0}, up[3] = {0.0, 1.0, 0.0};
    Mat4 modelView = lookAtMatrix(eye, centre, up);
    translate(modelView, 0.5f, 0.0f, 0.0f);
    const float angle = 10.0f * t;   // degrees
    rotate(modelView, angle, 0.3f, 0.1f, 0.5f);
    rotate(modelView, angle * 0.5f, 0.0f, 1.0f, 0.0f);
    const Mat4 mvp = multiply(perspectiveMatrix(40.0, 2.0, 0.5, 1024.0), modelView);

    for (int unit = 0; unit < 2; ++unit) {
        surfaceTextures[unit].bind(unit);
        surfaceTextures[unit].setWrap(GL_REPEAT, GL_REPEAT);
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);

    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    usePassProgram(passPrograms.scene, mvp, white);
    // Clockwise front faces: the outward-wound triangles are culled and the torus is seen
    // through its near wall, from the inside of the tube.
    glFrontFace(GL_CW);
    if (torusBuffer) {
        // The torus is seen through itself: nearest first, the depth test spares the layers behind.
        torusBuffer->orderFacesNearestFirst(modelView);
        torusBuffer->draw(MeshDrawMode::Fill);
    }
    endPassState();
    checkGl("the scene pass");
}
