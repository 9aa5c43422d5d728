// Draw stream: geometry that changes every draw — the glow's and the logo's quads, the text's
// glyphs, the tessellated sheet — written into one stream buffer and drawn as indexed
// triangles, feeding the "position" and "texcoord" attributes of the current program; and the
// vertex shader that reads them.
#pragma once

#include "geometry/bezier_patch.h"

#include <vector>

// One corner of a textured quad: position then texture coordinates.
struct TexturedVertex {
    float x, y, z;
    float s, t;
};

// The vertex stage for what the stream draws, for any program whose fragment stage reads `uv`:
// "position" through the mat4 "mvp", "texcoord" handed on as uv.
extern const char* const drawStreamVertexShader;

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
