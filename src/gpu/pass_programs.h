// Pass programs: the shaders of every drawing pass, one body each for the desktop and the
// browser, compiled once at start-up, with the locations of the uniforms the passes set.
#pragma once

#include "gpu/matrix.h"
#include "gpu/shader_program.h"

#include <string>

struct PassProgram {
    ShaderProgram program;
    GLint mvp = -1;          // mat4: projection × model-view
    GLint colour = -1;       // vec4: the colour that scales the texture, each part in [0, 1]
    GLint constant = -1;     // vec4: the bright pass's subtracted colour
    GLint fade = -1;         // float: the sheet's brightness, 0 to 1
    GLint logoAlpha = -1;    // float: the logo's opacity on the sheet, fade included
};

struct PassPrograms {
    PassProgram scene;      // the torus: object-space x, y as texture coordinates, units 0 × 1
    PassProgram modulate;   // unit 0 × colour: the glow's taps and the logo band
    PassProgram bright;     // unit 0 minus the constant, clamped at 0; alpha × colour's alpha
    PassProgram text;       // colour, its alpha × the alpha atlas on unit 0
    PassProgram sheet;      // units 0 + 1 + 2 added and faded, the logo on unit 3 mixed over them
};

extern PassPrograms passPrograms;

// False with "<which program>: <compiler's line>" in `error`; programs built before stay.
bool createPassPrograms(std::string* error);
void releasePassPrograms();

// Makes program current with its matrix and colour; the colour is clamped to [0, 1], as the
// GL clamps a vertex colour.
void usePassProgram(const PassProgram& program, const Mat4& mvp, const float colour[4]);
