// Bitmap font: uploads the embedded atlases as alpha textures, each decoded from its compact
// text first.
#include "gpu/bitmap_font.h"

#include <vector>

void createFontTexture(Texture& texture)
{
    const std::vector<unsigned char> coverage = decodeFontAtlas(smallFontFace());
    if (!coverage.empty())
        texture.createAlpha(fontAtlasWidth, fontAtlasHeight, coverage.data());
}

void createLargeFontTexture(Texture& texture)
{
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (largest < largeFontAtlasWidth || largest < largeFontAtlasHeight)
        return;
    const std::vector<unsigned char> coverage = decodeFontAtlas(largeFontFace());
    if (!coverage.empty())
        texture.createAlpha(largeFontAtlasWidth, largeFontAtlasHeight, coverage.data());
}
