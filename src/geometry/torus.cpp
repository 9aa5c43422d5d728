// Torus generator: grid positions from accumulated single-precision angles, two triangles
// per grid quad, and the valence count of each corner.
#include "geometry/torus.h"

#include <cmath>
#include <cstdint>

std::unique_ptr<Mesh> generateTorus(float tubeRadius, int rings, float centreRadius, int sides)
{
    if (rings <= 0 || sides <= 0)
        return std::make_unique<Mesh>(0, 0);
    const uint64_t gridPoints = static_cast<uint64_t>(rings) * static_cast<uint64_t>(sides);
    if (2 * gridPoints > UINT32_MAX)
        return nullptr;

    const uint32_t ringCount = static_cast<uint32_t>(rings);
    const uint32_t sideCount = static_cast<uint32_t>(sides);
    auto mesh = std::make_unique<Mesh>(static_cast<uint32_t>(gridPoints),
                                       static_cast<uint32_t>(2 * gridPoints));
    // The grid closes in both directions: ring `rings` is ring 0, side `sides` is side 0.
    auto idx = [&](uint32_t i, uint32_t j) { return (i % ringCount) * sideCount + j % sideCount; };

    const float ringStep = twoPi / static_cast<float>(rings);
    const float sideStep = twoPi / static_cast<float>(sides);
    const double tube = tubeRadius;

    // Angles are accumulated, not multiplied out, so their rounding matches the grid walk.
    float theta = 0.0f;
    for (uint32_t i = 0; i < ringCount; ++i) {
        const double sinTheta = static_cast<float>(std::sin(static_cast<double>(theta)));
        const double cosTheta = static_cast<float>(std::cos(static_cast<double>(theta)));
        float phi = 0.0f;
        for (uint32_t j = 0; j < sideCount; ++j) {
            const double r = centreRadius + tube * std::cos(static_cast<double>(phi));
            MeshVertex& vertex = mesh->vertices[idx(i, j)];
            vertex.position = Vec3(static_cast<float>(r * cosTheta),
                                   static_cast<float>(tube * std::sin(static_cast<double>(phi))),
                                   static_cast<float>(r * sinTheta));

            const uint32_t here = idx(i, j), next = idx(i + 1, j);
            const uint32_t side = idx(i, j + 1), diagonal = idx(i + 1, j + 1);
            mesh->faces[2 * here] = MeshFace(next, here, side);
            mesh->faces[2 * here + 1] = MeshFace(side, diagonal, next);
            // next and side lie on the shared diagonal and so belong to both triangles.
            mesh->vertices[next].valence += 2;
            mesh->vertices[here].valence += 1;
            mesh->vertices[side].valence += 2;
            mesh->vertices[diagonal].valence += 1;

            phi += sideStep;
        }
        theta += ringStep;
    }
    return mesh;
}
