// WebGL renderer: the web build's resource set (render targets, textures, font, torus buffers)
// and the four small shader programs that stand in for the fixed-function passes. The effect
// functions of effects/*.h are implemented in this folder on top of it; each pass sets every
// piece of state it needs, since one context serves all of them.
#pragma once

#include "webgl/frame_target.h"
#include "webgl/matrix.h"

#include <GLES2/gl2.h>

// A linked program with the uniforms the passes set; -1 where a program has no such uniform.
struct ShaderProgram {
    GLuint id = 0;
    GLint mvp = -1;        // mat4: projection × model-view
    GLint colour = -1;     // vec4: the fixed-function current colour, clamped to [0, 1]
    GLint constant = -1;   // vec4: the bright pass's subtracted colour
};

// One corner of a textured quad or sheet: position then texture coordinates.
struct TexturedVertex {
    float x, y, z;
    float s, t;
};

struct WebResources {
    FrameTarget sceneTarget;    // 1024 × 512, with depth: the torus scene
    FrameTarget targets256[2];  // 256 × 128: [1] bright pass, [0] blurred glow
    FrameTarget glow128;        // 128 × 64: the downsampled glow
    GLuint surfaceTextures[2] = {0, 0};   // txr1 on unit 0, txr3 on unit 1 of the scene pass
    GLuint logoTexture = 0;
    GLuint fontTexture = 0;
    GLuint torusVertices = 0;   // positions x, y, z
    GLuint torusIndices = 0;    // 16-bit, three per triangle
    int torusIndexCount = 0;
    GLuint streamVertices = 0;  // quads and the sheet, refilled for each draw
    GLuint quadIndices = 0;     // two triangles per quad for up to maxQuads quads
    GLuint sheetIndices = 0;    // the tessellated sheet's strips as triangles
    int sheetIndexCount = 0;
    ShaderProgram scene;        // two object-linear textures modulated
    ShaderProgram modulate;     // texture × colour
    ShaderProgram bright;       // texture − constant, clamped at 0
    ShaderProgram text;         // colour with alpha × the atlas's alpha
    ShaderProgram layers;       // three textures added, × colour
};

extern WebResources webResources;

namespace WebRenderer {

constexpr int maxQuads = 256;
constexpr int sheetColumns = 16;
constexpr int sheetStrips = 16;

// Needs a current WebGL context. Images load later into the texture names made here (each a
// transparent 1 × 1 texture until then). False, with one line on stderr, when a part fails.
bool create();
void release();

// Drawing can be switched off to run frames for their effect on the show's state alone (the
// sheet's per-frame accumulators) when a stepped run heads for a later frame.
void setPassesDrawn(bool drawn);
bool passesDrawn();

// Uses program with its attribute arrays set up for TexturedVertex data in the stream buffer.
void useProgram(const ShaderProgram& program, const Mat4& mvp, const float colour[4]);
// Draws quads (four corners each, in GL_QUADS order) from the stream buffer.
void drawQuads(const TexturedVertex* corners, int quadCount);
// Puts the tessellated sheet (sheetStrips strips of sheetColumns vertex pairs, count vertices
// in all) into the stream buffer; drawSheet then draws it as triangles, as often as needed.
void uploadSheet(const TexturedVertex* vertices, int count);
void drawSheet();

}
