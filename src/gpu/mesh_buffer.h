// MeshBuffer: a triangle mesh on the GPU as two buffer objects, interleaved positions with
// smooth vertex normals and 32-bit triangle indices, drawn in one of four modes.
#pragma once

#include <GL/glew.h>

#include <cstdint>

class Mesh;

enum class MeshDrawMode : int { Fill = 0, Wireframe = 1, Points = 2, PointSprites = 3 };

class MeshBuffer {
public:
    MeshBuffer() = default;
    ~MeshBuffer() { release(); }
    MeshBuffer(const MeshBuffer&) = delete;
    MeshBuffer& operator=(const MeshBuffer&) = delete;

    // Replaces the contents with mesh, normals derived from its faces. False, leaving the
    // buffer empty, when a face names a missing vertex or the GL gives no buffer objects.
    bool upload(const Mesh& mesh);
    void release();
    // Unknown modes bind and unbind the arrays but draw nothing. Fill, Wireframe and Points
    // leave the polygon mode at fill; PointSprites leaves its point size and parameters.
    void draw(MeshDrawMode mode) const;

    uint32_t faceCount() const { return storedFaces; }
    uint32_t vertexCount() const { return storedVertices; }
    // Buffer object names, 0 while empty.
    GLuint vertexBuffer() const { return vertexBufferName; }
    GLuint indexBuffer() const { return indexBufferName; }

private:
    uint32_t storedFaces = 0;
    uint32_t storedVertices = 0;
    GLuint vertexBufferName = 0;   // records of position x, y, z then unit normal x, y, z (24 bytes)
    GLuint indexBufferName = 0;    // three vertex indices per face (12 bytes)
};
