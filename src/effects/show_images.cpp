// Show images: the desktop reads the three images from its data folder before the rest of the
// resource set is made.
#include "effects/show_resources.h"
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

}

bool createShowResources(const std::string& dataFolder, std::string* error)
{
    // Uploading an image already needs what the passes need (glGenerateMipmap).
    if (!glHasShaderPipeline()) {
        *error = showPipelineMissing;
        return false;
    }
    return loadImage(surfaceTextures[0], dataFolder + "/txr1.jpg", error) &&
           loadImage(surfaceTextures[1], dataFolder + "/txr3.jpg", error) &&
           loadImage(logoTextures[0], dataFolder + "/santa4.png", error) && createRenderResources(error);
}
