// Texture: texture-object lifetime and upload; loadTexture joins the image decoder to the GL,
// limiting image sizes to what the GL accepts.
#include "gpu/texture.h"

#include "gpu/image_file.h"

void Texture::create(int width, int height, const unsigned char* pixels)
{
    if (id != 0)
        destroy();
    this->width = width;
    this->height = height;
    glGenTextures(1, &id);
    bind(0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Set before the upload so that the upload itself builds the mipmap chain.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    // Four-byte texels keep every row aligned, so the default unpack alignment holds.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    unbind(0);
}

void Texture::destroy()
{
    if (id == 0)
        return;
    glDeleteTextures(1, &id);
    id = 0;
    width = 0;
    height = 0;
}

void Texture::bind(int unit) const
{
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    glBindTexture(GL_TEXTURE_2D, id);
}

void Texture::unbind(int unit) const
{
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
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

bool loadTexture(Texture& texture, const char* path, std::string* why)
{
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    RgbaImage image;
    if (!readImageFile(path, maxSide, image, why))
        return false;
    texture.create(image.width, image.height, image.pixels.data());
    return true;
}
