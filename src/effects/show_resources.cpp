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

bool createRenderTarget(RenderTarget& target, int width, int height, RenderTarget::Mipmaps mipmaps,
                        RenderTarget::Depth depth, std::string* error)
{
    std::string why;
    if (target.create(width, height, mipmaps, depth, &why))
        return true;
    *error = "a " + std::to_string(width) + " x " + std::to_string(height) +
             " render target could not be created: " + why;
    return false;
}

// Smaller levels are built only where a pass reads them: the sheet minifies the scene with a
// trilinear filter and, where it folds away from the eye, the two glow layers too; the bright
// pass reads the scene's level 2 and the downsample level 1 of the blurred glow. The bright
// pass target is read only at its own size, and the rest are never read. Only the scene
// tests depth.
bool createRenderTargets(std::string* error)
{
    using Mipmaps = RenderTarget::Mipmaps;
    using Depth = RenderTarget::Depth;
    if (!createRenderTarget(sceneTarget, 1024, 512, Mipmaps::Built, Depth::Tested, error))
        return false;
    for (int i = 0; i < 2; ++i) {
        const Mipmaps glowMipmaps = i == 0 ? Mipmaps::Built : Mipmaps::None;
        if (!createRenderTarget(targets256[i], 256, 128, glowMipmaps, Depth::None, error) ||
            !createRenderTarget(targets128[i], 128, 64, glowMipmaps, Depth::None, error) ||
            !createRenderTarget(targets64[i], 64, 32, Mipmaps::None, Depth::None, error))
            return false;
    }
    return true;
}

}

bool createRenderResources(std::string* error)
{
    if (!glHasShaderPipeline()) {
        *error = showPipelineMissing;
        return false;
    }
    if (!createRenderTargets(error))
        return false;
    createFontTexture(fontTexture);

    const std::unique_ptr<Mesh> torus = buildShowMesh();
    torusBuffer = std::make_unique<MeshBuffer>();
    if (!torus || !torusBuffer->upload(*torus)) {
        *error = "the torus could not be uploaded: this GL lacks buffer objects or memory";
        return false;
    }
    std::string why;
    if (!createPassPrograms(&why)) {
        *error = "the passes cannot be drawn: " + why;
        return false;
    }
    if (!DrawStream::create()) {
        *error = "the passes cannot be drawn: this GL lacks buffer objects";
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
    return createSceneProgram(error) && createGlowPrograms(error) && createLogoProgram(error) &&
           createTextProgram(error) && createSheetProgram(error);
}

void releasePassPrograms()
{
    releaseSceneProgram();
    releaseGlowPrograms();
    releaseLogoProgram();
    releaseTextProgram();
    releaseSheetProgram();
}
