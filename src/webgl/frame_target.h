// FrameTarget: an off-screen framebuffer object whose colour buffer is a mipmapped RGBA
// texture of power-of-two size, drawn into between beginDrawing and endDrawing and sampled as
// an ordinary texture afterwards. The WebGL stand-in for the desktop's render targets.
#pragma once

#include <GLES2/gl2.h>

class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget() { destroy(); }
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Width and height must be powers of two. With depth, a 16-bit depth buffer is attached.
    // The new target reads as transparent black. False (and empty) when the GL refuses it.
    bool create(int width, int height, bool depth);
    void destroy();
    // Binds the framebuffer with a full-size viewport.
    void beginDrawing() const;
    // Rebuilds the mipmaps and binds the canvas's framebuffer again.
    void endDrawing() const;
    // Binds the texture on unit with the filters and wrap given; leaves unit active.
    void bindAsTexture(int unit, GLenum minFilter, GLenum magFilter, GLenum wrap) const;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint framebuffer_ = 0;
    GLuint depthBuffer_ = 0;
    GLuint texture_ = 0;
    int width_ = 0;    // pixels
    int height_ = 0;   // pixels
};
