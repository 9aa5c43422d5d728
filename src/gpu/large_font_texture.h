// Large font texture: the desktop's large face atlas, decoded from the atlas text embedded in
// the program (large_font_atlas.h) and uploaded as an alpha texture. The page's module links
// neither: it fetches the same atlas as an image (web/web_large_font.h).
#pragma once

#include "gpu/texture.h"

// Uploads it as createFontTexture does the small face's; leaves the texture empty where this
// GL's textures cannot be that large (text then keeps the small face).
void createLargeFontTexture(Texture& texture);
