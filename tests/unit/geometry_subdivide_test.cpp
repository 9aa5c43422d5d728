// Subdivision step: edge keys and the edge table, the split layout, the weights, and the
// smoothed positions checked against Loop's rule computed here from the input's neighbourhoods.
#include "geometry/subdivide.h"
#include "geometry/torus.h"
#include "geometry/twist.h"

#include "unit/mesh_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// The 16 by 16 torus twisted a quarter turn about x; LeavesTheInputUnchanged builds it twice and
// expects both results to match field by field.
std::unique_ptr<Mesh> twistedShowTorus()
{
    auto mesh = generateTorus(1.5f, 16, 2.0f, 16);
    twistMesh(*mesh, 0, 0.25f);
    return mesh;
}

// A closed genus-zero mesh whose old vertices have valence 4, not 6.
std::unique_ptr<Mesh> octahedron()
{
    // Six vertices, twelve edges and eight faces, with every vertex of valence 4, so the smoothing
    // weight is exercised away from the torus's valence 6.
    auto mesh = std::make_unique<Mesh>(6, 8);
    const Vec3 points[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (uint32_t i = 0; i < 6; ++i)
        mesh->vertices[i].position = points[i];
    const MeshFace faces[] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                              {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    for (uint32_t f = 0; f < 8; ++f)
        mesh->faces[f] = faces[f];
    return mesh;
}

// For input face f = (a, b, c) the output faces 4f and 4f + 1 are (a, m_ab, m_ca) and
// (b, m_bc, m_ab); this reads back which output vertex stands for each input edge.
std::map<std::pair<uint32_t, uint32_t>, uint32_t> edgeVertices(const Mesh& input, const Mesh& output)
{
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> result;
    auto record = [&](uint32_t p, uint32_t q, uint32_t m) {
        // Ordering the pair puts both directions of an edge into one entry, so the two faces
        // sharing an edge must report the same output vertex.
        const auto edge = std::make_pair(std::min(p, q), std::max(p, q));
        const auto found = result.find(edge);
        if (found == result.end())
            result[edge] = m;
        else
            EXPECT_EQ(found->second, m) << "edge " << p << "-" << q << " has two vertices";
    };
    for (uint32_t f = 0; f < input.faceCount; ++f) {
        const MeshFace& face = input.faces[f];
        record(face.a, face.b, output.faces[4 * f].b);
        record(face.c, face.a, output.faces[4 * f].c);
        record(face.b, face.c, output.faces[4 * f + 1].b);
    }
    return result;
}

// Expected positions in double: oldVertices by input index, and edgePoints keyed by the ordered
// vertex pair, the same way edgeVertices keys them.
struct LoopReference {
    std::vector<meshchecks::Point> oldVertices;
    std::map<std::pair<uint32_t, uint32_t>, meshchecks::Point> edgePoints;
};

// Loop's rule in double from the input's neighbourhoods.
LoopReference loopPositions(const Mesh& input)
{
    // Sets count each neighbour once even though both faces at an edge insert it, so the set size
    // is the valence n.
    std::vector<std::set<uint32_t>> neighbours(input.vertexCount);
    // For each edge, the corner opposite it in every face that holds it; a closed mesh gives
    // exactly two, which the check below demands.
    std::map<std::pair<uint32_t, uint32_t>, std::vector<uint32_t>> opposite;
    for (uint32_t f = 0; f < input.faceCount; ++f) {
        const MeshFace& face = input.faces[f];
        const uint32_t corners[3] = {face.a, face.b, face.c};
        for (int k = 0; k < 3; ++k) {
            // k = 0, 1, 2 walks the edges (a, b), (b, c), (c, a), with r the corner facing each.
            const uint32_t p = corners[k], q = corners[(k + 1) % 3], r = corners[(k + 2) % 3];
            neighbours[p].insert(q);
            neighbours[q].insert(p);
            opposite[std::make_pair(std::min(p, q), std::max(p, q))].push_back(r);
        }
    }
    auto at = [&](uint32_t i) { return meshchecks::toPoint(input.vertices[i].position); };

    LoopReference reference;
    for (uint32_t v = 0; v < input.vertexCount; ++v) {
        const double n = double(neighbours[v].size());
        const double inner = 3.0 / 8.0 + std::cos(2.0 * M_PI / n) / 4.0;
        // Worked: n = 6 gives inner = 3/8 + 1/8 = 1/2 and beta = (5/8 − 1/4) / 6 = 1/16, so the
        // vertex keeps 1 − 6/16 = 5/8 of itself. The octahedron's n = 4 gives inner = 3/8 and beta
        // = 31/256.
        const double beta = (5.0 / 8.0 - inner * inner) / n;
        meshchecks::Point p = at(v);
        for (double& coordinate : p)
            coordinate *= 1.0 - n * beta;
        for (uint32_t neighbour : neighbours[v]) {
            const meshchecks::Point q = at(neighbour);
            for (int k = 0; k < 3; ++k)
                p[k] += beta * q[k];
        }
        reference.oldVertices.push_back(p);
    }
    for (const auto& [edge, sides] : opposite) {
        EXPECT_EQ(sides.size(), 2u) << "the reference mesh must be closed";
        const meshchecks::Point p = at(edge.first), q = at(edge.second);
        const meshchecks::Point r = at(sides[0]), s = at(sides[1]);
        meshchecks::Point m;
        for (int k = 0; k < 3; ++k)
            m[k] = 3.0 / 8.0 * (p[k] + q[k]) + 1.0 / 8.0 * (r[k] + s[k]);
        reference.edgePoints[edge] = m;
    }
    return reference;
}

void expectNear(const Vec3& actual, const meshchecks::Point& expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected[0], tolerance);
    EXPECT_NEAR(actual.y, expected[1], tolerance);
    EXPECT_NEAR(actual.z, expected[2], tolerance);
}

// Keys follow max × 5381 + min, so (3, 0) and (0, 3) both give 16143. Buckets are the key modulo
// 41: 16143 − 393 × 41 = 30 and 5381 − 131 × 41 = 10.
TEST(EdgeKey, SymmetricAndDistinct)
{
    struct Case {
        uint32_t p, q, key, bucket;
    };
    // The last case uses the largest indices below the refused 5381: 5380 × 5381 + 5379 =
    // 28955159, well inside uint32_t.
    const Case cases[] = {
        {3, 0, 16143, 30}, {0, 3, 16143, 30}, {0, 1, 5381, 10}, {1, 3, 16144, 31},
        {3, 1, 16144, 31}, {5380, 5379, 5380u * 5381u + 5379u, (5380u * 5381u + 5379u) % 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p << "-" << c.q);
        EXPECT_EQ(edgeKey(c.p, c.q), c.key);
        EXPECT_EQ(edgeKey(c.p, c.q) % EdgeTable::bucketCount, c.bucket);
    }
}

TEST(EdgeTable, ChainsAppendAtTheTailAndMatchKeysOnly)
{
    EdgeTable table;
    // 16143 and 16184 share bucket 30; 5381 lives in bucket 10.
    table.append(16143, 9);
    // Appending 5381 between the two bucket-30 keys shows that chains are kept per bucket.
    table.append(5381, 10);
    table.append(16184, 11);

    const EdgeNode* chain = table.chain(30);
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->key, 16143u);
    ASSERT_TRUE(chain->next);
    // 16184 follows 16143 because appends go to the tail, not the head.
    EXPECT_EQ(chain->next->key, 16184u);
    EXPECT_EQ(chain->next->next, nullptr);
    ASSERT_TRUE(table.chain(10));
    EXPECT_EQ(table.chain(10)->vertexIndex, 10u);
    EXPECT_EQ(table.chain(0), nullptr);
    // Bucket 41 is one past the last bucket and yields null rather than wrapping to bucket 0.
    EXPECT_EQ(table.chain(41), nullptr);

    const uint32_t lookups[][2] = {{16143, 9}, {5381, 10}, {16184, 11}};
    for (const auto& lookup : lookups) {
        const EdgeNode* node = table.find(lookup[0]);
        ASSERT_TRUE(node) << lookup[0];
        EXPECT_EQ(node->vertexIndex, lookup[1]);
    }
    EXPECT_EQ(table.find(30), nullptr);       // same bucket, other key
    EXPECT_EQ(table.find(16225), nullptr);    // same bucket, past the tail
}

