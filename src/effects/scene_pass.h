// Scene pass: the rotating torus, textured by the product of the two tiling surface images,
// drawn into whatever render target is current (the 1024 × 512 scene target), and the
// program it draws with.
#pragma once

#include "gpu/shader_program.h"

#include <string>

// `t` is the effect time in seconds.
void drawScenePass(float t);

// The scene's program: object-space x, y as texture coordinates, units 0 × 1. Made and
// released with the resource set (show_resources.h); false with "the scene program: <why>".
bool createSceneProgram(std::string* error);
void releaseSceneProgram();
const ShaderProgram& sceneProgram();
