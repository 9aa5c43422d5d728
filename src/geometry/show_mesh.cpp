// The start-up mesh pipeline: torus, twist about x, subdivision, twist about y.
#include "geometry/show_mesh.h"

#include "geometry/subdivide.h"
#include "geometry/torus.h"
#include "geometry/twist.h"

std::unique_ptr<Mesh> buildShowMesh()
{
    // The x twist acts on the coarse grid and is smoothed by the subdivision; the y twist
    // acts on the fine mesh, measured against its own extent.
    std::unique_ptr<Mesh> coarse = generateTorus(1.5f, 16, 2.0f, 16);
    if (!coarse)
        return nullptr;
    twistMesh(*coarse, 0, 0.25f);
    std::unique_ptr<Mesh> fine = subdivideMesh(*coarse, nullptr, 1.0f);
    if (!fine)
        return nullptr;
    twistMesh(*fine, 1, -0.25f);
    return fine;
}
