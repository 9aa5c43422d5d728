// MeshBuffer: a triangle mesh on the GPU as buffer objects: interleaved positions with smooth
// vertex normals, 16-bit triangle indices (what WebGL 1 draws) and the mesh's edges, drawn in
// one of four modes with the program the caller made current.
#pragma once

#include "gpu/gl_api.h"

#include <cstdint>
#include <utility>
#include <vector>

class Mesh;
struct Mat4;

enum class MeshDrawMode : int { Fill = 0, Wireframe = 1, Points = 2, PointSprites = 3 };

class MeshBuffer {
public:
    static constexpr uint32_t maxVertices = 65536;   // what 16-bit indices can name

    MeshBuffer() = default;
    ~MeshBuffer() { release(); }
    MeshBuffer(const MeshBuffer&) = delete;
    MeshBuffer& operator=(const MeshBuffer&) = delete;

    // Replaces the contents with mesh, normals derived from its faces. False, leaving the
    // buffer empty, when a face names a missing vertex, the mesh has more than maxVertices
    // vertices, or the GL gives no buffer objects.
    bool upload(const Mesh& mesh);
    void release();
    // Feeds the "position" and "normal" attributes of the current program. Fill draws the
    // triangles, Wireframe each edge once as a line, Points each vertex as a one-pixel point,
    // PointSprites each vertex as a square of the largest size the GL draws, with the size
    // handed to the current program's float uniform at pointSizeUniform, the caller's to look up
    // (gl_PointCoord runs across the square; −1: none, and Points hands it 1). Unknown modes
    // draw nothing. Leaves the buffers unbound and the attribute arrays off.
    void draw(MeshDrawMode mode, GLint pointSizeUniform = -1) const;
    // Puts the faces in the order Fill draws them nearest first, by their centres as seen
    // through modelView (the eye looking down -z), so a depth-tested draw shades fewer hidden
    // fragments. The picture is the same in any order; only the work behind it changes.
    void orderFacesNearestFirst(const Mat4& modelView);

    uint32_t faceCount() const { return storedFaces; }
    uint32_t vertexCount() const { return storedVertices; }
    uint32_t edgeCount() const { return storedEdges; }
    // Buffer object names, 0 while empty.
    GLuint vertexBuffer() const { return vertexBufferName; }
    GLuint indexBuffer() const { return indexBufferName; }   // three per face, then two per edge

private:
    uint32_t storedFaces = 0;
    uint32_t storedVertices = 0;
    uint32_t storedEdges = 0;
    GLuint vertexBufferName = 0;   // records of position x, y, z then unit normal x, y, z (24 bytes)
    GLuint indexBufferName = 0;    // 16-bit vertex indices: faces, then edges
    // For orderFacesNearestFirst: each face's corners and centre as uploaded, the faces'
    // order and the index block it writes.
    std::vector<uint16_t> faceCorners;
    std::vector<float> faceCentres;   // x, y, z per face
    std::vector<std::pair<float, uint32_t>> faceDepths;
    std::vector<uint16_t> orderedCorners;
};
