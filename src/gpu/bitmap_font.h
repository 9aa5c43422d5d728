// Bitmap font: the embedded typeface's textures (the small face and the large one for big
// screens), and drawing a string with either. The tables and
// the layout of a string into quads are in font_layout.h, with no GL.
#pragma once

#include "gpu/font_layout.h"
#include "gpu/matrix.h"
#include "gpu/texture.h"

// Decodes the atlas and uploads it as an alpha texture. Needs a current GL context.
void createFontTexture(Texture& texture);
// Uploads the large face's atlas the same way; leaves the texture empty where this GL's
// textures cannot be that large (text then keeps the small face).
void createLargeFontTexture(Texture& texture);

// Draws text in white with the given alpha, its first baseline at y, starting at x, in the
// units of `projection` (y downward), with the text program. Blends over what is drawn; ends
// in the passes' end state (pass_state.h).
void drawText(const char* text, const Texture& font, int x, int y, const Mat4& projection, float alpha);
// The same with the glyph boxes of `face`, whose atlas `font` holds; the layout is the same.
void drawText(const char* text, const FontFace& face, const Texture& font, int x, int y, const Mat4& projection,
              float alpha);
