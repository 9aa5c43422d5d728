// Sheet program: the layers' terms are all non-negative, so one clamp of their sum equals a
// clamp after each addition, up to 8-bit rounding. The logo is mixed in here and its opacity
// handed on as alpha, so blending (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) over a cleared window gives
// what blending it as a fourth layer gave.
#include "gpu/sheet_program.h"

namespace {

// ftransform gives the position fixed function computes, so the sheet covers the same pixels.
const char* const vertexSource = R"(#version 110
void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
)";

const char* const fragmentSource = R"(#version 110
uniform sampler2D scene;
uniform sampler2D glow;
uniform sampler2D smallGlow;
uniform sampler2D logo;
uniform float fade;
uniform float logoAlpha;
void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec3 added = texture2D(scene, uv).rgb + texture2D(glow, uv).rgb + texture2D(smallGlow, uv).rgb;
    vec4 logoTexel = texture2D(logo, uv);
    float alpha = logoTexel.a * logoAlpha;
    gl_FragColor = vec4(mix(min(fade * added, 1.0), fade * logoTexel.rgb, alpha), alpha);
}
)";

}

bool createSheetProgram(ShaderProgram& program, std::string* error)
{
    if (!program.create(vertexSource, fragmentSource, error))
        return false;
    program.use();
    const struct {
        const char* name;
        int unit;
    } samplers[] = {{"scene", sheetSceneUnit}, {"glow", sheetGlowUnit}, {"smallGlow", sheetSmallGlowUnit}, {"logo", sheetLogoUnit}};
    for (const auto& sampler : samplers)
        glUniform1i(program.uniform(sampler.name), sampler.unit);
    ShaderProgram::useNone();
    return true;
}
