// The show's resource set: the render targets, textures, font, torus buffer, pass programs and
// draw stream that live for the whole program. Start-up creates them, effects only bind and
// draw with them, and shutdown releases them. Every object starts empty, so releasing is
// always harmless.
#pragma once

#include "gpu/mesh_buffer.h"
#include "gpu/render_target.h"
#include "gpu/texture.h"

#include <memory>
#include <string>

extern RenderTarget sceneTarget;      // 1024 × 512, with depth: the torus scene
extern RenderTarget targets256[2];    // 256 × 128: [1] bright pass, [0] blurred glow
extern RenderTarget targets128[2];    // 128 × 64: [0] downsampled glow, [1] unused
extern RenderTarget targets64[2];     // 64 × 32: unused, created and released all the same
extern Texture surfaceTextures[2];    // txr1 on unit 0, txr3 on unit 1 of the scene pass
extern Texture logoTextures[2];       // [0] the logo; [1] is never loaded
extern Texture fontTexture;           // the font atlas
extern std::unique_ptr<MeshBuffer> torusBuffer;

// The line for a GL that lacks GLSL 1.20, framebuffer objects or buffer objects.
constexpr const char* showPipelineMissing =
    "this OpenGL cannot draw the show: it needs OpenGL 2.1 with GLSL 1.20 and framebuffer objects";

// Loads the three images from dataFolder, then creates what createRenderResources creates, in
// that order, with the window's context current; false at the first step that fails (the rest
// are not run), with one line for the user in `error` ("<what>: <why>"). The desktop's way:
// the browser decodes the images itself.
bool createShowResources(const std::string& dataFolder, std::string* error);
// Creates the seven render targets, uploads the font and the torus, and builds the pass
// programs and the draw stream, in that order; false at the first step that fails.
bool createRenderResources(std::string* error);
// The large font face's atlas, made at its first use: only pictures above the show's own size
// draw with it, and the show's own size is spared its memory (4 MiB with the GL's copy). Empty
// where the GL cannot hold it. Needs the window's context current.
const Texture& largeFontAtlas();
// Releases the targets, the textures, the font, the torus buffer, the programs and the draw
// stream, in that order; harmless whatever the creation got to.
void releaseShowResources();
