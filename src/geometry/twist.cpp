// Twist deformer: one scan for the extent along the axis, then one rotation per vertex.
#include "geometry/twist.h"

#include <cmath>

namespace {

// The coordinate along the axis and the two coordinates it rotates, in the order (p, q) for
// which p′ = p·cos θ − q·sin θ and q′ = p·sin θ + q·cos θ.
struct AxisComponents {
    float Vec3::*along;
    float Vec3::*p;
    float Vec3::*q;
};

const AxisComponents axisTable[3] = {
    {&Vec3::x, &Vec3::y, &Vec3::z},
    {&Vec3::y, &Vec3::x, &Vec3::z},
    {&Vec3::z, &Vec3::x, &Vec3::y},
};

}

void twistMesh(Mesh& mesh, uint16_t axis, float turns)
{
    if (axis > 2 || mesh.vertexCount == 0)
        return;
    const AxisComponents& components = axisTable[axis];

    float max = -1000000.0f;
    float min = 1000000.0f;
    for (uint32_t i = 0; i < mesh.vertexCount; ++i) {
        const float c = mesh.vertices[i].position.*components.along;
        if (c > max)
            max = c;
        if (c < min)
            min = c;
    }
    const float scale = std::fabs(max) > std::fabs(min) ? std::fabs(max) : std::fabs(min);
    // A flat mesh has no extent to measure the twist against.
    if (!(scale > 0.0f))
        return;

    for (uint32_t i = 0; i < mesh.vertexCount; ++i) {
        Vec3& position = mesh.vertices[i].position;
        const double c = position.*components.along;
        const double theta = static_cast<double>(turns) * c / scale * static_cast<double>(twoPi);
        const double cosTheta = static_cast<float>(std::cos(theta));
        const double sinTheta = std::sin(theta);
        const double p = position.*components.p;
        const double q = position.*components.q;
        position.*components.p = static_cast<float>(p * cosTheta - q * sinTheta);
        position.*components.q = static_cast<float>(p * sinTheta + q * cosTheta);
    }
}
