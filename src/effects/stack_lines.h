// Stack lines: the pictures of the show greeting's lines that the text stack draws, each one
// uploaded as a texture for one picture size, and where on the picture each lies. Made before
// the first frame that shows them and again when the size or the greeting changes.
#pragma once

#include "gpu/texture.h"

#include <memory>

struct FrameLayout;

struct StackLineTexture {
    Texture texture;
    // The texture's corners in show units (y downward), on whole pixels of the picture.
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

// Makes the textures of every stack line of the show greeting at the layout's picture size,
// unless they are made already, releasing those of an earlier size or greeting. Needs the
// window's context current.
void prepareStackLines(const FrameLayout& layout);
// Line `line` of text `number` (0 the title, 1-9 the slots) as prepared for the layout, made
// now if it was not; null when the stack cannot draw it.
const StackLineTexture* stackLineTexture(int number, int line, const FrameLayout& layout);
// How many lines were made by stackLineTexture rather than beforehand: 0 when every host
// prepares before it draws.
int stackLinesMadeLate();
void releaseStackLines();