TEST(SmoothingWeight, MatchesTheLoopWeights)
{
    // Weights for valences 3 to 8; valence 6 maps to 1 up to float rounding, and valence 3 maps to
    // 1.5.
    const double table[][2] = {{3, 1.5},       {4, 1.2916666},  {5, 1.1212429},
                               {6, 0.99999996}, {7, 0.9151318}, {8, 0.8547799}};
    for (const auto& row : table)
        EXPECT_NEAR(smoothingWeight(int(row[0])), row[1], 1e-7) << "n = " << row[0];

    for (int n = 3; n <= 12; ++n) {
        const double inner = 3.0 / 8.0 + std::cos(2.0 * M_PI / n) / 4.0;
        const double beta = (5.0 / 8.0 - inner * inner) / n;
        // The weight is 8/3 · n · beta. For n = 3, inner = 3/8 − 1/8 = 1/4 and beta = (5/8 − 1/16)
        // / 3 = 3/16, giving 8/3 · 3 · 3/16 = 1.5. For n = 6 it gives 8/3 · 6 · 1/16 = 1.
        EXPECT_NEAR(smoothingWeight(n), 8.0 / 3.0 * n * beta, 1e-6) << "n = " << n;
    }
}

// A 3 by 3 torus has 9 vertices and 18 faces, and with V − E + F = 0 it has 27 edges. The output
// therefore holds 9 + 27 = 36 vertices and 4 × 18 = 72 faces.
TEST(SubdivideMesh, ThreeByThreeTorusLayout)
{
    const auto input = generateTorus(1.5f, 3, 2.0f, 3);
    // A null output asks the step to allocate the result itself.
    const auto output = subdivideMesh(*input, nullptr, 1.0f);
    ASSERT_TRUE(output);
    ASSERT_EQ(output->vertexCount, 36u);
    ASSERT_EQ(output->faceCount, 72u);

    // Face 1 meets edge (3, 1) after face 0 created it as (1, 3): one vertex, 11.
    const uint32_t faces[][3] = {{3, 9, 11},  {0, 10, 9},  {1, 11, 10}, {9, 10, 11},
                                 {1, 12, 11}, {4, 13, 12}, {3, 11, 13}, {12, 13, 11}};
    // Input face 0 is (3, 0, 1). Its edges 3-0, 0-1 and 1-3 get new vertices 9, 10 and 11 in that
    // order, and its children are corner 3, corner 0, corner 1 and the middle (9, 10, 11). Input
    // face 1 is (1, 4, 3), which reuses 11 and creates 12 and 13.
    for (uint32_t f = 0; f < std::size(faces); ++f) {
        SCOPED_TRACE(testing::Message() << "face " << f);
        EXPECT_EQ(output->faces[f].a, faces[f][0]);
        EXPECT_EQ(output->faces[f].b, faces[f][1]);
        EXPECT_EQ(output->faces[f].c, faces[f][2]);
        EXPECT_EQ(output->faces[f].reserved, 0);
    }

    // The 27 new vertices fill 9 … 35 exactly, each used by six faces.
    std::vector<int> uses(output->vertexCount, 0);
    for (uint32_t f = 0; f < output->faceCount; ++f) {
        for (uint32_t index : {output->faces[f].a, output->faces[f].b, output->faces[f].c}) {
            ASSERT_LT(index, output->vertexCount);
            ++uses[index];
        }
    }
    // Every vertex of a regular triangulated torus meets six faces, old and new alike, and the
    // step's stored valence must agree with that count.
    for (uint32_t i = 0; i < output->vertexCount; ++i) {
        EXPECT_EQ(uses[i], 6) << "vertex " << i;
        EXPECT_EQ(output->vertices[i].valence, 6) << "vertex " << i;
    }
    // There is one output vertex per input edge: 27 distinct entries, with no edge given two.
    EXPECT_EQ(edgeVertices(*input, *output).size(), 27u);
}

