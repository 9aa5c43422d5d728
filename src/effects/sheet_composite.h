// Sheet composite: the main effect. Renders the torus scene and its glow off-screen, then
// draws a swinging Bézier sheet in perspective with the scene, two glow layers and the logo,
// with the sheet's own program.
#pragma once

#include "geometry/bezier_patch.h"
#include "gpu/shader_program.h"

#include <string>
#include <vector>

struct FrameLayout;

constexpr int sheetColumns = 16;   // vertex pairs across each strip
constexpr int sheetStrips = 16;

// `time` is the sheet time in seconds (music position − 5 s). The sheet's motion catches up
// with `time` however far it jumps ahead, and starts again from rest when `time` goes back
// (a seek, a show played again). Drawn into layout's picture; ends in the passes' end state.
void drawSheetComposite(float time, const FrameLayout& layout);

// The sheet alone, drawn into the window from the scene and glow targets as they are: the
// three layers added and scaled by `fade` (0 to 1), the logo mixed over them with opacity
// `logoAlpha` (fade included). `vertices` as tessellateBezierPatch lays out sheetColumns by
// sheetStrips. Drawn into layout's picture; ends in the passes' end state.
void drawSheetLayers(const std::vector<BezierVertex>& vertices, float fade, float logoAlpha, const FrameLayout& layout);

// The sheet's program: units 0 + 1 + 2 added and faded, the logo on unit 3 mixed over them.
// Made and released with the resource set (show_resources.h); false with "the sheet program:
// <why>".
bool createSheetProgram(std::string* error);
void releaseSheetProgram();
const ShaderProgram& sheetProgram();
