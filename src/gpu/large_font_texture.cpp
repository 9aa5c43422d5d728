// Large font texture: the embedded large atlas decoded and uploaded, for the desktop.
#include "gpu/large_font_texture.h"

#include "gpu/bitmap_font.h"
#include "gpu/large_font_atlas.h"

#include <vector>

void createLargeFontTexture(Texture& texture)
{
    if (!glHoldsLargeFontAtlas())
        return;
    const std::vector<unsigned char> coverage = decodeLargeFontAtlas();
    if (!coverage.empty())
        texture.createAlpha(largeFontAtlasWidth, largeFontAtlasHeight, coverage.data());
}
