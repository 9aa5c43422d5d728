// Texture files: join the image decoder to the GL, limiting image sizes to what the GL accepts.
#include "gpu/texture_file.h"

#include "gpu/image_file.h"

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
