// A program for the GL tests that draw with the GPU objects directly: positions through `mvp`,
// the colour uniform times the texture on unit 0 (a white texture where none is bound reads
// black, so tests bind one), points of "pointSize" pixels. With `sprites`, each fragment shows
// where it lies in its point: red 1, green gl_PointCoord.x, blue gl_PointCoord.y.
#pragma once

#include "gpu/matrix.h"
#include "gpu/shader_program.h"

#include <gtest/gtest.h>

#include <string>

namespace TestProgram {

inline const char* vertexBody()
{
    return R"(
attribute vec3 position;
attribute vec2 texcoord;
uniform mat4 mvp;
uniform float pointSize;
varying vec2 uv;
void main()
{
    uv = texcoord;
    gl_PointSize = pointSize;
    gl_Position = mvp * vec4(position, 1.0);
}
)";
}

inline bool create(ShaderProgram& program, bool sprites)
{
    const char* textured = R"(
uniform sampler2D unit0;
uniform vec4 colour;
varying vec2 uv;
void main() { gl_FragColor = colour * texture2D(unit0, uv); }
)";
    const char* pointCoord = R"(
void main() { gl_FragColor = vec4(1.0, gl_PointCoord, 1.0); }
)";
    std::string error;
    const bool built = program.create(vertexBody(), sprites ? pointCoord : textured, &error);
    EXPECT_TRUE(built) << error;
    return built;
}

// Makes program current with one unit a pixel of the 1024 × 768 window, y upward, and colour.
inline void use(const ShaderProgram& program, float r, float g, float b, float a)
{
    program.use();
    const Mat4 pixels = orthoMatrix(0, 1024, 0, 768, -1, 1);
    glUniformMatrix4fv(program.uniform("mvp"), 1, GL_FALSE, pixels.m);
    glUniform4f(program.uniform("colour"), r, g, b, a);
    glUniform1f(program.uniform("pointSize"), 1.0f);
}

}
