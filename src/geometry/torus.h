// Torus generator: the closed triangle grid from which the show's 3D object is made.
#pragma once

#include "geometry/mesh.h"

#include <memory>

// A torus about the y axis, centre circle of centreRadius in the x–z plane, sampled on
// rings × sides grid points; each grid quad becomes two outward-facing triangles.
// Vertex (ring i, side j) is i·sides + j; every vertex has valence 6.
// rings or sides ≤ 0 gives an empty mesh; counts that overflow 32-bit indices give null.
std::unique_ptr<Mesh> generateTorus(float tubeRadius, int rings, float centreRadius, int sides);
