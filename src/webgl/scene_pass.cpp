// Scene pass on WebGL: the torus with both surface images, texture coordinates taken from
// object-space x and y in the vertex shader, drawn into the bound scene target.
#include "effects/scene_pass.h"

#include "webgl/renderer.h"

namespace {

void bindSurface(int unit, GLuint texture)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void unbindSurface(int unit)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}

void drawScenePass(float t)
{
    if (!WebRenderer::passesDrawn())
        return;
    const WebResources& r = webResources;
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const double eye[3] = {0.0, 0.0, -2.0}, centre[3] = {0.0, 0.0, 0.0}, up[3] = {0.0, 1.0, 0.0};
    Mat4 modelView = lookAtMatrix(eye, centre, up);
    translate(modelView, 0.5f, 0.0f, 0.0f);
    const float angle = 10.0f * t;   // degrees
    rotate(modelView, angle, 0.3f, 0.1f, 0.5f);
    rotate(modelView, angle * 0.5f, 0.0f, 1.0f, 0.0f);
    const Mat4 mvp = multiply(perspectiveMatrix(40.0, 2.0, 0.5, 1024.0), modelView);

    bindSurface(0, r.surfaceTextures[0]);
    bindSurface(1, r.surfaceTextures[1]);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    WebRenderer::useProgram(r.scene, mvp, white);
    glBindBuffer(GL_ARRAY_BUFFER, r.torusVertices);
    glEnableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.torusIndices);

    // Clockwise front faces: the outward-wound triangles are culled and the torus is seen
    // through its near wall, from the inside of the tube.
    glFrontFace(GL_CW);
    glDrawElements(GL_TRIANGLES, r.torusIndexCount, GL_UNSIGNED_SHORT, nullptr);
    glFrontFace(GL_CCW);

    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    unbindSurface(1);
    unbindSurface(0);
}