TEST(SubdivideMesh, SmoothingZeroIsTheLinearSplit)
{
    const auto input = twistedShowTorus();
    const auto output = subdivideMesh(*input, nullptr, 0.0f);
    ASSERT_TRUE(output);
    // With smoothing 0 the old vertices must come through bit for bit, so the comparison is exact
    // rather than near.
    for (uint32_t i = 0; i < input->vertexCount; ++i) {
        const Vec3& p = output->vertices[i].position;
        const Vec3& q = input->vertices[i].position;
        EXPECT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z) << "vertex " << i;
    }
    for (const auto& [edge, m] : edgeVertices(*input, *output)) {
        SCOPED_TRACE(testing::Message() << "edge " << edge.first << "-" << edge.second);
        const meshchecks::Point p = meshchecks::toPoint(input->vertices[edge.first].position);
        const meshchecks::Point q = meshchecks::toPoint(input->vertices[edge.second].position);
        // Each new vertex must be the midpoint of its edge, computed here in double.
        expectNear(output->vertices[m].position,
                   {(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2}, 1e-6);
    }
    // Children lie in their parent's plane and keep its winding.
    for (uint32_t f = 0; f < input->faceCount; ++f) {
        const meshchecks::Point parent = meshchecks::faceNormal(*input, input->faces[f]);
        for (uint32_t k = 0; k < 4; ++k) {
            const meshchecks::Point child = meshchecks::faceNormal(*output, output->faces[4 * f + k]);
            // A child wound the wrong way would make this dot product negative.
            EXPECT_GT(meshchecks::dot(parent, child), 0.0) << "face " << 4 * f + k;
        }
    }
}

