// Pass programs: each fragment shader does what one texture environment of a fixed-function
// GL did (GL_MODULATE, GL_COMBINE with GL_SUBTRACT, an alpha texture), so the passes keep the
// picture they had. The sheet's program does the work of four additive passes in one: on a
// software renderer every pass reads and writes the whole sheet's pixels.
#include "gpu/pass_programs.h"

#include <algorithm>

PassPrograms passPrograms;

namespace {

const char* const texturedVertexShader = R"(
attribute vec3 position;
attribute vec2 texcoord;
uniform mat4 mvp;
varying vec2 uv;
void main()
{
    uv = texcoord;
    gl_Position = mvp * vec4(position, 1.0);
}
)";

// Object-linear texture coordinates with the default planes: s = x, t = y in object space, so
// each image repeats once per unit of object space.
const char* const sceneVertexShader = R"(
attribute vec3 position;
uniform mat4 mvp;
varying vec2 uv;
void main()
{
    uv = position.xy;
    gl_Position = mvp * vec4(position, 1.0);
}
)";

const char* const sceneFragmentShader = R"(
uniform sampler2D unit0;
uniform sampler2D unit1;
varying vec2 uv;
void main()
{
    gl_FragColor = texture2D(unit0, uv) * texture2D(unit1, uv);
}
)";

const char* const modulateFragmentShader = R"(
uniform sampler2D unit0;
uniform vec4 colour;
varying vec2 uv;
void main()
{
    gl_FragColor = texture2D(unit0, uv) * colour;
}
)";

const char* const brightFragmentShader = R"(
uniform sampler2D unit0;
uniform vec4 colour;
uniform vec4 constant;
varying vec2 uv;
void main()
{
    vec4 texel = texture2D(unit0, uv);
    gl_FragColor = vec4(max(texel.rgb - constant.rgb, 0.0), texel.a * colour.a);
}
)";

// An alpha texture reads (0, 0, 0, a): modulating keeps the colour and scales its alpha.
const char* const textFragmentShader = R"(
uniform sampler2D unit0;
uniform vec4 colour;
varying vec2 uv;
void main()
{
    gl_FragColor = vec4(colour.rgb, colour.a * texture2D(unit0, uv).a);
}
)";

// The layers' terms are all non-negative, so one clamp of their sum equals a clamp after each
// addition, up to 8-bit rounding. The logo is mixed in here and its opacity handed on as
// alpha, so blending (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) over a cleared window gives what
// blending it as a fourth layer gave.
const char* const sheetFragmentShader = R"(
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

bool build(PassProgram& pass, const char* name, const char* vertex, const char* fragment, std::string* error)
{
    std::string why;
    if (!pass.program.create(vertex, fragment, &why)) {
        *error = std::string(name) + " program: " + why;
        return false;
    }
    pass.mvp = pass.program.uniform("mvp");
    pass.colour = pass.program.uniform("colour");
    pass.constant = pass.program.uniform("constant");
    pass.fade = pass.program.uniform("fade");
    pass.logoAlpha = pass.program.uniform("logoAlpha");
    return true;
}

}

bool createPassPrograms(std::string* error)
{
    PassPrograms& p = passPrograms;
    return build(p.scene, "the scene", sceneVertexShader, sceneFragmentShader, error) &&
           build(p.modulate, "the modulate", texturedVertexShader, modulateFragmentShader, error) &&
           build(p.bright, "the bright pass", texturedVertexShader, brightFragmentShader, error) &&
           build(p.text, "the text", texturedVertexShader, textFragmentShader, error) &&
           build(p.sheet, "the sheet", texturedVertexShader, sheetFragmentShader, error);
}

void releasePassPrograms()
{
    for (PassProgram* pass : {&passPrograms.scene, &passPrograms.modulate, &passPrograms.bright,
                              &passPrograms.text, &passPrograms.sheet}) {
        pass->program.destroy();
        pass->mvp = pass->colour = pass->constant = pass->fade = pass->logoAlpha = -1;
    }
}

void usePassProgram(const PassProgram& pass, const Mat4& mvp, const float colour[4])
{
    pass.program.use();
    glUniformMatrix4fv(pass.mvp, 1, GL_FALSE, mvp.m);
    if (pass.colour >= 0) {
        float clamped[4];
        for (int i = 0; i < 4; ++i)
            clamped[i] = std::clamp(colour[i], 0.0f, 1.0f);
        glUniform4fv(pass.colour, 1, clamped);
    }
}
