// The resource set, defined in one place so that it is constructed in this order and
// destroyed in the reverse order at exit (by then releaseShowResources has emptied every object).
#include "gpu/show_resources.h"

#include "geometry/show_mesh.h"
#include "gpu/bitmap_font.h"

RenderTarget sceneTarget;
RenderTarget targets256[2];
RenderTarget targets128[2];
RenderTarget targets64[2];
Texture surfaceTextures[2];
Texture logoTextures[2];
GLuint fontTexture = 0;
std::unique_ptr<MeshBuffer> torusBuffer;

namespace {

bool createRenderTargets()
{
    if (!sceneTarget.create(1024, 512))
        return false;
    for (int i = 0; i < 2; ++i) {
        if (!targets256[i].create(256, 128) || !targets128[i].create(128, 64) || !targets64[i].create(64, 32))
            return false;
    }
    return true;
}

}

bool createShowResources()
{
    if (!loadTexture(surfaceTextures[0], "data/txr1.jpg") || !loadTexture(surfaceTextures[1], "data/txr3.jpg")
        || !loadTexture(logoTextures[0], "data/santa4.png"))
        return false;
    if (!createRenderTargets())
        return false;
    createFontTexture(&fontTexture);

    const std::unique_ptr<Mesh> torus = buildShowMesh();
    torusBuffer = std::make_unique<MeshBuffer>();
    return torus && torusBuffer->upload(*torus);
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
    if (fontTexture != 0)
        glDeleteTextures(1, &fontTexture);
    // Released while the window's context is still current, rather than left to the context.
    if (torusBuffer) {
        torusBuffer->release();
        torusBuffer.reset();
    }
}
