// Texture: texture-object lifetime and upload.
#include "gpu/texture.h"

namespace {

// An atlas into the bound texture: clamped at its edges, filtered linearly, no mipmaps; rows
// of any width (an alpha atlas's rows need not be four-byte aligned).
void uploadAtlas(int width, int height, GLenum format, const unsigned char* pixels)
{
    // Clamping at the edges keeps linear filtering from blending in texels from the opposite edge
    // of the atlas.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Alignment 1 lets an alpha row of, say, 13 bytes be read without padding. It is set back to
    // 4, the GL default, which later uploads rely on.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}

void Texture::replaceWithNew(int width, int height)
{
    // The old texture object is freed before a new one is generated, so re-creating a Texture does
    // not leak.
    destroy();
    this->width = width;
    this->height = height;
    glGenTextures(1, &id);
    // Binding leaves unit 0 active with the new texture bound, so the glTexParameteri and
    // glTexImage2D calls in the caller act on it.
    bind(0);
}

void Texture::create(int width, int height, const unsigned char* pixels)
{
    replaceWithNew(width, height);
    // The trilinear minifying filter samples levels above 0, so the texture is complete only after
    // glGenerateMipmap builds them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Four-byte texels keep every row aligned, so the default unpack alignment holds.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The chain is built from level 0, so this must follow the upload.
    glGenerateMipmap(GL_TEXTURE_2D);
    unbind(0);
}

void Texture::createAlpha(int width, int height, const unsigned char* coverage)
{
    replaceWithNew(width, height);
    uploadAtlas(width, height, GL_ALPHA, coverage);
    unbind(0);
}

void Texture::createColour(int width, int height, const unsigned char* rgba)
{
    replaceWithNew(width, height);
    uploadAtlas(width, height, GL_RGBA, rgba);
    unbind(0);
}

void Texture::destroy()
{
    // An empty texture returns early, so destroy can be repeated and the destructor never deletes
    // a name twice.
    if (id == 0)
        return;
    glDeleteTextures(1, &id);
    id = 0;
    width = 0;
    height = 0;
}

void Texture::bind(int unit) const
{
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, id);
}

void Texture::unbind(int unit) const
{
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Texture::setWrap(GLenum s, GLenum t) const
{
    setBoundTextureWrap(s, t);
}

void Texture::setFilter(GLenum min, GLenum mag) const
{
    setBoundTextureFilter(min, mag);
}

void setBoundTextureWrap(GLenum s, GLenum t)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, s);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, t);
}

void setBoundTextureFilter(GLenum min, GLenum mag)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
}
