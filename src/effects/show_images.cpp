// Show images: the desktop reads the three images from its data folder before the rest of the
// resource set is made.
#include "effects/show_constants.h"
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
    const std::string folder = dataFolder + "/";
    return loadImage(surfaceTextures[0], folder + surfaceImageFiles[0], error) &&
           loadImage(surfaceTextures[1], folder + surfaceImageFiles[1], error) &&
           loadImage(logoTextures[0], folder + logoImageFile, error) && createRenderResources(error);
}
