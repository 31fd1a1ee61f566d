// Object and wireframe meshes from document records, also broken ones (no GL needed).
#include "support/DocumentFixture.h"
#include "support/MeshStreams.h"

#include <FileIO.h>
#include <WireframeMesh.h>

#include <quilm3d/Mesh.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using docfixture::Object;
using quilm3d::DataStream;

namespace {

// The three readers return copies, so a test can compare a whole stream with one expectation.
std::vector<glm::vec3> positions(const quilm3d::Mesh& mesh)
{
    return meshstreams::read<glm::vec3>(mesh, DataStream::Position);
}
std::vector<glm::vec3> normals(const quilm3d::Mesh& mesh)
{
    return meshstreams::read<glm::vec3>(mesh, DataStream::Normal);
}
std::vector<glm::vec2> uvs(const quilm3d::Mesh& mesh)
{
    return meshstreams::read<glm::vec2>(mesh, DataStream::Texcoord0);
}

} // namespace

// A mesh vertex is a polygon corner, not a shared position: positions and UVs are looked up
// through their own index lists, normals are taken in corner order, and triangles already number
// corners.
TEST(ObjectMesh, CornerStreamsFromTheRecordWhichKeepsItsLists)
{
    Object object = docfixture::quad("Q");
    object.normals.assign(4, glm::vec3(0.f, 0.f, 1.f));
    auto channel = docfixture::cornerChannel(object, 0);
    // Corner 0 takes UV 3, which is (0, 1), corner 1 takes UV 2, and so on down to UV 0 for the
    // last corner.
    channel.indices = {3, 2, 1, 0}; // UVs mirrored against the corners
    object.channels = {channel};
    const auto scene = docfixture::makeDocument({object});
    MeshDataStorage& record = docfixture::record(scene, 0);
    record.polygonVertexIndices = {1, 2, 3, 0}; // corners start at the second position

    const auto mesh = FileIO::get().convertMesh(record);
    // Corner 0 uses position 1, which is (1, 0, 0), and the last corner wraps round to position 0.
    // The triangle list is not remapped by this.
    EXPECT_EQ(positions(*mesh), (std::vector<glm::vec3>{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}));
    EXPECT_EQ(normals(*mesh), object.normals);
    EXPECT_EQ(uvs(*mesh), (std::vector<glm::vec2>{{0, 1}, {1, 1}, {1, 0}, {0, 0}}));
    EXPECT_EQ(mesh->getIndices(), object.triangles);

    // Export and any later conversion still find the normals and triangles.
    EXPECT_EQ(record.normals, object.normals);
    EXPECT_EQ(record.triangleIndices, object.triangles);
    EXPECT_EQ(record.positions, object.corners);
    // A second conversion gives the same result only if the first one copied the lists rather than
    // moving them out of the record.
    EXPECT_EQ(FileIO::get().convertMesh(record)->getIndices(), object.triangles);
}

