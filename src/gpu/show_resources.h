// The show's resource set: the render targets, textures, font texture and torus buffer that
// live for the whole program. Start-up creates them, effects only bind and draw with them,
// and shutdown releases them. Every object starts empty, so releasing is always harmless.
#pragma once

#include "gpu/mesh_buffer.h"
#include "gpu/render_target.h"
#include "gpu/shader_program.h"
#include "gpu/texture.h"

#include <GL/glew.h>

#include <memory>
#include <string>

extern RenderTarget sceneTarget;      // 1024 × 512: the torus scene
extern RenderTarget targets256[2];    // 256 × 128: [1] bright pass, [0] blurred glow
extern RenderTarget targets128[2];    // 128 × 64: [0] downsampled glow, [1] unused
extern RenderTarget targets64[2];     // 64 × 32: unused, created and released all the same
extern Texture surfaceTextures[2];    // txr1 on unit 0, txr3 on unit 1 of the scene pass
extern Texture logoTextures[2];       // [0] the logo; [1] is never loaded
extern GLuint fontTexture;            // the font atlas; 0 until created
extern std::unique_ptr<MeshBuffer> torusBuffer;
extern ShaderProgram sheetProgram;    // the sheet in one pass; empty where GLSL is missing

// Loads the three images from dataFolder, creates the seven render targets, uploads the font
// and the torus, in that order, with the window's context current; false at the first step
// that fails (the rest are not run), with one line for the user in `error` ("<what>: <why>").
// Then builds the sheet program, whose failure is only logged: the sheet is then drawn in
// four passes.
bool createShowResources(const std::string& dataFolder, std::string* error);
// Releases the targets, the loaded textures, the font texture and the torus buffer, in that
// order; harmless whatever createShowResources got to.
void releaseShowResources();
