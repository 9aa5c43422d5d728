// RenderTarget: one shared GL context per target, drawing into a framebuffer object whose
// colour attachment is the target's texture. Separate contexts keep each pass's GL state
// (culling, blending, matrices) from reaching the window's context. endDrawing leaves the
// window context's draw and read buffers alone: nothing here changes them, and frame capture
// reads the finished frame from the back buffer, so its read buffer must stay GL_BACK.
#include "gpu/render_target.h"

#include "gpu/pass_clock.h"
#include "gpu/texture.h"
#include "platform/log.h"

#include <algorithm>

namespace {

bool framebufferEntryPoints()
{
    return glGenFramebuffers && glBindFramebuffer && glFramebufferTexture2D &&
           glGenRenderbuffers && glBindRenderbuffer && glRenderbufferStorage &&
           glFramebufferRenderbuffer && glCheckFramebufferStatus && glDeleteFramebuffers &&
           glDeleteRenderbuffers && glGenerateMipmap && glActiveTextureARB;
}

bool sizeSupported(int width, int height)
{
    GLint maxTexture = 0, maxRenderbuffer = 0;
    GLint maxViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    const int maxWidth = std::min({maxTexture, maxRenderbuffer, maxViewport[0]});
    const int maxHeight = std::min({maxTexture, maxRenderbuffer, maxViewport[1]});
    return width > 0 && height > 0 && width <= maxWidth && height <= maxHeight;
}

// Allocates every level down to 1 × 1 and tells whether the GL took the base level.
bool allocateMipChain(int width, int height)
{
    for (int level = 0;; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        if (width == 1 && height == 1)
            break;
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
    GLint allocatedWidth = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &allocatedWidth);
    return allocatedWidth > 0;
}

}

bool RenderTarget::create(int width, int height)
{
    if (ownContext || colourTexture)
        destroy();
    returnContext = GLWindow::currentContext();
    if (!returnContext || !framebufferEntryPoints()) {
        Log::debug("pbuffer - unable to choose the specified pixel format");
        return false;
    }
    if (!sizeSupported(width, height)) {
        Log::debug("pbuffer - unable to create the render target");
        return false;
    }
    targetWidth = width;
    targetHeight = height;

    glGenTextures(1, &colourTexture);
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glBindTexture(GL_TEXTURE_2D, colourTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const bool allocated = allocateMipChain(width, height);
    glBindTexture(GL_TEXTURE_2D, previousTexture);
    if (!allocated) {
        Log::debug("pbuffer - unable to create the render target");
        destroy();
        return false;
    }

    ownContext = GLWindow::createSharedContext();
    if (!ownContext) {
        Log::debug("pbuffer - unable to get the gl render context");
        destroy();
        return false;
    }
    if (!GLWindow::makeContextCurrent(ownContext)) {
        Log::debug("pbuffer - unable to get the device context");
        GLWindow::makeContextCurrent(returnContext);
        destroy();
        return false;
    }
    glGenFramebuffers(1, &framebufferName);
    glBindFramebuffer(GL_FRAMEBUFFER, framebufferName);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture, 0);
    glGenRenderbuffers(1, &depthBufferName);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBufferName);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBufferName);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    GLWindow::makeContextCurrent(returnContext);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::debug(status == GL_FRAMEBUFFER_UNSUPPORTED
                       ? "pbuffer - unable to find the specified pixel format"
                       : "pbuffer - unable to create the render target");
        destroy();
        return false;
    }

    if (beginDrawing()) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        endDrawing();
    }
    return true;
}

void RenderTarget::destroy()
{
    if (!ownContext && !colourTexture)
        return;
    const GLWindow::ContextHandle previous = GLWindow::currentContext();
    // The framebuffer object exists only in the target's context; the rest is shared, so any
    // context of the group can delete it.
    const bool inOwnContext = ownContext && GLWindow::makeContextCurrent(ownContext);
    if (inOwnContext && framebufferName)
        glDeleteFramebuffers(1, &framebufferName);
    if (inOwnContext || previous) {
        if (depthBufferName)
            glDeleteRenderbuffers(1, &depthBufferName);
        if (drawingDone)
            glDeleteSync(drawingDone);
        if (colourTexture)
            glDeleteTextures(1, &colourTexture);
    }
    if (ownContext) {
        GLWindow::makeContextCurrent(previous == ownContext ? returnContext : previous);
        GLWindow::deleteContext(ownContext);
    }
    ownContext = nullptr;
    framebufferName = 0;
    depthBufferName = 0;
    drawingDone = nullptr;
    colourTexture = 0;
}

bool RenderTarget::beginDrawing()
{
    if (!ownContext || !GLWindow::makeContextCurrent(ownContext))
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebufferName);
    glViewport(0, 0, targetWidth, targetHeight);
    return true;
}

void RenderTarget::endDrawing()
{
    if (!ownContext)
        return;
    // The pass's own texture binding on the active unit is context state worth keeping.
    const PassClock::Pass drawingPass = PassClock::begin(PassClock::Pass::Mipmaps);
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glBindTexture(GL_TEXTURE_2D, colourTexture);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, previousTexture);
    PassClock::begin(drawingPass);
    // Another context may sample the texture next: its commands must wait for these.
    if (drawingDone)
        glDeleteSync(drawingDone);
    drawingDone = nullptr;
    if (glFenceSync && glWaitSync && glDeleteSync) {
        drawingDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
    } else {
        glFinish();
    }
    GLWindow::makeContextCurrent(returnContext);
}

void RenderTarget::bindAsTexture(int unit)
{
    if (!ownContext)
        return;
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    if (drawingDone)
        glWaitSync(drawingDone, 0, GL_TIMEOUT_IGNORED);
    // Binding again is what makes another context's changes visible here.
    glBindTexture(GL_TEXTURE_2D, colourTexture);
}

void RenderTarget::releaseTexture(int unit) const
{
    if (!ownContext)
        return;
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void RenderTarget::setWrap(GLenum s, GLenum t) const
{
    setBoundTextureWrap(s, t);
}

void RenderTarget::setFilter(GLenum min, GLenum mag) const
{
    setBoundTextureFilter(min, mag);
}