TEST(SubdivideMesh, SmoothingOneLandsOnLoopPositions)
{
    struct Case {
        const char* name;
        std::unique_ptr<Mesh> input;
        uint32_t outputVertices;   // 0: let the step create the output
    };
    Case cases[] = {
        {"twisted show torus", twistedShowTorus(), 0},
        // V + E = 18 output vertices, none left over.
        {"octahedron", octahedron(), 18},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& input = *c.input;
        std::unique_ptr<Mesh> given;
        // The given output has V + E vertices and four faces per input face: 6 + 12 = 18 vertices
        // and 32 faces for the octahedron.
        if (c.outputVertices)
            given = std::make_unique<Mesh>(c.outputVertices, 4 * input.faceCount);
        const auto output = subdivideMesh(input, std::move(given), 1.0f);
        ASSERT_TRUE(output);

        const LoopReference reference = loopPositions(input);
        for (uint32_t i = 0; i < input.vertexCount; ++i) {
            SCOPED_TRACE(testing::Message() << "old vertex " << i);
            // The output stores float positions while the reference is computed in double, hence
            // the small tolerance.
            expectNear(output->vertices[i].position, reference.oldVertices[i], 1.5e-6);
        }
        const auto edges = edgeVertices(input, *output);
        // Equal sizes mean every input edge got exactly one output vertex, matching the set the
        // reference built from opposite corners.
        ASSERT_EQ(edges.size(), reference.edgePoints.size());
        for (const auto& [edge, m] : edges) {
            SCOPED_TRACE(testing::Message() << "edge " << edge.first << "-" << edge.second);
            expectNear(output->vertices[m].position, reference.edgePoints.at(edge), 1.5e-6);
        }
    }
}

