// Subdivision step: the edge table, the split pass into a working array of linear positions,
// the averaging pass and the smoothing pass.
#include "geometry/subdivide.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// Above this index two edges could share a key.
constexpr uint32_t keyedVertexLimit = 5381;

}

// The larger index goes first, so (p, q) and (q, p) share a key; with both below 5381 each edge
// gets its own key, e.g. edgeKey(3, 7) = 7·5381 + 3 = 37670.
uint32_t edgeKey(uint32_t p, uint32_t q)
{
    const uint32_t high = p > q ? p : q;
    const uint32_t low = p > q ? q : p;
    return high * 5381u + low;
}

double smoothingWeight(int n)
{
    const double x = 0.375 + 0.25 * std::cos(static_cast<double>(twoPi) / n);
    const double fiveThirds = 5.0f / 3.0f;
    const double eightThirds = 8.0f / 3.0f;
    return fiveThirds - eightThirds * x * x;
}

EdgeTable::~EdgeTable()
{
    for (EdgeNode* node : heads) {
        while (node) {
            EdgeNode* next = node->next;
            delete node;
            node = next;
        }
    }
}

const EdgeNode* EdgeTable::find(uint32_t key) const
{
    for (const EdgeNode* node = heads[key % bucketCount]; node; node = node->next) {
        if (node->key == key)
            return node;
    }
    return nullptr;
}

// Appends at the bucket's tail without looking for the key; edgeVertex finds before it appends, so
// each key is stored once.
void EdgeTable::append(uint32_t key, uint32_t vertexIndex)
{
    const uint32_t bucket = key % bucketCount;
    EdgeNode* node = new EdgeNode{key, vertexIndex, nullptr};
    if (tails[bucket])
        tails[bucket]->next = node;
    else
        heads[bucket] = node;
    tails[bucket] = node;
}

const EdgeNode* EdgeTable::chain(uint32_t bucket) const
{
    return bucket < bucketCount ? heads[bucket] : nullptr;
}

std::unique_ptr<Mesh> subdivideMesh(const Mesh& input, std::unique_ptr<Mesh> output,
                                    float smoothing)
{
    const uint32_t vertexCount = input.vertexCount;
    const uint32_t faceCount = input.faceCount;
    if (faceCount > UINT32_MAX / 4)
        return nullptr;
    for (uint32_t f = 0; f < faceCount; ++f) {
        const MeshFace& face = input.faces[f];
        for (uint32_t index : {face.a, face.b, face.c}) {
            // Indices of 5381 and above are refused so that no two edges share a key.
            if (index >= vertexCount || index >= keyedVertexLimit)
                return nullptr;
        }
    }
    if (!output) {
        if (vertexCount > UINT32_MAX / 4)
            return nullptr;
        output = std::make_unique<Mesh>(4 * vertexCount, 4 * faceCount);
    }
    // A supplied output needs exactly four faces per input face and room for the old vertices;
    // room for edge vertices is checked as each is made.
    if (output->faceCount != 4 * faceCount || output->vertexCount < vertexCount)
        return nullptr;

    EdgeTable edges;
    // Linear positions of the split: old vertices unmoved, new ones at edge midpoints.
    std::vector<MeshVertex> working(output->vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i)
        working[i] = input.vertices[i];

    uint32_t nextIndex = vertexCount;
    bool outOfRoom = false;
    // One midpoint vertex per edge, shared by the faces that meet there; when room runs out it
    // sets the flag and returns 0, checked after all three edges.
    auto edgeVertex = [&](uint32_t p, uint32_t q) -> uint32_t {
        const uint32_t key = edgeKey(p, q);
        if (const EdgeNode* node = edges.find(key))
            return node->vertexIndex;
        if (nextIndex >= working.size()) {
            outOfRoom = true;
            return 0;
        }
        working[nextIndex].position = (working[p].position + working[q].position) / 2.0f;
        edges.append(key, nextIndex);
        return nextIndex++;
    };

    MeshFace* outFaces = output->faces.get();
    for (uint32_t f = 0; f < faceCount; ++f) {
        const MeshFace& face = input.faces[f];
        const uint32_t ab = edgeVertex(face.a, face.b);
        const uint32_t bc = edgeVertex(face.b, face.c);
        const uint32_t ca = edgeVertex(face.c, face.a);
        if (outOfRoom)
            return nullptr;
        // Three corner triangles and the middle one, each keeping the input face's winding.
        outFaces[4 * f] = MeshFace(face.a, ab, ca);
        outFaces[4 * f + 1] = MeshFace(face.b, bc, ab);
        outFaces[4 * f + 2] = MeshFace(face.c, ca, bc);
        outFaces[4 * f + 3] = MeshFace(ab, bc, ca);
    }

    // Each face adds (2·corner + 3·(other two)) / 8 to each of its corners.
    MeshVertex* out = output->vertices.get();
    // Each corner's share has weights (2 + 3 + 3)/8 = 1; the sums build on the output's positions
    // and valences, zero in a mesh made here.
    for (uint32_t f = 0; f < output->faceCount; ++f) {
        const MeshFace& face = outFaces[f];
        const uint32_t corners[3][3] = {
            {face.a, face.b, face.c}, {face.b, face.c, face.a}, {face.c, face.a, face.b}};
        for (const auto& corner : corners) {
            const Vec3 s = working[corner[1]].position + working[corner[2]].position;
            const Vec3 s3 = s * 3.0f;
            const Vec3 d = working[corner[0]].position * 2.0f;
            const Vec3 t = (d + s3) / 8.0f;
            out[corner[0]].position += t;
            out[corner[0]].valence += 1;
        }
    }

    for (uint32_t i = 0; i < output->vertexCount; ++i) {
        // Any vertex slot no face uses fails the whole call, so a mesh made here, with
        // 4·vertexCount slots, succeeds only with three edges per old vertex.
        const uint16_t n = out[i].valence;
        // A vertex no face uses has no average to move towards.
        if (n == 0)
            return nullptr;
        const float w = static_cast<float>(smoothingWeight(n) * smoothing);
        const Vec3 average = out[i].position / static_cast<float>(n);
        const Vec3& linear = working[i].position;
        // At w = 0 the split position stays, and at w = 1 the vertex moves to the average;
        // smoothing scales w, so 0 leaves the split unsmoothed.
        out[i].position = linear + (average - linear) * w;
    }
    return output;
}
