// Scene pass: shares the one context with every other pass, so it sets every state it relies
// on and ends in the passes' end state. Its shaders do what the fixed-function GL did: texture
// coordinates generated from object space, two textures modulated.
#include "effects/scene_pass.h"

#include "effects/show_resources.h"
#include "gpu/gl_check.h"
#include "gpu/matrix.h"
#include "gpu/pass_state.h"

namespace {

// Object-linear texture coordinates with the default planes: s = x, t = y in object space, so
// each image repeats once per unit of object space.
const char* const vertexShader = R"(
attribute vec3 position;
uniform mat4 mvp;
varying vec2 uv;
void main()
{
    uv = position.xy;
    gl_Position = mvp * vec4(position, 1.0);
}
)";

const char* const fragmentShader = R"(
uniform sampler2D unit0;
uniform sampler2D unit1;
varying vec2 uv;
void main()
{
    gl_FragColor = texture2D(unit0, uv) * texture2D(unit1, uv);
}
)";

struct {
    ShaderProgram program;
    GLint mvp = -1;   // mat4: projection × model-view
} scene;

}

bool createSceneProgram(std::string* error)
{
    if (!createNamedProgram(scene.program, "the scene", vertexShader, fragmentShader, error))
        return false;
    scene.mvp = scene.program.uniform("mvp");
    return true;
}

void releaseSceneProgram()
{
    scene.program.destroy();
    scene.mvp = -1;
}

const ShaderProgram& sceneProgram() { return scene.program; }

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

    scene.program.use();
    setMatrixUniform(scene.mvp, mvp);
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
