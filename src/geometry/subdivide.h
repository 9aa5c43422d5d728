// Subdivision step: one step of smoothing subdivision of a closed triangle mesh (a linear
// split through edge midpoints, an averaging pass and a valence-weighted correction), which
// with smoothing 1 gives Loop subdivision. Also the edge table it finds edge vertices with.
#pragma once

#include "geometry/mesh.h"

#include <cstdint>
#include <memory>

// Splits every face of input into four. output, when given, must be freshly constructed with
// faceCount 4·F and room for V + E vertices; when null the step creates Mesh(4·V, 4·F).
// smoothing 0 returns the linear split, 1 the full smoothing.
// Returns null (releasing output) when the input cannot be split safely: a face index at or
// above vertexCount or 5381, an output too small for the new vertices or of the wrong face
// count, or an output vertex that no face uses (a closed genus-zero input with the created output).
std::unique_ptr<Mesh> subdivideMesh(const Mesh& input, std::unique_ptr<Mesh> output,
                                    float smoothing);

// The same key for (p, q) and (q, p); distinct for distinct edges while both are below 5381.
uint32_t edgeKey(uint32_t p, uint32_t q);

// (8/3)·n·β(n), with β the Loop weight of valence n: the correction factor that carries the
// averaged position of a vertex of valence n onto its Loop position.
double smoothingWeight(int n);

struct EdgeNode {
    uint32_t key = 0;
    uint32_t vertexIndex = 0;   // the edge's new vertex
    EdgeNode* next = nullptr;
};

// Edge key to new vertex index: 41 buckets of singly linked chains, new nodes at the tail.
class EdgeTable {
public:
    static constexpr uint32_t bucketCount = 41;

    EdgeTable() = default;
    EdgeTable(const EdgeTable&) = delete;
    EdgeTable& operator=(const EdgeTable&) = delete;
    ~EdgeTable();

    // The first node with this key, or null.
    const EdgeNode* find(uint32_t key) const;
    void append(uint32_t key, uint32_t vertexIndex);
    // The first node of a bucket's chain, or null when it is empty or bucket is out of range.
    const EdgeNode* chain(uint32_t bucket) const;

private:
    EdgeNode* heads[bucketCount] = {};
    EdgeNode* tails[bucketCount] = {};
};
