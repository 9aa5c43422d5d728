// Large font texture: the embedded large atlas decoded and uploaded, for the desktop.
#include "gpu/large_font_texture.h"

#include "gpu/bitmap_font.h"

std::vector<unsigned char> decodeLargeFontAtlas()
{
    const AtlasText& text = largeFontAtlasText;
    if (text.width != largeFontAtlasWidth || text.height != largeFontAtlasHeight || text.channels != 1)
        return {};
    std::vector<unsigned char> bytes(atlasTextBytes(text));
    if (!decodeAtlasText(text, bytes.data()))
        return {};
    return bytes;
}

void createLargeFontTexture(Texture& texture)
{
    if (!glHoldsLargeFontAtlas())
        return;
    const std::vector<unsigned char> coverage = decodeLargeFontAtlas();
    if (!coverage.empty())
        texture.createAlpha(largeFontAtlasWidth, largeFontAtlasHeight, coverage.data());
}
