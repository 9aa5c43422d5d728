// Sheet layers: the tessellated sheet drawn into the window with the current matrices — the
// scene and the two glow targets added, the logo blended over them.
#pragma once

#include "geometry/bezier_patch.h"

#include <vector>

// `fade` scales every layer (0 to 1); `logoAlpha` is the logo's opacity, fade included. Uses
// the sheet program in one pass when it exists, else the four passes below. Expects blending
// and depth test off and depth writes off; leaves blending off and unit 0 active.
void drawSheetLayers(const std::vector<BezierVertex>& vertices, int columns, int strips, float fade,
                     float logoAlpha);
// One fixed-function pass per layer, each added to (or, for the logo, blended over) the window.
void drawSheetLayersInFourPasses(const std::vector<BezierVertex>& vertices, int columns, int strips, float fade,
                                 float logoAlpha);
