// Large font atlas: the embedded large atlas text decoded.
#include "gpu/large_font_atlas.h"

#include "gpu/font_tables.h"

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
