// Bitmap font: the embedded typeface's textures, the small face and the large one for big
// screens. The tables and the layout of a string into quads are
// in font_layout.h, with no GL; the text pass draws with both (effects/text_sequence.h).
#pragma once

#include "gpu/font_layout.h"
#include "gpu/texture.h"

// Decodes the atlas and uploads it as an alpha texture. Needs a current GL context.
void createFontTexture(Texture& texture);
// Whether this GL's textures can be as large as the large face's atlas; where they cannot,
// text keeps the small face. Needs a current GL context.
bool glHoldsLargeFontAtlas();
