// Text sequence: the title and nine lines, cross-faded in ten-second slots, drawn with the
// embedded font at twice its size; and the text pass's drawing of one string, with the
// program it draws with.
#pragma once

#include "geometry/vec.h"
#include "gpu/font_layout.h"
#include "gpu/matrix.h"
#include "gpu/shader_program.h"
#include "gpu/texture.h"

#include <string>

struct FrameLayout;

extern const char* const titleText;
extern const char* const textLines[9];
// Pen start x and first baseline y of the title and each line, in text units (2 show units).
extern const Vec2 textPositions[10];

// Draws the texts due at time − startTime seconds into layout's picture.
void drawTextSequence(float time, float startTime, const FrameLayout& layout);
// Makes what the texts need at the layout's size before a frame draws them: the large face's
// atlas above the show's own size, and the pictures of the greeting's lines that the text
// stack draws. Cheap once made; call it whenever the size or the greeting may have changed.
void prepareTextSequence(const FrameLayout& layout);

// Draws text in white with the given alpha, its first baseline at y, starting at x, in the
// units of `projection` (y downward), with the text program. Blends over what is drawn; ends
// in the passes' end state (gpu/pass_state.h).
void drawText(const char* text, const Texture& font, int x, int y, const Mat4& projection, float alpha);
// The same with the glyph boxes of `face`, whose atlas `font` holds; the layout is the same.
void drawText(const char* text, const FontFace& face, const Texture& font, int x, int y, const Mat4& projection,
              float alpha);
// Draws a premultiplied colour picture (a line the text stack drew) over the rectangle from
// (left, top) to (right, bottom) in the units of `projection`, faded by alpha, with the text
// program; the same blend and end state as drawText.
void drawTextPicture(const Texture& picture, float left, float top, float right, float bottom, const Mat4& projection,
                     float alpha);

// The text's program: the colour, its alpha × the alpha atlas on unit 0; a corner with z = 1 a
// premultiplied colour picture on unit 1 in its own colours. Made and released
// with the resource set (show_resources.h); false with "the text program: <why>".
bool createTextProgram(std::string* error);
void releaseTextProgram();
const ShaderProgram& textProgram();
