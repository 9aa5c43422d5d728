// RenderTarget: one shared GL context per target, drawing into a framebuffer object whose
// colour attachment is the target's texture. Separate contexts keep each pass's GL state
// (culling, blending, matrices) from reaching the window's context. endDrawing leaves the
// window context's draw and read buffers alone: nothing here changes them, and frame capture
// reads the finished frame from the back buffer, so its read buffer must stay GL_BACK.
#include "gpu/render_target.h"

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
    if (context || textureId)
        destroy();
    savedContext = GLWindow::currentContext();
    if (!savedContext || !framebufferEntryPoints()) {
        Log::debug("pbuffer - unable to choose the specified pixel format");
        return false;
    }
    if (!sizeSupported(width, height)) {
        Log::debug("pbuffer - unable to create the render target");
        return false;
    }
    this->width = width;
    this->height = height;

    glGenTextures(1, &textureId);
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glBindTexture(GL_TEXTURE_2D, textureId);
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

    context = GLWindow::createSharedContext();
    if (!context) {
        Log::debug("pbuffer - unable to get the gl render context");
        destroy();
        return false;
    }
    if (!GLWindow::makeContextCurrent(context)) {
        Log::debug("pbuffer - unable to get the device context");
        GLWindow::makeContextCurrent(savedContext);
        destroy();
        return false;
    }
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textureId, 0);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    GLWindow::makeContextCurrent(savedContext);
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
    if (!context && !textureId)
        return;
    const GLWindow::ContextHandle previous = GLWindow::currentContext();
    // The framebuffer object exists only in the target's context; the rest is shared, so any
    // context of the group can delete it.
    const bool inOwnContext = context && GLWindow::makeContextCurrent(context);
    if (inOwnContext && framebuffer)
        glDeleteFramebuffers(1, &framebuffer);
    if (inOwnContext || previous) {
        if (depthBuffer)
            glDeleteRenderbuffers(1, &depthBuffer);
        if (drawingDone)
            glDeleteSync(drawingDone);
        if (textureId)
            glDeleteTextures(1, &textureId);
    }
    if (context) {
        GLWindow::makeContextCurrent(previous == context ? savedContext : previous);
        GLWindow::deleteContext(context);
    }
    context = nullptr;
    framebuffer = 0;
    depthBuffer = 0;
    drawingDone = nullptr;
    textureId = 0;
}

bool RenderTarget::beginDrawing()
{
    if (!context || !GLWindow::makeContextCurrent(context))
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    return true;
}

void RenderTarget::endDrawing()
{
    if (!context)
        return;
    // The pass's own texture binding on the active unit is context state worth keeping.
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glBindTexture(GL_TEXTURE_2D, textureId);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, previousTexture);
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
    GLWindow::makeContextCurrent(savedContext);
}

void RenderTarget::bindAsTexture(int unit)
{
    if (!context)
        return;
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    if (drawingDone)
        glWaitSync(drawingDone, 0, GL_TIMEOUT_IGNORED);
    // Binding again is what makes another context's changes visible here.
    glBindTexture(GL_TEXTURE_2D, textureId);
}

void RenderTarget::releaseTexture(int unit) const
{
    if (!context)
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
