// Mesh: the CPU triangle mesh of the procedural geometry pipeline, with fixed-size owned
// arrays of 16-byte vertices and 16-byte faces. Faces wind counter-clockwise seen from outside.
#pragma once

#include "geometry/vec.h"

#include <cstdint>
#include <memory>

struct MeshVertex {
    Vec3 position;
    uint16_t valence = 0;   // number of triangles that use this vertex
    uint16_t reserved = 0;

    MeshVertex() = default;
    MeshVertex(float x, float y, float z) : position(x, y, z) {}
};

struct MeshFace {
    uint32_t a = 0, b = 0, c = 0;   // vertex indices in winding order
    uint16_t reserved = 0;

    MeshFace() = default;
    MeshFace(uint32_t a, uint32_t b, uint32_t c) : a(a), b(b), c(c) {}
};

static_assert(sizeof(MeshVertex) == 16, "vertex records are 16 bytes");
static_assert(sizeof(MeshFace) == 16, "face records are 16 bytes");

class Mesh {
public:
    Mesh(uint32_t vertexCount, uint32_t faceCount)
        : vertices(new MeshVertex[vertexCount]()), vertexCount(vertexCount),
          faces(new MeshFace[faceCount]()), faceCount(faceCount) {}
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::unique_ptr<MeshVertex[]> vertices;
    uint32_t vertexCount;
    std::unique_ptr<MeshFace[]> faces;
    uint32_t faceCount;
};
