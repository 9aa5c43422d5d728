// Bitmap font: uploads the embedded small face's atlas as an alpha texture, decoded from its
// compact text first.
#include "gpu/bitmap_font.h"

#include <vector>

void createFontTexture(Texture& texture)
{
    const std::vector<unsigned char> coverage = decodeFontAtlas(smallFontFace());
    if (!coverage.empty())
        texture.createAlpha(fontAtlasWidth, fontAtlasHeight, coverage.data());
}

bool glHoldsLargeFontAtlas()
{
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return largest >= largeFontAtlasWidth && largest >= largeFontAtlasHeight;
}
