// MeshBuffer: smooth normals as the normalized sum of the unit face normals around each
// vertex, whatever the faces' sizes; upload through ARB buffer objects and vertex arrays.
#include "gpu/mesh_buffer.h"

#include "geometry/mesh.h"

#include <vector>

namespace {

constexpr GLsizei vertexStride = 6 * sizeof(float);   // bytes
const GLvoid* const normalOffset = reinterpret_cast<const GLvoid*>(3 * sizeof(float));

// A zero vector (degenerate face, unused vertex, opposite faces) has no direction to keep.
Vec3 normalizeOrZero(const Vec3& v)
{
    return length(v) > 0.0f ? normalize(v) : Vec3();
}

bool indicesValid(const Mesh& mesh)
{
    for (uint32_t f = 0; f < mesh.faceCount; ++f) {
        const MeshFace& face = mesh.faces[f];
        if (face.a >= mesh.vertexCount || face.b >= mesh.vertexCount ||
            face.c >= mesh.vertexCount)
            return false;
    }
    return true;
}

std::vector<Vec3> vertexNormals(const Mesh& mesh)
{
    std::vector<Vec3> normals(mesh.vertexCount);
    for (uint32_t f = 0; f < mesh.faceCount; ++f) {
        const MeshFace& face = mesh.faces[f];
        const Vec3& pa = mesh.vertices[face.a].position;
        const Vec3& pb = mesh.vertices[face.b].position;
        const Vec3& pc = mesh.vertices[face.c].position;
        const Vec3 faceNormal = normalizeOrZero(cross(pb - pa, pc - pa));
        normals[face.a] += faceNormal;
        normals[face.b] += faceNormal;
        normals[face.c] += faceNormal;
    }
    for (Vec3& n : normals)
        n = normalizeOrZero(n);
    return normals;
}

bool bufferEntryPoints()
{
    return glGenBuffersARB && glBindBufferARB && glBufferDataARB && glDeleteBuffersARB;
}

}

bool MeshBuffer::upload(const Mesh& mesh)
{
    if (vertexBufferName != 0)
        release();
    if (!indicesValid(mesh) || !bufferEntryPoints())
        return false;
    const std::vector<Vec3> normals = vertexNormals(mesh);

    GLuint names[2] = {0, 0};
    glGenBuffersARB(2, names);
    if (names[0] == 0 || names[1] == 0) {
        glDeleteBuffersARB(2, names);
        return false;
    }
    vertexBufferName = names[0];
    indexBufferName = names[1];

    std::vector<uint32_t> indices;
    indices.reserve(static_cast<size_t>(mesh.faceCount) * 3);
    for (uint32_t f = 0; f < mesh.faceCount; ++f) {
        indices.push_back(mesh.faces[f].a);
        indices.push_back(mesh.faces[f].b);
        indices.push_back(mesh.faces[f].c);
    }
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, indexBufferName);
    glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB, indices.size() * sizeof(uint32_t), indices.data(),
                    GL_STATIC_DRAW_ARB);
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);

    std::vector<float> records;
    records.reserve(static_cast<size_t>(mesh.vertexCount) * 6);
    for (uint32_t v = 0; v < mesh.vertexCount; ++v) {
        const Vec3& p = mesh.vertices[v].position;
        records.insert(records.end(), {p.x, p.y, p.z, normals[v].x, normals[v].y, normals[v].z});
    }
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, vertexBufferName);
    glBufferDataARB(GL_ARRAY_BUFFER_ARB, records.size() * sizeof(float), records.data(),
                    GL_STATIC_DRAW_ARB);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);

    storedFaces = mesh.faceCount;
    storedVertices = mesh.vertexCount;
    return true;
}

void MeshBuffer::release()
{
    if (vertexBufferName == 0)
        return;
    const GLuint names[2] = {vertexBufferName, indexBufferName};
    glDeleteBuffersARB(2, names);
    storedFaces = 0;
    storedVertices = 0;
    vertexBufferName = 0;
    indexBufferName = 0;
}

void MeshBuffer::draw(MeshDrawMode mode) const
{
    // An empty buffer would turn the offsets below into client-memory pointers.
    if (vertexBufferName == 0)
        return;
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, vertexBufferName);
    glVertexPointer(3, GL_FLOAT, vertexStride, nullptr);
    glEnableClientState(GL_VERTEX_ARRAY);
    glNormalPointer(GL_FLOAT, vertexStride, normalOffset);
    glEnableClientState(GL_NORMAL_ARRAY);
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, indexBufferName);

    const GLsizei indexCount = static_cast<GLsizei>(storedFaces * 3);
    switch (mode) {
    case MeshDrawMode::Fill:
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
        break;
    case MeshDrawMode::Wireframe:
    case MeshDrawMode::Points:
        glPolygonMode(GL_FRONT_AND_BACK, mode == MeshDrawMode::Wireframe ? GL_LINE : GL_POINT);
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        break;
    case MeshDrawMode::PointSprites:
        if (glPointParameterfARB) {
            GLfloat size = 0.0f;
            glGetFloatv(GL_POINT_SIZE_MAX_ARB, &size);
            glPointSize(size);
            glPointParameterfARB(GL_POINT_SIZE_MAX_ARB, size);
            glPointParameterfARB(GL_POINT_SIZE_MIN_ARB, 1.0f);
            glTexEnvf(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, 1.0f);
            glEnable(GL_POINT_SPRITE_ARB);
            glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(storedVertices));
            glDisable(GL_POINT_SPRITE_ARB);
        }
        break;
    default:
        break;
    }

    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
}
