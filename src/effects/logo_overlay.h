// Logo overlay: the logo image as a full-width band across the middle of the window, with an
// alpha that fades in (mode 0) or out (mode 1) linearly over `duration` seconds; and the
// program it draws with.
#pragma once

#include "gpu/shader_program.h"

#include <string>

struct FrameLayout;

enum LogoFade { FadeIn = 0, FadeOut = 1 };

// `elapsed` and `duration` in seconds; `mode` is a LogoFade. Drawn into layout's picture.
void drawLogoOverlay(float elapsed, float duration, int mode, const FrameLayout& layout);

// The band's program: unit 0 × colour. Made and released with the resource set
// (show_resources.h); false with "the logo program: <why>".
bool createLogoProgram(std::string* error);
void releaseLogoProgram();
const ShaderProgram& logoProgram();
