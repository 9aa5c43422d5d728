// The resource set, defined in one place so that it is constructed in this order and
// destroyed in the reverse order at exit (by then releaseShowResources has emptied every object).
#include "effects/show_resources.h"

#include "effects/glow_chain.h"
#include "effects/logo_overlay.h"
#include "effects/scene_pass.h"
#include "effects/sheet_composite.h"
#include "effects/stack_lines.h"
#include "effects/text_sequence.h"
#include "geometry/show_mesh.h"
#include "gpu/bitmap_font.h"
#include "gpu/draw_stream.h"

#include <string>

RenderTarget sceneTarget;
RenderTarget targets256[2];
RenderTarget targets128[2];
RenderTarget targets64[2];
Texture surfaceTextures[2];
Texture logoTextures[2];
Texture fontTexture;
std::unique_ptr<MeshBuffer> torusBuffer;

namespace {

Texture largeFontTexture;
LargeFontAtlasMaker largeFontMaker = nullptr;
bool largeFontMade = false;   // made once, or found too large for the GL or not to be had once

// The seven targets in their order of creation. Smaller levels are built only where a pass
// reads them: the sheet minifies the scene with a trilinear filter and, where it folds away
// from the eye, the two glow layers too; the bright pass reads the scene's level 2 and the
// downsample level 1 of the blurred glow. The bright pass target is read only at its own size,
// and the rest are never read. Only the scene tests depth.
struct TargetShape {
    RenderTarget* target;
    int width;
    int height;
    RenderTarget::Mipmaps mipmaps;
    RenderTarget::Depth depth;
};
constexpr RenderTarget::Mipmaps built = RenderTarget::Mipmaps::Built;
constexpr RenderTarget::Mipmaps flat = RenderTarget::Mipmaps::None;
constexpr RenderTarget::Depth noDepth = RenderTarget::Depth::None;
const TargetShape targetShapes[] = {
    {&sceneTarget, 1024, 512, built, RenderTarget::Depth::Tested},
    {&targets256[0], 256, 128, built, noDepth},
    {&targets128[0], 128, 64, built, noDepth},
    {&targets64[0], 64, 32, flat, noDepth},
    {&targets256[1], 256, 128, flat, noDepth},
    {&targets128[1], 128, 64, flat, noDepth},
    {&targets64[1], 64, 32, flat, noDepth},
};
static_assert(sizeof targetShapes / sizeof targetShapes[0] == 7, "each target has its step below");

template <int index>
bool createTarget(std::string* error)
{
    const TargetShape& shape = targetShapes[index];
    std::string why;
    if (shape.target->create(shape.width, shape.height, shape.mipmaps, shape.depth, &why))
        return true;
    *error = "a " + std::to_string(shape.width) + " x " + std::to_string(shape.height) +
             " render target could not be created: " + why;
    return false;
}

bool checkShaderPipeline(std::string* error)
{
    if (glHasShaderPipeline())
        return true;
    *error = showPipelineMissing;
    return false;
}

bool createFont(std::string*)
{
    createFontTexture(fontTexture);
    return true;
}

bool createTorusBuffer(std::string* error)
{
    const std::unique_ptr<Mesh> torus = buildShowMesh();
    torusBuffer = std::make_unique<MeshBuffer>();
    if (torus && torusBuffer->upload(*torus))
        return true;
    *error = "the torus could not be uploaded: this GL lacks buffer objects or memory";
    return false;
}

// The passes' programs, each effect's own, in their order.
constexpr bool (*passPrograms[])(std::string*) = {
    createSceneProgram, createGlowTapProgram, createBrightProgram, createLogoProgram, createTextProgram,
    createSheetProgram,
};
static_assert(sizeof passPrograms / sizeof passPrograms[0] == 6, "each program has its step below");

template <int program>
bool createPassProgram(std::string* error)
{
    std::string why;
    if (passPrograms[program](&why))
        return true;
    *error = "the passes cannot be drawn: " + why;
    return false;
}

bool createDrawStream(std::string* error)
{
    if (DrawStream::create())
        return true;
    *error = "the passes cannot be drawn: this GL lacks buffer objects";
    return false;
}

}

const RenderResourceStep renderResourceSteps[] = {
    {"shader pipeline", checkShaderPipeline},
    {"scene target", createTarget<0>},
    {"256 x 128 target 0", createTarget<1>},
    {"128 x 64 target 0", createTarget<2>},
    {"64 x 32 target 0", createTarget<3>},
    {"256 x 128 target 1", createTarget<4>},
    {"128 x 64 target 1", createTarget<5>},
    {"64 x 32 target 1", createTarget<6>},
    {"font texture", createFont},
    {"torus", createTorusBuffer},
    {"scene program", createPassProgram<0>},
    {"glow tap program", createPassProgram<1>},
    {"bright pass program", createPassProgram<2>},
    {"logo program", createPassProgram<3>},
    {"text program", createPassProgram<4>},
    {"sheet program", createPassProgram<5>},
    {"draw stream", createDrawStream},
};
const int renderResourceStepCount = sizeof renderResourceSteps / sizeof renderResourceSteps[0];

bool createRenderResources(std::string* error)
{
    for (const RenderResourceStep& step : renderResourceSteps) {
        if (!step.create(error))
            return false;
    }
    return true;
}

void releaseShowResources()
{
    sceneTarget.destroy();
    for (int i = 0; i < 2; ++i) {
        targets256[i].destroy();
        targets128[i].destroy();
        targets64[i].destroy();
    }
    surfaceTextures[0].destroy();
    surfaceTextures[1].destroy();
    logoTextures[0].destroy();
    fontTexture.destroy();
    largeFontTexture.destroy();
    largeFontMade = false;
    releaseStackLines();
    // Released while the window's context is still current, rather than left to the context.
    if (torusBuffer) {
        torusBuffer->release();
        torusBuffer.reset();
    }
    releasePassPrograms();
    DrawStream::release();
}

void makeLargeFontAtlas()
{
    if (!largeFontMade && largeFontMaker)
        largeFontMade = largeFontMaker(largeFontTexture);
}

void useLargeFontAtlasMaker(LargeFontAtlasMaker maker) { largeFontMaker = maker; }

const Texture& largeFontAtlas() { return largeFontTexture; }

bool createPassPrograms(std::string* error)
{
    for (bool (*create)(std::string*) : passPrograms) {
        if (!create(error))
            return false;
    }
    return true;
}

void releasePassPrograms()
{
    releaseSceneProgram();
    releaseGlowPrograms();
    releaseLogoProgram();
    releaseTextProgram();
    releaseSheetProgram();
}
