// FrameTarget: WebGL 1 renders into level 0 of a texture; glGenerateMipmap then fills the
// rest of the chain that the glow chain and the sheet sample with mipmap filters.
#include "webgl/frame_target.h"

// Any earlier objects are destroyed first, so calling create again replaces the target instead of
// leaking it. Level 0 is allocated with no data, and its min filter is set to GL_LINEAR because
// the default mipmapped filter would leave a texture with only level 0 incomplete.
bool FrameTarget::create(int width, int height, bool depth)
{
    destroy();
    width_ = width;
    height_ = height;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    if (depth) {
        glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    }
    // Only a complete framebuffer is cleared, since clearing through an incomplete one is a GL
    // error.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Builds the chain from the cleared level 0, so mipmap-filtered sampling reads transparent
    // black even before the first drawing.
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Destroying happens after the bindings are reset to 0, and it leaves width and height at 0.
    if (!complete)
        destroy();
    return complete;
}

// Deletes only the handles that exist and then zeroes every field, so it is harmless on an empty
// target or when called twice; the destructor and create both rely on that.
void FrameTarget::destroy()
{
    if (framebuffer_)
        glDeleteFramebuffers(1, &framebuffer_);
    if (depthBuffer_)
        glDeleteRenderbuffers(1, &depthBuffer_);
    if (texture_)
        glDeleteTextures(1, &texture_);
    framebuffer_ = depthBuffer_ = texture_ = 0;
    width_ = height_ = 0;
}

void FrameTarget::beginDrawing() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

// The framebuffer is unbound before glGenerateMipmap, so the chain is built from the finished
// level 0. Afterwards unit 0 is active with no texture bound.
void FrameTarget::endDrawing() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Filters and wrap are texture state, not unit state, so they stay in force until the next call
// for this texture. A mipmapped min filter relies on endDrawing having rebuilt the chain.
void FrameTarget::bindAsTexture(int unit, GLenum minFilter, GLenum magFilter, GLenum wrap) const
{
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}