TEST(SubdivideMesh, ShowTorusCountsValencesAndOrientation)
{
    const auto torus = generateTorus(1.5f, 16, 2.0f, 16);
    const auto output = subdivideMesh(*torus, nullptr, 1.0f);
    ASSERT_TRUE(output);
    ASSERT_EQ(output->vertexCount, 1024u);
    ASSERT_EQ(output->faceCount, 2048u);
    for (uint32_t i = 0; i < output->vertexCount; ++i)
        EXPECT_EQ(output->vertices[i].valence, 6) << "vertex " << i;
    // Smoothing shrinks the tube a little but the faces still point out of it.
    for (uint32_t f = 0; f < output->faceCount; ++f)
        EXPECT_GT(meshchecks::outwardness(*output, output->faces[f], 2.0), 0.5) << "face " << f;
}

TEST(SubdivideMesh, LeavesTheInputUnchanged)
{
    const auto input = twistedShowTorus();
    const auto copy = twistedShowTorus();
    const auto output = subdivideMesh(*input, nullptr, 1.0f);
    ASSERT_TRUE(output);
    // Field by field: a face's last two bytes are padding, which nothing sets.
    ASSERT_EQ(input->vertexCount, copy->vertexCount);
    for (uint32_t i = 0; i < input->vertexCount; ++i) {
        const MeshVertex& v = input->vertices[i];
        const MeshVertex& w = copy->vertices[i];
        EXPECT_TRUE(v.position.x == w.position.x && v.position.y == w.position.y && v.position.z == w.position.z &&
                    v.valence == w.valence && v.reserved == w.reserved)
            << "vertex " << i;
    }
    ASSERT_EQ(input->faceCount, copy->faceCount);
    for (uint32_t f = 0; f < input->faceCount; ++f) {
        const MeshFace& g = input->faces[f];
        const MeshFace& h = copy->faces[f];
        EXPECT_TRUE(g.a == h.a && g.b == h.b && g.c == h.c && g.reserved == h.reserved) << "face " << f;
    }
}

// A refusal is a null result: for bad indices, for an output of the wrong size, and for an output
// that would leave vertices unused.
TEST(SubdivideMesh, RefusesInputsItCannotSplitSafely)
{
    // Indices past the key range: 5381 would share keys with lower edges.
    auto wide = std::make_unique<Mesh>(5382, 1);
    // 5381 is one past the largest index the keys allow, so even a single such face must be
    // refused.
    wide->faces[0] = MeshFace(0, 1, 5381);
    // An index past the vertex array.
    auto dangling = std::make_unique<Mesh>(3, 1);
    dangling->faces[0] = MeshFace(0, 1, 3);

    struct Case {
        const char* name;
        std::unique_ptr<Mesh> input;
        uint32_t outputVertices, outputFaces;   // 0, 0: let the step create the output
    };
    // With no output given, the octahedron needs 6 + 12 = 18 vertices, six short of the 24 the
    // case name implies, which is four per input vertex as on a torus (256 to 1024). Given outputs
    // are checked on vertex count (17 of 18) and on face count (31 of 32).
    Case cases[] = {
        {"index 5381", std::move(wide), 0, 0},
        {"index past the vertices", std::move(dangling), 0, 0},
        {"genus zero leaves six vertices unused", octahedron(), 0, 0},
        {"output one vertex short", octahedron(), 17, 32},
        {"output with the wrong face count", octahedron(), 18, 31},
        {"vertices no face uses", std::make_unique<Mesh>(4, 0), 0, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Mesh> given;
        if (c.outputVertices)
            given = std::make_unique<Mesh>(c.outputVertices, c.outputFaces);
        EXPECT_EQ(subdivideMesh(*c.input, std::move(given), 1.0f), nullptr);
    }

    // An empty mesh is not refused and gives an empty result, unlike four vertices with no faces.
    const auto empty = subdivideMesh(Mesh(0, 0), nullptr, 1.0f);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->vertexCount, 0u);
    EXPECT_EQ(empty->faceCount, 0u);
}

}
