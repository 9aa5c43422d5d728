// Bitmap font: the embedded typeface's texture, and drawing a string with it. The tables and
// the layout of a string into quads are in font_layout.h, with no GL.
#pragma once

#include "gpu/font_layout.h"

#include <GL/glew.h>

// Creates the alpha texture from the atlas and stores its name; it is left bound.
// Needs a current GL context. The caller deletes the texture.
void createFontTexture(GLuint* texture);

// Draws text with its first baseline at y, starting at x, in the current colour (its alpha
// fades the text), for a projection with y downward. Ends with culling, depth test and depth
// writes on, blending and texturing off and texture 0 bound, whatever the state before.
void drawText(const char* text, GLuint texture, int x, int y);
