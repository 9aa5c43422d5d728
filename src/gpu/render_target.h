// RenderTarget: an off-screen surface of fixed size with a GL context of its own, drawn into
// between beginDrawing and endDrawing and sampled as an ordinary mipmapped 2D texture from
// any context that shares objects with the window's.
#pragma once

#include "platform/gl_window.h"

#include <GL/glew.h>

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget() { destroy(); }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Needs the context to return to after each pass current; the new target reads as
    // transparent black. Failures are logged and leave the target empty.
    bool create(int width, int height);
    void destroy();
    // Makes the target's context current with its framebuffer and a full-size viewport.
    bool beginDrawing();
    // Rebuilds the mipmaps, fences the pass for other contexts and makes the creating context
    // current again.
    void endDrawing();
    // Both leave unit active; enabling GL_TEXTURE_2D is the caller's business.
    void bindAsTexture(int unit);
    void releaseTexture(int unit) const;
    // Act on the texture bound on the active unit, so they follow bindAsTexture.
    void setWrap(GLenum s, GLenum t) const;
    void setFilter(GLenum min, GLenum mag) const;

    int width() const { return targetWidth; }     // pixels
    int height() const { return targetHeight; }   // pixels
    // The colour buffer's texture name; 0 while the target holds none.
    GLuint textureId() const { return colourTexture; }
    // The target's own context; null while the target holds none.
    GLWindow::ContextHandle context() const { return ownContext; }

private:
    GLWindow::ContextHandle ownContext = nullptr;
    GLWindow::ContextHandle returnContext = nullptr;   // borrowed: the one current when create ran
    GLuint framebufferName = 0;   // lives in ownContext: framebuffer objects are not shared
    GLuint depthBufferName = 0;   // 16-bit depth renderbuffer
    int targetWidth = 0;          // pixels
    int targetHeight = 0;         // pixels
    GLuint colourTexture = 0;     // RGBA8 with its full mipmap chain
    GLsync drawingDone = nullptr;   // fence after the last pass; samplers wait for it
};
