// Bezier drawing: a tessellated patch drawn as textured quad strips.
#pragma once

#include "geometry/bezier_patch.h"

#include <vector>

// Draws vertices laid out by tessellateBezierPatch with the same columns and strips, one
// GL_QUAD_STRIP per strip, texture coordinates with each point. Only primitives: no normals,
// colours or enables.
void drawBezierStrips(const std::vector<BezierVertex>& vertices, int columns, int strips);

// Tessellates the patch and draws it.
void drawBezierPatch(const BezierPatch& patch, int columns, int strips);
