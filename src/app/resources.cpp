// The resource set, defined in one place so that it is constructed in this order and
// destroyed in the reverse order at exit (by then shutdown has emptied every object).
#include "app/resources.h"

RenderTarget sceneTarget;
RenderTarget targets256[2];
RenderTarget targets128[2];
RenderTarget targets64[2];
Texture surfaceTextures[2];
Texture logoTextures[2];
GLuint fontTexture = 0;
std::unique_ptr<MeshBuffer> torusBuffer;
