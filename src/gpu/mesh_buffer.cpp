// MeshBuffer: smooth normals as the normalized sum of the unit face normals around each
// vertex, whatever the faces' sizes; the edges are the faces' sides, each shared side once.
#include "gpu/mesh_buffer.h"

#include "geometry/mesh.h"
#include "gpu/matrix.h"
#include "gpu/shader_program.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Each vertex record is six floats: 24 bytes, with the normal starting at byte 12.
constexpr GLsizei vertexStride = 6 * sizeof(float);   // bytes
const void* const normalOffset = reinterpret_cast<const void*>(3 * sizeof(float));

// A zero vector (degenerate face, unused vertex, opposite faces) has no direction to keep.
Vec3 normalizeOrZero(const Vec3& v)
{
    return length(v) > 0.0f ? normalize(v) : Vec3();
}

bool indicesValid(const Mesh& mesh)
{
    // Every corner index is checked here before vertexNormals and buildIndices read mesh.vertices
    // through them without bounds checks.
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
    // One normal slot per vertex, starting at zero; vertices that no face names stay zero after
    // the final normalize.
    std::vector<Vec3> normals(mesh.vertexCount);
    for (uint32_t f = 0; f < mesh.faceCount; ++f) {
        const MeshFace& face = mesh.faces[f];
        const Vec3& pa = mesh.vertices[face.a].position;
        const Vec3& pb = mesh.vertices[face.b].position;
        const Vec3& pc = mesh.vertices[face.c].position;
        // Unit face normals make each face weigh the same whatever its area; the direction follows
        // the corner order a, b, c by the right-hand rule.
        const Vec3 faceNormal = normalizeOrZero(cross(pb - pa, pc - pa));
        normals[face.a] += faceNormal;
        normals[face.b] += faceNormal;
        normals[face.c] += faceNormal;
    }
    for (Vec3& n : normals)
        n = normalizeOrZero(n);
    return normals;
}

// Face indices, then each distinct side of a face as a pair; returns the number of sides.
uint32_t buildIndices(const Mesh& mesh, std::vector<uint16_t>& indices)
{
    // Each side is stored smaller index first, so the side 3→5 of one face and 5→3 of its
    // neighbour become the same pair.
    std::vector<std::pair<uint32_t, uint32_t>> edges;
    edges.reserve(static_cast<size_t>(mesh.faceCount) * 3);
    for (uint32_t f = 0; f < mesh.faceCount; ++f) {
        const MeshFace& face = mesh.faces[f];
        const uint32_t corners[3] = {face.a, face.b, face.c};
        for (int k = 0; k < 3; ++k) {
            // upload refuses meshes of more than 65536 vertices, so every index is at most 65535
            // and fits in 16 bits.
            indices.push_back(static_cast<uint16_t>(corners[k]));
            const uint32_t from = corners[k], to = corners[(k + 1) % 3];
            edges.emplace_back(std::min(from, to), std::max(from, to));
        }
    }
    std::sort(edges.begin(), edges.end());
    // Sorting puts equal pairs side by side for unique to drop: triangles (0,1,2) and (0,2,3) give
    // six sides with (0,2) twice, so five edges remain.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    for (const auto& edge : edges) {
        indices.push_back(static_cast<uint16_t>(edge.first));
        indices.push_back(static_cast<uint16_t>(edge.second));
    }
    return static_cast<uint32_t>(edges.size());
}

}

bool MeshBuffer::upload(const Mesh& mesh)
{
    // Released first so that every false return below leaves the buffer empty rather than holding
    // the previous mesh.
    release();
    if (!indicesValid(mesh) || mesh.vertexCount > maxVertices || !glHasShaderPipeline())
        return false;
    const std::vector<Vec3> normals = vertexNormals(mesh);

    GLuint names[2] = {0, 0};
    glGenBuffers(2, names);
    if (names[0] == 0 || names[1] == 0) {
        glDeleteBuffers(2, names);
        return false;
    }
    vertexBufferName = names[0];
    indexBufferName = names[1];

    std::vector<uint16_t> indices;
    // A closed mesh has 3F/2 edges, so 3F face indices plus 3F edge indices: 6F in all.
    indices.reserve(static_cast<size_t>(mesh.faceCount) * 6);
    storedEdges = buildIndices(mesh, indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBufferName);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t), indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    std::vector<float> records;
    records.reserve(static_cast<size_t>(mesh.vertexCount) * 6);
    for (uint32_t v = 0; v < mesh.vertexCount; ++v) {
        const Vec3& p = mesh.vertices[v].position;
        records.insert(records.end(), {p.x, p.y, p.z, normals[v].x, normals[v].y, normals[v].z});
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBufferName);
    glBufferData(GL_ARRAY_BUFFER, records.size() * sizeof(float), records.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // The first 3F indices are the faces' corners in mesh order; orderFacesNearestFirst reorders
    // from this copy each time, not from its own last order.
    faceCorners.assign(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(mesh.faceCount) * 3);
    faceCentres.resize(static_cast<size_t>(mesh.faceCount) * 3);
    for (uint32_t f = 0; f < mesh.faceCount; ++f)
        for (int axis = 0; axis < 3; ++axis) {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k)
                sum += records[static_cast<size_t>(faceCorners[f * 3 + k]) * 6 + axis];
            faceCentres[f * 3 + axis] = sum / 3.0f;
        }

    // The counts are set only once both buffers hold data; release puts them back to 0.
    storedFaces = mesh.faceCount;
    storedVertices = mesh.vertexCount;
    return true;
}