// Without stored normals the conversion works out one per face. The added triangle has three equal
// corners, so its cross product is zero and a plain normalisation would give NaN. It must still
// receive a vector of length 1.
TEST(ObjectMesh, WithoutNormalsOrUVsGetsFlatNormalsAndZeroUVs)
{
    Object object = docfixture::quad("Q");
    object.corners.push_back({5, 5, 5}); // a corner of a degenerate triangle
    object.corners.push_back({5, 5, 5});
    object.corners.push_back({5, 5, 5});
    object.polygonSizes.push_back(3);
    // The new triangle uses corners 4 to 6, right after the quad's four.
    object.triangles.insert(object.triangles.end(), {4, 5, 6});
    const auto scene = docfixture::makeDocument({object});
    const auto mesh = FileIO::get().convertMesh(docfixture::record(scene, 0));

    const auto n = normals(*mesh);
    // Stops the test on a wrong size, because the loop below indexes the first four entries.
    ASSERT_EQ(n.size(), 7u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(n[k], glm::vec3(0, 0, 1)) << k; // counter-clockwise quad faces +Z
    for (const glm::vec3& normal : n)
        EXPECT_NEAR(glm::length(normal), 1.f, 1e-6f); // shaders normalise: never a zero vector
    EXPECT_EQ(uvs(*mesh), std::vector<glm::vec2>(7, glm::vec2(0.f)));
    EXPECT_TRUE(docfixture::record(scene, 0).normals.empty()); // computed for display only
}

// Records as a broken file or peer could leave them: conversion checks every index once and drops
// what it cannot use, so nothing is read outside a list (this test also runs under the address
// sanitizer) and the GPU never fetches past a buffer.
TEST(ObjectMesh, MalformedRecordsConvertWithoutReadingOutsideTheirLists)
{
    struct Case {
        const char* what;
        // Damages one thing in a record that is otherwise valid, so a wrong result points to that
        // one check.
        void (*breakIt)(MeshDataStorage&);
        std::vector<std::uint32_t> triangles; // expected index list
        // A channel is kept or dropped as a whole. With the index list cut to three entries,
        // corner 2 still has its index, yet it must lose its UV.
        bool uvsKept;
    };
    // The quad is split into triangles 0, 1, 2 and 0, 2, 3. A bad entry costs only the triangles
    // that use it: if corner 1 has no position the first one goes and 0, 2, 3 remains, and if
    // corner 3 has none, 0, 1, 2 remains.
    const std::vector<std::uint32_t> all{0, 1, 2, 0, 2, 3};
    const std::vector<Case> cases{
        {"triangle index past the corners", [](MeshDataStorage& r) { r.triangleIndices[4] = 4; }, {0, 1, 2}, true},
        {"huge triangle index", [](MeshDataStorage& r) { r.triangleIndices[0] = 0xffffffffu; }, {0, 2, 3}, true},
        {"triangle list cut inside a triangle", [](MeshDataStorage& r) { r.triangleIndices.pop_back(); }, {0, 1, 2},
            true},
        {"polygon vertex index past the positions", [](MeshDataStorage& r) { r.polygonVertexIndices[1] = 9; },
            {0, 2, 3}, true},
        {"polygon vertex list shorter than the corners", [](MeshDataStorage& r) { r.polygonVertexIndices.resize(3); },
            {0, 1, 2}, true},
        {"no polygon vertex list", [](MeshDataStorage& r) { r.polygonVertexIndices.clear(); }, {}, true},
        {"normals for some corners only", [](MeshDataStorage& r) { r.normals.resize(2); }, all, true},
        {"UV index past the UVs", [](MeshDataStorage& r) { r.uvChannels[0].currentIndices[2] = 4; }, all, false},
        {"UV index list shorter than the corners", [](MeshDataStorage& r) { r.uvChannels[0].currentIndices.resize(3); },
            all, false},
        {"UV list cut inside a record", [](MeshDataStorage& r) { r.uvChannels[0].currentUVs.resize(11); }, all,
            false},
        {"polygon sizes past the corners", [](MeshDataStorage& r) { r.polygonSizes = {4, 7}; }, all, true},
        {"no positions at all", [](MeshDataStorage& r) { r.positions.clear(); }, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object object = docfixture::quad("Q");
        object.normals.assign(4, glm::vec3(0.f, 0.f, 1.f));
        object.channels = {docfixture::cornerChannel(object, 0)};
        const auto scene = docfixture::makeDocument({object});
        MeshDataStorage& record = docfixture::record(scene, 0);
        // Breaks the record after the document has been made from sound data, so the damage
        // reaches convertMesh unchanged.
        c.breakIt(record);

        const auto mesh = FileIO::get().convertMesh(record);
        EXPECT_EQ(mesh->getIndices(), c.triangles);
        // The vertex count follows the positions even where triangles are dropped: with the
        // polygon vertex list cleared there are still four vertices, but no indices.
        const std::size_t corners = record.positions.size();
        EXPECT_EQ(positions(*mesh).size(), corners);
        EXPECT_EQ(normals(*mesh).size(), corners);
        // Holds for the record with only two normals as well: a list of the wrong length must not
        // leave a corner with a zero or NaN normal.
        for (const glm::vec3& normal : normals(*mesh))
            EXPECT_TRUE(std::isfinite(normal.x) && glm::length(normal) > 0.5f);
        const auto texcoords = uvs(*mesh);
        ASSERT_EQ(texcoords.size(), corners);
        // The case without positions gives empty streams, so there is no corner 2 to look at.
        if (corners > 2) {
            EXPECT_EQ(texcoords[2] == glm::vec2(1, 1), c.uvsKept); // corner 2 sits at UV (1, 1)
        }
        for (std::uint32_t index : mesh->getIndices())
            EXPECT_LT(index, corners);

        // The wireframe of the same record: every index names one of its vertices.
        const auto lines = buildWireframeMesh(record);
        // Only the range is checked here. Which edges are drawn is the subject of the next test.
        for (std::uint32_t index : lines->getIndices())
            EXPECT_LT(index, positions(*lines).size());
    }
}

// Walks each polygon's corners in order and closes it with an edge back to its first corner. Edges
// shared by two polygons are not merged.
TEST(WireframeMesh, EveryPolygonEdgeOncePerPolygon)
{
    struct Case {
        const char* what;
        std::vector<glm::vec3> corners;
        std::vector<std::uint32_t> sizes;
        // In the case with sizes 1 and 2, the single corner a draws nothing but still moves the
        // start of the next polygon on to b, which gives b, c, c, b.
        std::vector<glm::vec3> expected; // segment end points in order
    };
    const glm::vec3 a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0}, d{0, 1, 0};
    const std::vector<Case> cases{
        {"quad", {a, b, c, d}, {4}, {a, b, b, c, c, d, d, a}},
        {"two corners: there and back", {a, b}, {2}, {a, b, b, a}},
        {"one corner adds nothing but counts", {a, b, c}, {1, 2}, {b, c, c, b}},
        {"triangles sharing an edge draw it twice", {a, b, c, a, c, d}, {3, 3}, {a, b, b, c, c, a, a, c, c, d, d, a}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Object object;
        object.name = "W";
        object.corners = test.corners;
        object.polygonSizes = test.sizes;
        const auto scene = docfixture::makeDocument({object});
        const auto mesh = buildWireframeMesh(docfixture::record(scene, 0));
        EXPECT_EQ(positions(*mesh), test.expected);
        // Segments share no vertices, so the index list simply counts up: a quad has eight end
        // points and the indices 0 to 7.
        std::vector<std::uint32_t> pairs(test.expected.size());
        std::iota(pairs.begin(), pairs.end(), 0u);
        EXPECT_EQ(mesh->getIndices(), pairs);
    }
}
