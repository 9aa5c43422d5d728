// RenderTarget: an off-screen surface of fixed size, drawn into between beginDrawing and
// endDrawing and sampled as an ordinary 2D texture, mipmapped where a pass reads its smaller
// levels and with a depth buffer where a pass tests depth. A framebuffer object of the context
// that was current when it was created.
#pragma once

#include "gpu/gl_api.h"

#include <string>

class RenderTarget {
public:
    // Whether levels above 0 are ever sampled: only then are they built after each pass.
    enum class Mipmaps { Built, None };
    // Whether a pass drawing into the target tests depth: only then does it get a depth buffer.
    enum class Depth { None, Tested };

    RenderTarget() = default;
    ~RenderTarget() { destroy(); }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Needs the context to draw in current; the new target reads as transparent black. False,
    // leaving the target empty and saying why in `why` when given, where the GL refuses it.
    bool create(int width, int height, Mipmaps mipmaps = Mipmaps::Built, Depth depth = Depth::None,
                std::string* why = nullptr);
    void destroy();
    // Binds the target's framebuffer with a full-size viewport; the framebuffer and viewport
    // in use before are given back by endDrawing. Other GL state is the passes' business.
    bool beginDrawing();
    // Rebuilds the mipmaps (when built) and gives back the framebuffer and viewport.
    void endDrawing();
    // Both leave unit active.
    void bindAsTexture(int unit);
    void releaseTexture(int unit) const;
    // Act on the texture bound on the active unit, so they follow bindAsTexture. Without built
    // mipmaps a mipmap filter stands for its level-0 filter (WebGL has no maximum level).
    void setWrap(GLenum s, GLenum t) const;
    void setFilter(GLenum min, GLenum mag) const;

    int width() const { return targetWidth; }     // pixels
    int height() const { return targetHeight; }   // pixels
    // The colour buffer's texture name; 0 while the target holds none.
    GLuint textureId() const { return colourTexture; }
    // The framebuffer object drawn into; 0 while the target holds none.
    GLuint framebuffer() const { return framebufferName; }
    // Levels of the colour texture: 1 when mipmaps are not built.
    int levels() const { return levelCount; }
    bool hasDepth() const { return depthBufferName != 0; }

private:
    GLuint framebufferName = 0;
    GLuint depthBufferName = 0;   // 16-bit depth renderbuffer, 0 without depth
    int targetWidth = 0;          // pixels
    int targetHeight = 0;         // pixels
    GLuint colourTexture = 0;     // RGBA, 8 bits a channel
    int levelCount = 0;
    GLint returnFramebuffer = 0;    // bound when beginDrawing ran
    GLint returnViewport[4] = {};   // in use when beginDrawing ran
};