void MeshBuffer::orderFacesNearestFirst(const Mat4& modelView)
{
    if (vertexBufferName == 0)
        return;
    // The eye-space z of each centre: the nearest face has the largest.
    const float* m = modelView.m;
    faceDepths.resize(storedFaces);
    for (uint32_t f = 0; f < storedFaces; ++f) {
        const float* c = &faceCentres[f * 3];
        // Only the third row of modelView is used, without m[14]: the translation adds the same
        // amount to every face and cannot change their order. The eye looks down −z, so a face at
        // z −2 sorts before one at z −10.
        faceDepths[f] = {m[2] * c[0] + m[6] * c[1] + m[10] * c[2], f};
    }
    std::sort(faceDepths.begin(), faceDepths.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    orderedCorners.resize(faceCorners.size());
    for (uint32_t i = 0; i < storedFaces; ++i)
        std::copy_n(&faceCorners[faceDepths[i].second * 3], 3, &orderedCorners[i * 3]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBufferName);
    // Only the face block at offset 0 is rewritten; the edge pairs after it, which Wireframe
    // draws, stay in place.
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(orderedCorners.size() * sizeof(uint16_t)),
                    orderedCorners.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void MeshBuffer::release()
{
    if (vertexBufferName == 0)
        return;
    const GLuint names[2] = {vertexBufferName, indexBufferName};
    glDeleteBuffers(2, names);
    storedFaces = 0;
    storedVertices = 0;
    storedEdges = 0;
    faceCorners.clear();
    faceCentres.clear();
    vertexBufferName = 0;
    indexBufferName = 0;
}

void MeshBuffer::draw(MeshDrawMode mode, GLint pointSizeUniform) const
{
    if (vertexBufferName == 0)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBufferName);
    // A null pointer here is byte offset 0 into the bound array buffer; the attribute keeps that
    // buffer, so unbinding it at the end does not detach it.
    glVertexAttribPointer(positionAttribute, 3, GL_FLOAT, GL_FALSE, vertexStride, nullptr);
    glEnableVertexAttribArray(positionAttribute);
    glVertexAttribPointer(normalAttribute, 3, GL_FLOAT, GL_FALSE, vertexStride, normalOffset);
    glEnableVertexAttribArray(normalAttribute);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBufferName);

    const GLsizei faceIndices = static_cast<GLsizei>(storedFaces * 3);
    switch (mode) {
    case MeshDrawMode::Fill:
        glDrawElements(GL_TRIANGLES, faceIndices, GL_UNSIGNED_SHORT, nullptr);
        break;
    case MeshDrawMode::Wireframe:
        // The edges start right after the face indices: with 4 faces the offset is 12 indices × 2
        // bytes = 24 bytes.
        glDrawElements(GL_LINES, static_cast<GLsizei>(storedEdges * 2), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(faceIndices * sizeof(uint16_t)));
        break;
    case MeshDrawMode::Points:
    case MeshDrawMode::PointSprites: {
        const bool sprites = mode == MeshDrawMode::PointSprites;
        // Points keeps the size 1; PointSprites asks the GL for its range of point sizes and uses
        // the largest.
        GLfloat sizes[2] = {1.0f, 1.0f};
        if (sprites)
            glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, sizes);
        const GLint sizeUniform = pointSizeUniform;
        if (sizeUniform >= 0)
            glUniform1f(sizeUniform, sizes[1]);
        enableProgramPointSprites(true);
        // Points are drawn straight from the vertex records, so the index buffer plays no part.
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(storedVertices));
        enableProgramPointSprites(false);
        // The uniform goes back to 1 so a later plain draw with the same program does not inherit
        // the sprite size.
        if (sizeUniform >= 0)
            glUniform1f(sizeUniform, 1.0f);
        break;
    }
    default:
        break;
    }

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisableVertexAttribArray(positionAttribute);
    glDisableVertexAttribArray(normalAttribute);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
