// RenderTarget: a framebuffer object in the window's context whose colour attachment is the
// target's texture. One context for all targets saves a context switch, a fence and a flush
// per pass and a context's memory per target; each pass sets the GL state it needs and ends in
// a fixed state instead. The draw and read buffers of the window's framebuffer are never
// touched: frame capture reads the finished frame from its back buffer.
#include "gpu/render_target.h"

#include "gpu/pass_clock.h"
#include "gpu/texture.h"
#include "platform/gl_window.h"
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

int fullChainLevels(int width, int height)
{
    int levels = 1;
    for (; width > 1 || height > 1; ++levels) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
    return levels;
}

// Allocates the first `levels` levels and tells whether the GL took the base level. The
// highest level is set too, so a texture with one level is complete under any filter.
bool allocateLevels(int width, int height, int levels)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    for (int level = 0; level < levels; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
    GLint allocatedWidth = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &allocatedWidth);
    return allocatedWidth > 0;
}

}

bool RenderTarget::create(int width, int height, Mipmaps mipmaps)
{
    if (framebufferName || colourTexture)
        destroy();
    if (!GLWindow::currentContext() || !framebufferEntryPoints()) {
        Log::debug("pbuffer - unable to choose the specified pixel format");
        return false;
    }
    if (!sizeSupported(width, height)) {
        Log::debug("pbuffer - unable to create the render target");
        return false;
    }
    targetWidth = width;
    targetHeight = height;
    levelCount = mipmaps == Mipmaps::Built ? fullChainLevels(width, height) : 1;

    glGenTextures(1, &colourTexture);
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glBindTexture(GL_TEXTURE_2D, colourTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const bool allocated = allocateLevels(width, height, levelCount);
    glBindTexture(GL_TEXTURE_2D, previousTexture);
    if (!allocated) {
        Log::debug("pbuffer - unable to create the render target");
        destroy();
        return false;
    }

    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGenFramebuffers(1, &framebufferName);
    glBindFramebuffer(GL_FRAMEBUFFER, framebufferName);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture, 0);
    glGenRenderbuffers(1, &depthBufferName);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBufferName);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBufferName);
    // Draw and read buffers belong to the framebuffer object, not to the context.
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::debug(status == GL_FRAMEBUFFER_UNSUPPORTED
                       ? "pbuffer - unable to find the specified pixel format"
                       : "pbuffer - unable to create the render target");
        destroy();
        return false;
    }

    if (beginDrawing()) {
        GLfloat clearColour[4];
        GLfloat clearDepth = 1.0f;
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
        glClearDepth(clearDepth);
        endDrawing();
    }
    return true;
}

void RenderTarget::destroy()
{
    if (!framebufferName && !colourTexture)
        return;
    if (GLWindow::currentContext()) {
        if (framebufferName)
            glDeleteFramebuffers(1, &framebufferName);
        if (depthBufferName)
            glDeleteRenderbuffers(1, &depthBufferName);
        if (colourTexture)
            glDeleteTextures(1, &colourTexture);
    }
    framebufferName = 0;
    depthBufferName = 0;
    colourTexture = 0;
    levelCount = 0;
}

bool RenderTarget::beginDrawing()
{
    if (!framebufferName)
        return false;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &returnFramebuffer);
    glGetIntegerv(GL_VIEWPORT, returnViewport);
    glBindFramebuffer(GL_FRAMEBUFFER, framebufferName);
    glViewport(0, 0, targetWidth, targetHeight);
    return true;
}

void RenderTarget::endDrawing()
{
    if (!framebufferName)
        return;
    if (levelCount > 1) {
        const PassClock::Pass drawingPass = PassClock::begin(PassClock::Pass::Mipmaps);
        // The pass's texture binding on the active unit is the caller's state: put it back.
        GLint previousTexture = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
        glBindTexture(GL_TEXTURE_2D, colourTexture);
        glGenerateMipmap(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
        PassClock::begin(drawingPass);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(returnFramebuffer));
    glViewport(returnViewport[0], returnViewport[1], returnViewport[2], returnViewport[3]);
}

void RenderTarget::bindAsTexture(int unit)
{
    if (!framebufferName)
        return;
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    glBindTexture(GL_TEXTURE_2D, colourTexture);
}

void RenderTarget::releaseTexture(int unit) const
{
    if (!framebufferName)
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
