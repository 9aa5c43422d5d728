// RenderTarget: a framebuffer object in the one context whose colour attachment is the
// target's texture. One context for all targets saves a context switch, a fence and a flush
// per pass and a context's memory per target; each pass sets the GL state it needs and ends in
// a fixed state instead. Level 0 is drawn and glGenerateMipmap fills the rest, which is all
// that WebGL 1 allows.
#include "gpu/render_target.h"

#include "gpu/pass_clock.h"
#include "gpu/texture.h"

#include <algorithm>

namespace {

// The mipmap levels' share of a frame, once a target has them.
PassClock::Pass mipmapsClock = PassClock::other;

bool sizeSupported(int width, int height)
{
    // The largest target is the smallest of the texture, renderbuffer and viewport limits on each
    // axis: limits of 4096, 8192 and 4096 × 4096 allow at most 4096 × 4096.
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
    // Halves each side, rounding down but not below 1, until both are 1: 640 × 480 goes 320 × 240,
    // 160 × 120 … 2 × 1, 1 × 1, ten levels counting level 0.
    for (; width > 1 || height > 1; ++levels) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
    return levels;
}

GLenum levelZeroFilter(GLenum filter)
{
    // With a single level a mipmapping minification filter would leave the texture incomplete, so
    // the filter is reduced to its level-0 counterpart.
    switch (filter) {
    case GL_LINEAR_MIPMAP_LINEAR:
    case GL_LINEAR_MIPMAP_NEAREST: return GL_LINEAR;
    case GL_NEAREST_MIPMAP_LINEAR:
    case GL_NEAREST_MIPMAP_NEAREST: return GL_NEAREST;
    default: return filter;
    }
}

void fail(std::string* why, const std::string& text)
{
    if (why)
        *why = text;
}

}

bool RenderTarget::create(int width, int height, Mipmaps mipmaps, Depth depth, std::string* why)
{
    // Any earlier objects are deleted first, so a target can be created again at a new size.
    destroy();
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (!glHasShaderPipeline()) {
        fail(why, "this GL has no framebuffer objects");
        return false;
    }
    if (!sizeSupported(width, height)) {
        fail(why, "this GL cannot make a " + size + " render target");
        return false;
    }
    targetWidth = width;
    targetHeight = height;
    levelCount = mipmaps == Mipmaps::Built ? fullChainLevels(width, height) : 1;
    // registerPass gives the same id for the same name, so every target with mipmaps charges the
    // one "mipmaps" pass.
    if (levelCount > 1)
        mipmapsClock = PassClock::registerPass("mipmaps");

    // The caller's texture binding on the active unit, and below its framebuffer binding, are put
    // back, so creating a target leaves those bindings as it found them.
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGenTextures(1, &colourTexture);
    glBindTexture(GL_TEXTURE_2D, colourTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levelCount > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Storage only, with no pixels: its contents are undefined until the clear below.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));

    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGenFramebuffers(1, &framebufferName);
    glBindFramebuffer(GL_FRAMEBUFFER, framebufferName);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture, 0);
    if (depth == Depth::Tested) {
        glGenRenderbuffers(1, &depthBufferName);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBufferName);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBufferName);
    }
    // The status is read while the new framebuffer is bound, then the previous one is restored
    // before acting on it.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        fail(why, "this GL cannot draw into a " + size + " render target");
        // Deletes every object made so far, so a failed create leaves the target empty.
        destroy();
        return false;
    }

    // Cleared to transparent black through beginDrawing and endDrawing, so the texture and its
    // mipmaps hold defined values before the first pass; the caller's clear colour is put back
    // after.
    if (beginDrawing()) {
        GLfloat clearColour[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(hasDepth() ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
        glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
        endDrawing();
    }
    return true;
}

void RenderTarget::destroy()
{
    if (framebufferName)
        glDeleteFramebuffers(1, &framebufferName);
    if (depthBufferName)
        glDeleteRenderbuffers(1, &depthBufferName);
    if (colourTexture)
        glDeleteTextures(1, &colourTexture);
    framebufferName = 0;
    depthBufferName = 0;
    colourTexture = 0;
    // Names of 0 are the empty state that beginDrawing, endDrawing and the texture bindings check
    // through framebufferName.
    levelCount = 0;
}

bool RenderTarget::beginDrawing()
{
    if (!framebufferName)
        return false;
    // The framebuffer and viewport in force are kept in members for endDrawing; each beginDrawing
    // overwrites them, so calls pair one to one.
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
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(returnFramebuffer));
    glViewport(returnViewport[0], returnViewport[1], returnViewport[2], returnViewport[3]);
    // Level 0 has just been drawn, so the smaller levels are rebuilt from it here; the time goes
    // to the "mipmaps" pass and the clock is handed back to the pass that was drawing.
    if (levelCount > 1) {
        const PassClock::Pass drawingPass = PassClock::begin(mipmapsClock);
        // The pass's texture binding on the active unit is the caller's state: put it back.
        GLint previousTexture = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
        glBindTexture(GL_TEXTURE_2D, colourTexture);
        glGenerateMipmap(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
        PassClock::begin(drawingPass);
    }
}

void RenderTarget::bindAsTexture(int unit)
{
    if (!framebufferName)
        return;
    // Leaves unit active, so texture calls that follow act on that unit.
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, colourTexture);
}

void RenderTarget::releaseTexture(int unit) const
{
    if (!framebufferName)
        return;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void RenderTarget::setWrap(GLenum s, GLenum t) const
{
    setBoundTextureWrap(s, t);
}

void RenderTarget::setFilter(GLenum min, GLenum mag) const
{
    // Without built mipmaps a mipmapping filter is replaced by its level-0 counterpart, so
    // GL_LINEAR_MIPMAP_LINEAR becomes GL_LINEAR.
    setBoundTextureFilter(levelCount > 1 ? min : levelZeroFilter(min), mag);
}
