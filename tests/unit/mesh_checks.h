// Helpers shared by the geometry tests: face normals in double and the torus orientation check.
#pragma once

#include "geometry/mesh.h"

#include <array>
#include <cmath>

namespace meshchecks {

using Point = std::array<double, 3>;

inline Point toPoint(const Vec3& v) { return {v.x, v.y, v.z}; }

inline Point faceNormal(const Mesh& mesh, const MeshFace& face)
{
    const Point a = toPoint(mesh.vertices[face.a].position);
    const Point b = toPoint(mesh.vertices[face.b].position);
    const Point c = toPoint(mesh.vertices[face.c].position);
    const Point e1 = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const Point e2 = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    return {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
            e1[0] * e2[1] - e1[1] * e2[0]};
}

inline double dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The component of a face's normal along the direction from the nearest point of the centre
// circle (radius centreRadius about the y axis) to the face's centroid; positive when the face
// points out of the tube.
inline double outwardness(const Mesh& mesh, const MeshFace& face, double centreRadius)
{
    Point centroid = {0, 0, 0};
    for (uint32_t index : {face.a, face.b, face.c}) {
        const Point p = toPoint(mesh.vertices[index].position);
        for (int k = 0; k < 3; ++k)
            centroid[k] += p[k] / 3.0;
    }
    const double ring = std::hypot(centroid[0], centroid[2]);
    const Point onCircle = {centroid[0] / ring * centreRadius, 0.0, centroid[2] / ring * centreRadius};
    const Point away = {centroid[0] - onCircle[0], centroid[1], centroid[2] - onCircle[2]};
    const Point normal = faceNormal(mesh, face);
    return dot(normal, away) / (std::sqrt(dot(normal, normal)) * std::sqrt(dot(away, away)));
}

}
