// Sheet program: the GLSL 1.10 program that draws the sheet's three additive layers and the
// logo over them in one pass. Its samplers are fixed to units: the scene on 0, the blurred glow
// on 1, the smaller glow on 2 and the logo on 3.
#pragma once

#include "gpu/shader_program.h"

#include <string>

// Uniforms beside the samplers: "fade" (brightness of everything on the sheet, 0 to 1) and
// "logoAlpha" (the logo's opacity, fade included).
constexpr int sheetSceneUnit = 0;
constexpr int sheetGlowUnit = 1;
constexpr int sheetSmallGlowUnit = 2;
constexpr int sheetLogoUnit = 3;

// Compiles and links the program and binds its samplers to their units; false with a reason.
bool createSheetProgram(ShaderProgram& program, std::string* error);
