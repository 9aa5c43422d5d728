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

// Draws text in white with the given alpha, its first baseline at y, starting at x, in the
// units of `projection` (y downward), with the text program. Blends over what is drawn; ends
// in the passes' end state (gpu/pass_state.h).
void drawText(const char* text, const Texture& font, int x, int y, const Mat4& projection, float alpha);
// The same with the glyph boxes of `face`, whose atlas `font` holds; the layout is the same.
void drawText(const char* text, const FontFace& face, const Texture& font, int x, int y, const Mat4& projection,
              float alpha);
// The same with the text's colour emoji drawn from `emoji`, the atlas of face.emoji, in their
// own colours faded by alpha, in the same pass. With no emoji atlas their places stay blank.
void drawText(const char* text, const FontFace& face, const Texture& font, const Texture* emoji, int x, int y,
              const Mat4& projection, float alpha);

// The text's program: the colour, its alpha × the alpha atlas on unit 0; a corner with z = 1 an
// emoji from the colour atlas on unit 1. Made and released
// with the resource set (show_resources.h); false with "the text program: <why>".
bool createTextProgram(std::string* error);
void releaseTextProgram();
const ShaderProgram& textProgram();
