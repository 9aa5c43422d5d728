// Font faces: the small and large faces over the embedded tables, the choice between them for a drawing scale, and decoding a face's atlas.
#include "gpu/font_layout.h"

namespace {

std::vector<unsigned char> decodeAtlas(const FontFace& face, int32_t channels)
{
    if (!face.atlas)
        return {};
    const AtlasText& text = *face.atlas;
    if (text.width != face.atlasWidth || text.height != face.atlasHeight || text.channels != channels)
        return {};
    std::vector<unsigned char> bytes(atlasTextBytes(text));
    if (!decodeAtlasText(text, bytes.data()))
        return {};
    return bytes;
}

}

const FontFace& smallFontFace()
{
    static const FontFace face{fontGlyphs, fontAtlasWidth, fontAtlasHeight, 1, &fontAtlasText};
    return face;
}

const FontFace& largeFontFace()
{
    static const FontFace face{largeFontGlyphs, largeFontAtlasWidth, largeFontAtlasHeight, largeFontScale, nullptr};
    return face;
}

const FontFace& fontFaceFor(float pixelsPerUnit)
{
    return pixelsPerUnit > 2.0f ? largeFontFace() : smallFontFace();
}

std::vector<unsigned char> decodeFontAtlas(const FontFace& face) { return decodeAtlas(face, 1); }
