// The show's torus mesh as built at start-up, before it goes to the GPU.
#pragma once

#include "geometry/mesh.h"

#include <memory>

// The 16 × 16 torus twisted about x, subdivided once and twisted about y: 1024 vertices,
// 2048 faces. Null if a step fails.
std::unique_ptr<Mesh> buildShowMesh();
