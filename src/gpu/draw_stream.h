// Draw stream: geometry that changes every draw — the glow's and the logo's quads, the text's
// glyphs, the tessellated sheet — written into one stream buffer and drawn as indexed
// triangles, feeding the "position" and "texcoord" attributes of the current program; and the
// programs that read them: the vertex shader, the modulating fragment shader most passes use,
// and the uniforms they share.
#pragma once

#include "geometry/bezier_patch.h"
#include "gpu/shader_program.h"

#include <string>

#include <vector>

// One corner of a textured quad: position then texture coordinates.
struct TexturedVertex {
    float x, y, z;
    float s, t;
};

// The stream program: the default program of any pass that draws the stream. Its two uniforms,
// the mat4 `mvp` and the vec4 `colour`, are declared by createStreamProgram ahead of the stages
// it is given, which use them by those names and do not declare them.
//
// The vertex stage for what the stream draws, for any program whose fragment stage reads `uv`:
// "position" through mvp, "texcoord" handed on as uv.
extern const char* const drawStreamVertexShader;
// The texture on unit 0 times colour, as GL_MODULATE with a constant colour did: the glow's taps
// and the logo.
extern const char* const modulateFragmentShader;

// A stream program and its uniforms' locations; -1 for one its stages do not use.
struct StreamProgram {
    ShaderProgram program;
    GLint mvp = -1;
    GLint colour = -1;
};
// False with "<name> program: <why>". A program with a vertex stage of its own gives it last; it
// must read "position" and "texcoord" as the stream's does.
bool createStreamProgram(StreamProgram& stream, const char* name, const char* fragmentShader, std::string* error,
                         const char* vertexShader = drawStreamVertexShader);
void releaseStreamProgram(StreamProgram& stream);
// Makes the program current with its two uniforms set (the colour clamped to [0, 1]).
void useStreamProgram(const StreamProgram& stream, const Mat4& mvp, const float colour[4]);

namespace DrawStream {

// Needs a current context; false when the GL gives no buffer objects.
bool create();
void release();

// Draws quads of four corners each, in GL_QUADS order: corners 0 1 2 3 become the triangles
// 0 1 2 and 0 2 3. At most 16384 quads a call; a null or empty list draws nothing.
void drawQuads(const TexturedVertex* corners, int quadCount);

// Draws vertices laid out by tessellateBezierPatch with the same columns and strips. Each quad
// of a strip, corners v0 v1 (one column) and v2 v3 (the next), is split along v0-v3 into
// (v2 v0 v3) and (v0 v1 v3), as a GL_QUAD_STRIP is split by Mesa: the sheet's quads are not
// planar, so the diagonal shows in the picture. Too few vertices draw nothing.
void drawStrips(const std::vector<BezierVertex>& vertices, int columns, int strips);

}
