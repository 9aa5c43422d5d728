// The show's resource set: the render targets, textures, font, torus buffer, pass programs and
// draw stream that live for the whole program. Start-up creates them, effects only bind and
// draw with them, and shutdown releases them. Every object starts empty, so releasing is
// always harmless. Each program belongs to the effect that draws with it; the set only makes
// and releases them in their place in the order.
#pragma once

#include "gpu/mesh_buffer.h"
#include "gpu/render_target.h"
#include "gpu/texture.h"

#include <memory>
#include <string>

// The targets, in creation order; each line: size, the pass that writes it → the passes that read it.
//   sceneTarget     1024 × 512, depth, mipmaps: scene pass → bright pass (level 2), sheet (unit 0)
//   targets256[0]   256 × 128, mipmaps: glow blur → glow downsample (level 1), sheet (unit 1)
//   targets128[0]   128 × 64, mipmaps: glow downsample → sheet (unit 2)
//   targets64[0]    64 × 32: unused, neither written nor read
//   targets256[1]   256 × 128: bright pass → glow blur
//   targets128[1]   128 × 64: unused, neither written nor read
//   targets64[1]    64 × 32: unused, neither written nor read
extern RenderTarget sceneTarget;
extern RenderTarget targets256[2];
extern RenderTarget targets128[2];
extern RenderTarget targets64[2];     // unused, created and released all the same
extern Texture surfaceTextures[2];    // txr1 on unit 0, txr3 on unit 1 of the scene pass
extern Texture logoTextures[2];       // [0] the logo, for the logo overlay and the sheet; [1] is never loaded
extern Texture fontTexture;           // the font atlas, for the text pass
extern std::unique_ptr<MeshBuffer> torusBuffer;   // the torus, for the scene pass

// The line for a GL that lacks GLSL 1.20, framebuffer objects or buffer objects.
constexpr const char* showPipelineMissing =
    "this OpenGL cannot draw the show: it needs OpenGL 2.1 with GLSL 1.20 and framebuffer objects";

// Loads the three images from dataFolder, then creates what createRenderResources creates, in
// that order, with the window's context current; false at the first step that fails (the rest
// are not run), with one line for the user in `error` ("<what>: <why>"). The large face's
// atlas will be decoded from the program's own atlas text. The desktop's way: the browser
// decodes the images itself and fetches the large atlas.
bool createShowResources(const std::string& dataFolder, std::string* error);
// Creates the seven render targets, uploads the font and the torus, and builds the pass
// programs and the draw stream, in that order; false at the first step that fails.
bool createRenderResources(std::string* error);
// The steps createRenderResources runs, in its order, for a caller that spreads them over time
// (the page runs one per turn of the browser's event loop, so that none holds it long). Each
// needs the context current and the steps before it done; false with the same line.
struct RenderResourceStep {
    const char* what;   // for the page's timings
    bool (*create)(std::string* error);
};
extern const RenderResourceStep renderResourceSteps[];
extern const int renderResourceStepCount;
// The large font face's atlas, made by makeLargeFontAtlas when a picture above the show's own
// size is asked for (text_sequence.h's prepareTextSequence), never inside a frame: the show's
// own size is spared its memory (4 MiB with the GL's copy). Empty until then, where the GL
// cannot hold it, and while the maker has nothing to fill it with; text draws with the small
// face meanwhile. Needs the window's context current.
void makeLargeFontAtlas();
const Texture& largeFontAtlas();
// What fills the large atlas: it fills the texture (or leaves it empty for good) and returns
// true, or returns false while what it fills it from is still on its way, to be asked again
// at the next large picture. With none, the atlas stays empty.
using LargeFontAtlasMaker = bool (*)(Texture& texture);
void useLargeFontAtlasMaker(LargeFontAtlasMaker maker);
// Releases the targets, the textures, the font, the text stack's lines, the torus buffer, the
// programs and the draw stream, in that order; harmless whatever the creation got to.
void releaseShowResources();

// The passes' programs alone, each effect's own, in this order: the scene's, the glow's two,
// the logo's, the text's and the sheet's. False with "<which> program: <why>"; programs built
// before stay. Releasing twice is harmless.
bool createPassPrograms(std::string* error);
void releasePassPrograms();
