// Texture: a 2D GL texture object with its size: a mipmapped RGBA image, or an alpha-only or
// RGBA image sampled at one level (the font's atlases, the text stack's lines).
#pragma once

#include "gpu/gl_api.h"

class Texture {
public:
    Texture() = default;
    ~Texture() { destroy(); }
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Uploads width × height RGBA8 pixels, first row at t = 0, and builds the mipmap chain;
    // null pixels leave the contents undefined. Leaves unit 0 active and unbound.
    void create(int width, int height, const unsigned char* pixels);
    // One byte of coverage per texel, one level, linear filter, clamped at the edges. The
    // shaders read it as (0, 0, 0, a). Leaves unit 0 active and unbound.
    void createAlpha(int width, int height, const unsigned char* coverage);
    // Four bytes a texel (RGBA8), one level, linear filter, clamped at the edges. Leaves unit 0
    // active and unbound.
    void createColour(int width, int height, const unsigned char* rgba);
    void destroy();
    // Both leave unit active.
    void bind(int unit) const;
    void unbind(int unit) const;
    // Act on the texture bound on the active unit, so they follow bind.
    void setWrap(GLenum s, GLenum t) const;
    void setFilter(GLenum min, GLenum mag) const;

    int width = 0;    // level 0, texels
    int height = 0;   // level 0, texels
    GLuint id = 0;    // 0 while the texture holds none

private:
    // Releases what the texture held and binds a fresh texture object on unit 0.
    void replaceWithNew(int width, int height);
};

// Wrap modes and filters of the texture bound to GL_TEXTURE_2D on the active unit; the
// setWrap and setFilter members of Texture and RenderTarget come here.
void setBoundTextureWrap(GLenum s, GLenum t);
void setBoundTextureFilter(GLenum min, GLenum mag);
