// Large font texture: the desktop's large face atlas, decoded from the atlas text embedded in
// the program (font_large_atlas.cpp) and uploaded as an alpha texture. The page's module links
// neither: it fetches the same atlas as an image (web/web_large_font.h).
#pragma once

#include "gpu/texture.h"

#include <vector>

// largeFontAtlasWidth × largeFontAtlasHeight bytes of coverage, top row first; empty when the
// text does not decode to one of that size and one channel.
std::vector<unsigned char> decodeLargeFontAtlas();
// Uploads it as createFontTexture does the small face's; leaves the texture empty where this
// GL's textures cannot be that large (text then keeps the small face).
void createLargeFontTexture(Texture& texture);
