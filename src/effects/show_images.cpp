// Show images: the desktop reads the three images from its data folder before the rest of the
// resource set is made, and takes the large face's atlas from the program's own atlas text.
#include "effects/show_constants.h"
#include "effects/show_resources.h"
#include "gpu/large_font_texture.h"
#include "gpu/texture_file.h"

namespace {

bool loadImage(Texture& texture, const std::string& path, std::string* error)
{
    std::string why;
    if (loadTexture(texture, path.c_str(), &why))
        return true;
    *error = path + ": " + why;
    return false;
}

bool makeEmbeddedLargeFontAtlas(Texture& texture)
{
    createLargeFontTexture(texture);
    return true;
}

}

bool createShowResources(const std::string& dataFolder, std::string* error)
{
    // Uploading an image already needs what the passes need (glGenerateMipmap).
    if (!glHasShaderPipeline()) {
        *error = showPipelineMissing;
        return false;
    }
    useLargeFontAtlasMaker(makeEmbeddedLargeFontAtlas);
    const std::string folder = dataFolder + "/";
    return loadImage(surfaceTextures[0], folder + surfaceImageFiles[0], error) &&
           loadImage(surfaceTextures[1], folder + surfaceImageFiles[1], error) &&
           loadImage(logoTextures[0], folder + logoImageFile, error) && createRenderResources(error);
}
