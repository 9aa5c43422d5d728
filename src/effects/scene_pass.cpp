// Scene pass: shares the window's context, so it sets every state it relies on and ends in a
// fixed one: culling of back faces on, depth test and writes on, blending and texturing off.
#include "effects/scene_pass.h"

#include "effects/projection.h"
#include "gpu/gl_check.h"
#include "gpu/show_resources.h"

#include <GL/glew.h>
#include <GL/glu.h>

namespace {

// Texture coordinates are the object-space x and y (the default generation planes), so each
// image repeats once per unit of object space.
void setUpSurfaceUnit(Texture& texture)
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    texture.setWrap(GL_REPEAT, GL_REPEAT);
}

void tearDownSurfaceUnit(Texture& texture, int unit)
{
    texture.bind(unit);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_2D);
    texture.unbind(unit);
}

}

void drawScenePass(float t)
{
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setPerspective(40.0f, 2.0f, 0.5f, 1024.0f);
    gluLookAt(0.0, 0.0, -2.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);

    surfaceTextures[0].bind(0);
    setUpSurfaceUnit(surfaceTextures[0]);
    surfaceTextures[1].bind(1);
    setUpSurfaceUnit(surfaceTextures[1]);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);   // unit 1 is active

    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);

    glTranslatef(0.5f, 0.0f, 0.0f);
    const float angle = 10.0f * t;   // degrees
    glRotatef(angle, 0.3f, 0.1f, 0.5f);
    glRotatef(angle * 0.5f, 0.0f, 1.0f, 0.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    // Clockwise front faces: the outward-wound triangles are culled and the torus is seen
    // through its near wall, from the inside of the tube.
    glFrontFace(GL_CW);
    if (torusBuffer)
        torusBuffer->draw(MeshDrawMode::Fill);
    glFrontFace(GL_CCW);

    tearDownSurfaceUnit(surfaceTextures[1], 1);
    tearDownSurfaceUnit(surfaceTextures[0], 0);
    checkGl("the scene pass");
}
