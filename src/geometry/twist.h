// Twist deformer: rotates each vertex about a coordinate axis by an angle proportional to
// its own coordinate along that axis.
#pragma once

#include "geometry/mesh.h"

#include <cstdint>

// Twists mesh in place about axis 0, 1 or 2 (x, y, z). The vertex with the largest |coordinate|
// along the axis turns by `turns` full turns; the angle changes sign with the coordinate.
// Axis 1 turns +x towards +z. Positions only change; an axis above 2, an empty mesh or one
// whose coordinates along the axis are all zero is left unchanged.
void twistMesh(Mesh& mesh, uint16_t axis, float turns);
