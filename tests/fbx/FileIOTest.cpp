// Model import on the FBX road: files written by the tests, loaded through the scene store, compared
// with what Assimp reads from the same bytes, plus the load faults that must not corrupt or leak.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include <spdlog/sinks/ringbuffer_sink.h>

#include <gtest/gtest.h>

#include "FbxAssimpReference.h"
#include "FbxBinaryFormat.h"
#include "FbxDocumentIO.h"
#include "FbxFixture.h"
#include "FileIO.h"
#include "Logging.h"
#include "SceneStorage.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Shared setup for the tests below. A test writes bytes with write(), passes the returned path to
// load(), and reads the result back from SceneStorage under the returned id. The fixture keeps the
// ids it has to discard and the directory it has to remove, so scenes and files do not reach the
// next test.
class FileIOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FileIO::get(); // installs the FBX road in the store
        // The process id keeps test processes that run at the same time out of each other's files.
        // Tests within one process get the same path, so they rely on TearDown to empty it between
        // them.
        dir = std::filesystem::path(::testing::TempDir()) / ("fileio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        // The list also holds ids whose load failed, and ids a test has already discarded itself,
        // as ASceneWithoutMeshesLoadsEmpty does. discardScene therefore has to accept an id the
        // store does not hold.
        for (const auto& id : ids)
            SceneStorage::get().discardScene(id);
        // With an error_code, remove_all reports a failure through ec instead of throwing out of
        // TearDown. A directory that cannot be removed does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Creates the file in the test's directory, or replaces one of the same name, and returns its
    // full path for load().
    std::string write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = (dir / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // file is complete on disk before the path is handed on.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Loads through the store; the scene id on success, nil on failure (with `error` set).
    uuids::uuid load(const std::string& path)
    {
        const uuids::uuid id = uuids::uuid_system_generator()();
        // Recorded before the attempt, so TearDown also cleans up after a load that fails or
        // throws half-way.
        ids.push_back(id);
        error.clear();
        return SceneStorage::get().load(id, path, error) ? id : uuids::uuid();
    }

    std::filesystem::path dir;
    std::vector<uuids::uuid> ids;
    std::string error;
};

// Every mapping and reference mode. Assimp stops at the first channel it cannot read, so the ones it
// reads come first.
fixture::MeshRecipe allModes()
{
    // The six sets added here bring the mesh to eight, the number of channels an object holds.
    // Array lengths must fit the recipe: the per-point sets need an entry for each of its 8
    // points, the per-polygon sets one for each of its 3 polygons. In "perPointIndexed", point 0
    // has index 3 and so the UV (0.7, 0.8).
    fixture::MeshRecipe m = fixture::mixedPolygons(); // channels "main" (indexed) and "lightmap" (direct)
    m.uvs.push_back({"perPoint", "ByVertice", "Direct", {0, 0, 1, 0, 1, 1, 0, 1, 0.5, 0.5, 0.1, 0.9, 0.9, 0.1, 0.3, 0.3}, {}});
    m.uvs.push_back({"perPolygon", "ByPolygon", "Direct", {0.25, 0.25, 0.5, 0.5, 0.75, 0.75}, {}});
    m.uvs.push_back({"perPointIndexed", "ByVertice", "IndexToDirect", {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8}, {3, 2, 1, 0, 0, 1, 2, 3}});
    m.uvs.push_back({"perPolygonIndexed", "ByPolygon", "IndexToDirect", {0.1, 0.9, 0.9, 0.1}, {1, 0, 1}});
    m.uvs.push_back({"same", "AllSame", "IndexToDirect", {0.4, 0.6}, {0}});
    m.uvs.push_back({"sameDirect", "AllSame", "Direct", {0.3, 0.7}, {}});
    return m;
}

// The UV that the format gives corner k of polygon p, worked out by hand from the recipe.
std::array<double, 2> expectedUV(const fixture::MeshRecipe& m, const fixture::UVSet& set, int p, int k, int corner)
{
    // Stays 0 for "AllSame", where one entry serves the whole mesh. The branches below replace it
    // with the running corner number, the point under the corner, or the polygon number.
    int element = 0;
    if (set.mapping == "ByPolygonVertex")
        element = corner;
    else if (set.mapping == "ByVertice")
        element = m.polygons[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)];
    else if (set.mapping == "ByPolygon")
        element = p;
    // An indexed set goes through one more table. For "perPolygonIndexed" and polygon 0, element
    // is 0, index[0] is 1, and the pair starts at uv[2], giving (0.9, 0.1).
    const int direct = set.reference == "Direct" ? element : set.index[static_cast<std::size_t>(element)];
    return {set.uv[static_cast<std::size_t>(direct) * 2], set.uv[static_cast<std::size_t>(direct) * 2 + 1]};
}

// Reads a loaded corner's UV the way a user of the channel would: corner to index, index to UV.
// `corner` counts the corners that were kept, across polygons.
std::array<double, 2> cornerUV(const UVChannelStorage& ch, std::size_t corner)
{
    // A stored UV takes three floats, of which the third is not returned. The check below covers
    // the whole triple, so an index whose last float is cut off also fails, and at() throws rather
    // than reading past the end.
    const std::size_t i = ch.currentIndices.at(corner);
    EXPECT_LT(i * 3 + 2, ch.currentUVs.size());
    return {ch.currentUVs.at(i * 3), ch.currentUVs.at(i * 3 + 1)};
}


TEST_F(FileIOTest, ObjectsMatchAssimpInEveryEncoding)
{
    const fixture::MeshRecipe mesh = allModes();
    const std::vector<fixture::Encoding> encodings = {{"binary 7400 compressed", 7400, 1}, {"binary 7400 plain", 7400, 0},
        {"binary 7500 compressed", 7500, 1}, {"binary 7500 plain", 7500, 0}, {"ASCII", 7400, 2}};
    for (const fixture::Encoding& e : encodings) {
        SCOPED_TRACE(e.name);
        // Built anew in each round because the scene depends on the version. The store reads the
        // bytes from the file and Assimp reads the same bytes from memory, so a difference comes
        // from the readers and not from the input.
        fixture::Builder b = fixture::transformScene(e.version, mesh);
        b.setUnitScale(100.0);
        const Bytes bytes = fixture::encode(b.build(), e);
        const uuids::uuid id = load(write("scene.fbx", bytes));
        ASSERT_FALSE(id.is_nil()) << error;
        reference::AssimpScene assimp(bytes);
        ASSERT_TRUE(assimp.ok()) << assimp.error();

        const SceneContainer::SceneMetadata* meta = SceneStorage::get().getMetadata(id);
        ASSERT_NE(meta, nullptr);
        EXPECT_EQ(meta->format, "fbx");
        EXPECT_EQ(meta->unitIndex, 1);
        EXPECT_DOUBLE_EQ(meta->unitScale, 100.0);

        // Breadth first: "Other" (a child of the root) before "Child" (a grandchild), then "Grand".
        ASSERT_EQ(SceneStorage::get().getNumObjects(id), 3u);
        const char* order[] = {"Other", "Child", "Grand"};
        for (unsigned o = 0; o < 3; ++o) {
            const MeshDataStorage& object = SceneStorage::get().getMeshStorage(id, o);
            SCOPED_TRACE(object.name);
            EXPECT_EQ(object.name, order[o]);
            EXPECT_EQ(object.id, static_cast<int>(o));
            EXPECT_EQ(object.sortIndex, static_cast<int>(o));
            EXPECT_EQ(object.groupId, -1);
            EXPECT_EQ(object.polygonSizes, (std::vector<std::uint32_t>{5, 4, 3}));
            // A polygon of n corners is cut into n - 2 triangles, so 5, 4 and 3 corners give 3 + 2
            // + 1 = 6 triangles and 18 indices.
            EXPECT_EQ(object.triangleIndices.size(), 3u * (3 + 2 + 1));
            EXPECT_EQ(object.normals.size(), object.positions.size());
            const auto theirs = assimp.meshesOf(object.name);
            ASSERT_EQ(theirs.size(), 1u);
            const auto& corners = theirs[0].corners;
            // Positions are stored per polygon corner, not per shared point: 5 + 4 + 3 = 12 here.
            // This has to stop the test on a mismatch, because the loop below indexes both lists
            // with the same c.
            ASSERT_EQ(object.positions.size(), corners.size());
            for (std::size_t c = 0; c < corners.size(); ++c)
                for (int axis = 0; axis < 3; ++axis)
                    EXPECT_NEAR(object.positions[c][axis], corners[c].position[static_cast<std::size_t>(axis)], 1e-4);

            ASSERT_EQ(object.uvChannels.size(), 8u);
            for (std::size_t ch = 0; ch < mesh.uvs.size(); ++ch) {
                const UVChannelStorage& channel = object.uvChannels[ch];
                SCOPED_TRACE(mesh.uvs[ch].name);
                ASSERT_TRUE(channel.hasData);
                EXPECT_EQ(channel.name, mesh.uvs[ch].name);
                ASSERT_EQ(channel.currentIndices.size(), corners.size());
                // Runs on across polygons while k restarts at 0 in each. The third corner of the
                // second polygon has p = 1, k = 2 and corner = 5 + 2 = 7.
                int corner = 0;
                for (std::size_t p = 0; p < mesh.polygons.size(); ++p) {
                    for (std::size_t k = 0; k < mesh.polygons[p].size(); ++k, ++corner) {
                        const auto ours = cornerUV(channel, static_cast<std::size_t>(corner));
                        const auto want = expectedUV(mesh, mesh.uvs[ch], static_cast<int>(p), static_cast<int>(k), corner);
                        EXPECT_NEAR(ours[0], want[0], 1e-6);
                        EXPECT_NEAR(ours[1], want[1], 1e-6);
                        // Assimp may give fewer channels than the recipe has. Beyond those, only
                        // the value worked out by expectedUV is compared.
                        if (ch < corners[static_cast<std::size_t>(corner)].uvs.size()) {
                            EXPECT_NEAR(ours[0], corners[static_cast<std::size_t>(corner)].uvs[ch][0], 1e-6);
                            EXPECT_NEAR(ours[1], corners[static_cast<std::size_t>(corner)].uvs[ch][1], 1e-6);
                        }
                    }
                }
                // Starts at the third float of the first UV and steps by three, so it visits just
                // the unused third component.
                for (std::size_t i = 2; i < channel.loadedUVs.size(); i += 3)
                    EXPECT_EQ(channel.loadedUVs[i], 0.0f);
                EXPECT_FALSE(channel.modified);
            }
            // Assimp 5.2.5 reads the first three (by polygon vertex, direct or indexed; by control point,
            // direct), with their names; our other channels were checked against the recipe above.
            ASSERT_EQ(theirs[0].uvNames.size(), 3u);
            for (std::size_t ch = 0; ch < 3; ++ch)
                EXPECT_EQ(theirs[0].uvNames[ch], mesh.uvs[ch].name);
        }
        // Instances: one mesh id, each in its own node's space, told apart by their nodes.
        const auto& other = SceneStorage::get().getMeshStorage(id, 0);
        const auto& child = SceneStorage::get().getMeshStorage(id, 1);
        EXPECT_EQ(child.fbxUniqueId, other.fbxUniqueId);
        EXPECT_NE(child.positions[0], other.positions[0]);
        ASSERT_NE(FileIO::get().heldNodeOfObject(id, 0), nullptr);
        EXPECT_NE(FileIO::get().heldNodeOfObject(id, 0), FileIO::get().heldNodeOfObject(id, 1));
        EXPECT_EQ(FileIO::get().heldNodeOfObject(id, 0)->GetMesh(), FileIO::get().heldNodeOfObject(id, 1)->GetMesh());
    }
}

TEST_F(FileIOTest, ShortPolygonsLeaveNoTraceAndIndicesCountKeptCorners)
{
    fixture::MeshRecipe m;
    m.points = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    // Corners 0 to 2 and 5 to 7 belong to the triangles, corners 3 and 4 to the two-corner
    // polygon. Once that one is dropped, file corners 5, 6 and 7 become kept corners 3, 4 and 5.
    m.polygons = {{0, 1, 2}, {1, 3}, {1, 3, 2}};
    m.uvs.push_back({"uv", "ByPolygonVertex", "IndexToDirect", {0, 0, 1, 0, 0, 1, 1, 1, 0.5, 0.5}, {0, 1, 2, 4, 4, 1, 3, 2}});
    // The pairs (9, 9) sit on the two dropped corners. They would show up in the result if direct
    // UVs were taken by the kept corner's number instead of the file's.
    m.uvs.push_back({"direct", "ByPolygonVertex", "Direct", {0, 0, 1, 0, 0, 1, 9, 9, 9, 9, 1, 0, 1, 1, 0, 1}, {}});
    fixture::Builder b;
    b.addModel("Short", 0, b.addMesh(m));
    const uuids::uuid id = load(write("short.fbx", fbx::writeBinary(b.build())));
    ASSERT_FALSE(id.is_nil()) << error;
    const MeshDataStorage& o = SceneStorage::get().getMeshStorage(id, 0);
    EXPECT_EQ(o.polygonSizes, (std::vector<std::uint32_t>{3, 3}));
    EXPECT_EQ(o.positions.size(), 6u);
    // Index entries 3 and 4 belong to the two-corner polygon and are skipped.
    EXPECT_EQ(o.uvChannels[0].loadedIndices, (std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2}));
    // Five UVs of three floats. The fifth, (0.5, 0.5), is used only by the dropped polygon and
    // still stays in the table, so the remaining indices need no renumbering.
    EXPECT_EQ(o.uvChannels[0].loadedUVs.size(), 15u);
    EXPECT_EQ(o.uvChannels[1].loadedIndices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    // Kept corner 3 is file corner 5, whose pair is (1, 0). Counting without the dropped corners
    // would have given (9, 9).
    EXPECT_EQ(cornerUV(o.uvChannels[1], 3), (std::array<double, 2>{1, 0}));
}

TEST_F(FileIOTest, HugePolygonsLoadQuicklyAndOnesThatCannotBeCutBecomeFans)
{
    constexpr int corners = 100000;
    fixture::MeshRecipe convex;
    convex.name = "Disc";
    convex.polygons.resize(1);
    for (int i = 0; i < corners; ++i) {
        const double angle = 2.0 * M_PI * i / corners;
        convex.points.insert(convex.points.end(), {std::cos(angle), std::sin(angle), 0.0});
        convex.polygons[0].push_back(i);
    }
    // The same three points over and over: no ear clipper can finish this one in reasonable time.
    fixture::MeshRecipe cycling;
    cycling.name = "Cycling";
    cycling.points = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    cycling.polygons.resize(1);
    for (int i = 0; i < corners; ++i)
        cycling.polygons[0].push_back(i % 3);
    fixture::Builder b;
    b.addModel("Disc", 0, b.addMesh(convex));
    b.addModel("Cycling", 0, b.addMesh(cycling));
    const std::string path = write("huge.fbx", fbx::writeBinary(b.build()));

    // Collects the log lines of this load so the warning can be counted afterwards. It keeps the
    // last 16 messages; older ones are overwritten.
    auto ring = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    logger->sinks().push_back(ring);
    // Speed is bench/ear_clipping_bench's business; a hang ends at the test time-out.
    const uuids::uuid id = load(path);
    // Taken off before the assertion below, which leaves the test on failure and would otherwise
    // leave the sink on the shared logger. `ring` still owns the sink, so its lines can be read
    // later.
    logger->sinks().pop_back();
    ASSERT_FALSE(id.is_nil()) << error;

    const MeshDataStorage& disc = SceneStorage::get().getMeshStorage(id, 0);
    const MeshDataStorage& fanned = SceneStorage::get().getMeshStorage(id, 1);
    ASSERT_EQ(disc.triangleIndices.size(), 3u * (corners - 2));
    ASSERT_EQ(fanned.triangleIndices.size(), 3u * (corners - 2));
    bool discIsFan = true;
    // A fan from corner 0 has triangle i - 1 = (0, i, i + 1). With 100000 corners, i ends at 99998
    // and the last triangle is (0, 99998, 99999), which makes corners - 2 triangles.
    for (std::uint32_t i = 1; i + 1 < corners; ++i) {
        const std::uint32_t* t = &fanned.triangleIndices[3 * (i - 1)];
        // Stops at the first wrong triangle instead of reporting up to 99998 of them.
        ASSERT_TRUE(t[0] == 0 && t[1] == i && t[2] == i + 1) << "triangle " << i - 1;
        const std::uint32_t* d = &disc.triangleIndices[3 * (i - 1)];
        discIsFan = discIsFan && d[0] == 0 && d[1] == i && d[2] == i + 1;
    }
    EXPECT_FALSE(discIsFan) << "the disc is cut into ears, not fanned";
    std::string warnings;
    for (const std::string& line : ring->last_formatted())
        warnings += line;
    EXPECT_NE(warnings.find("Polygon 0 with 100000 corners could not be cut into ears"), std::string::npos) << warnings;
    // First and last occurrence at the same place means the message appears once. Both polygons
    // are number 0 of their own mesh, so the text does not say which one was meant; the triangle
    // comparison above does.
    EXPECT_EQ(warnings.find("Polygon 0 with 100000 corners could not be cut into ears"),
              warnings.rfind("Polygon 0 with 100000 corners could not be cut into ears"))
        << "only the cycling polygon is fanned";
}

TEST_F(FileIOTest, EightChannelsAtMostAndEmptyOnesStayEmpty)
{
    // The plane brings one UV set of its own and the loop adds set1 to set8, nine in total.
    // Channel 7 is therefore "set7", and "set8" has no place left.
    fixture::MeshRecipe m = fixture::quadPlane("Many");
    for (int i = 1; i < 9; ++i)
        m.uvs.push_back({"set" + std::to_string(i), "ByPolygonVertex", "IndexToDirect", {0, 0, 1, 0, 1, 1, 0, i * 0.1}, {0, 1, 2, 3}});
    fixture::MeshRecipe two = fixture::quadPlane("Two");
    two.uvs.push_back(two.uvs[0]);
    two.uvs[1].name = "second";
    fixture::Builder b;
    b.addModel("Many", 0, b.addMesh(m));
    b.addModel("Two", 0, b.addMesh(two));
    const uuids::uuid id = load(write("many.fbx", fbx::writeBinary(b.build())));
    ASSERT_FALSE(id.is_nil()) << error;
    const MeshDataStorage& many = SceneStorage::get().getMeshStorage(id, 0);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_TRUE(many.uvChannels[i].hasData);
    EXPECT_EQ(many.uvChannels[7].name, "set7");
    // UV 3 starts at float 3 * 3 = 9, so its V is float 10. The recipe gives set i the value i *
    // 0.1 there, which is 0.7 for set7 and tells it from its neighbours.
    EXPECT_FLOAT_EQ(many.uvChannels[7].currentUVs[10], 0.7f);
    EXPECT_FLOAT_EQ(many.uvChannels[7].tileV, 1.0f);
    const MeshDataStorage& pair = SceneStorage::get().getMeshStorage(id, 1);
    EXPECT_TRUE(pair.uvChannels[1].hasData);
    EXPECT_EQ(pair.uvChannels[1].name, "second");
    for (std::size_t i = 2; i < 8; ++i)
        EXPECT_FALSE(pair.uvChannels[i].hasData);
}

TEST_F(FileIOTest, MissingNormalsAreGeneratedFlatPerTriangle)
{
    fixture::MeshRecipe m = fixture::quadPlane("Flat");
    m.normals.clear();
    // Point 2 is lifted to z = 0.5, so the quad is not flat and its two triangles face different
    // ways. A cut from point 0 to point 2 gives the directions (0, -0.5, 1) and (-0.5, 0, 1)
    // before normalising. On a flat quad, a wrong choice of triangle would go unnoticed.
    m.points = {0, 0, 0, 1, 0, 0, 1, 1, 0.5, 0, 1, 0};
    fixture::Builder b;
    b.addModel("Flat", 0, b.addMesh(m));
    const uuids::uuid id = load(write("flat.fbx", fbx::writeBinary(b.build())));
    ASSERT_FALSE(id.is_nil()) << error;
    const MeshDataStorage& o = SceneStorage::get().getMeshStorage(id, 0);
    ASSERT_EQ(o.normals.size(), 4u);
    ASSERT_EQ(o.triangleIndices.size(), 6u);
    // Each corner has the normal of the last triangle that uses it.
    std::vector<glm::vec3> expected(4);
    for (std::size_t t = 0; t < 6; t += 3) {
        const auto a = o.triangleIndices[t], b2 = o.triangleIndices[t + 1], c = o.triangleIndices[t + 2];
        const glm::vec3 n = glm::normalize(glm::cross(o.positions[b2] - o.positions[a], o.positions[c] - o.positions[a]));
        // Later triangles overwrite earlier ones, so the expectation depends on the order of
        // triangleIndices. The two corners on the cut end up with the second triangle's normal.
        expected[a] = expected[b2] = expected[c] = n;
    }
    for (std::size_t i = 0; i < 4; ++i)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(o.normals[i][axis], expected[i][axis], 1e-6);
}

TEST_F(FileIOTest, NormalsForSomeCornersOnlyAreReplacedByGeneratedOnes)
{
    fixture::MeshRecipe m = fixture::quadPlane("Partial");
    fixture::Builder b;
    b.addModel("Partial", 0, b.addMesh(m));
    fbx::Document doc = b.build();
    // Two of the four corners' normals: the others give none.
    auto& normals = doc.node("Objects")->children[0].child("LayerElementNormal")->child("Normals")->properties[0];
    normals = fbx::Property::doubleArray({0, 0, 1, 0, 0, 1});
    const uuids::uuid id = load(write("partial.fbx", fbx::writeBinary(doc)));
    ASSERT_FALSE(id.is_nil()) << error;
    const MeshDataStorage& o = SceneStorage::get().getMeshStorage(id, 0);
    EXPECT_EQ(o.normals.size(), o.positions.size());
}

TEST_F(FileIOTest, AnIndexedSetWithoutUVsIsNoData)
{
    fixture::MeshRecipe m = fixture::quadPlane("Hollow");
    // Indices without UVs: even index 0 names nothing here, so there is no entry to fall back on
    // and the channel has to stay empty.
    m.uvs.push_back({"hollow", "ByPolygonVertex", "IndexToDirect", {}, {0, 1, 2, 3}});
    m.uvs.push_back({"hollowPerPoint", "ByVertice", "IndexToDirect", {}, {0, 0, 0, 0}});
    // A single UV with indices 7 and -3, one past the end and one negative, covers both ways of
    // missing the table.
    m.uvs.push_back({"last", "ByPolygonVertex", "IndexToDirect", {0.5, 0.5}, {0, 7, -3, 0}});
    fixture::Builder b;
    b.addModel("Hollow", 0, b.addMesh(m));
    const uuids::uuid id = load(write("hollow.fbx", fbx::writeBinary(b.build())));
    ASSERT_FALSE(id.is_nil()) << error;
    const MeshDataStorage& o = SceneStorage::get().getMeshStorage(id, 0);
    EXPECT_TRUE(o.uvChannels[0].hasData);
    EXPECT_FALSE(o.uvChannels[1].hasData);
    EXPECT_TRUE(o.uvChannels[1].currentIndices.empty());
    EXPECT_FALSE(o.uvChannels[2].hasData);
    // Indices outside the UVs read as index 0, which exists here.
    EXPECT_TRUE(o.uvChannels[3].hasData);
    EXPECT_EQ(o.uvChannels[3].currentIndices, (std::vector<std::uint32_t>{0, 0, 0, 0}));
    // Every index any channel holds names a UV it has.
    for (const UVChannelStorage& ch : o.uvChannels)
        for (std::uint32_t i : ch.currentIndices)
            EXPECT_LT(i * 3 + 2, ch.currentUVs.size());
}

TEST_F(FileIOTest, ASceneWithoutMeshesLoadsEmpty)
{
    fixture::Builder b;
    // A model with 0 in place of a mesh id has a node but no geometry. The load counts as a
    // success with no objects, and the metadata is what tells it from a failed one.
    b.addModel("Null", 0, 0);
    const uuids::uuid id = load(write("empty.fbx", fbx::writeBinary(b.build())));
    ASSERT_FALSE(id.is_nil()) << error;
    EXPECT_EQ(SceneStorage::get().getNumObjects(id), 0u);
    EXPECT_NE(SceneStorage::get().getMetadata(id), nullptr);
    EXPECT_TRUE(FileIO::get().hasHeldScene(id));
    // Discarding through the store must also release the scene that FileIO holds, which the next
    // line checks.
    SceneStorage::get().discardScene(id);
    EXPECT_FALSE(FileIO::get().hasHeldScene(id));
}

TEST_F(FileIOTest, FailedLoadsReportWhyAndKeepNothing)
{
    const Bytes good = fbx::writeBinary(fixture::transformScene(7400, fixture::mixedPolygons()).build());
    Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    Bytes badOffset = good;
    // In a binary file of version 7400 the first record follows the 27-byte header and begins with
    // its end offset, four bytes in little-endian order. These bytes make it 0x7fffffff, far past
    // the end of the file.
    badOffset[27] = 0xff, badOffset[28] = 0xff, badOffset[29] = 0xff, badOffset[30] = 0x7f;
    // A sparse file larger than the free memory: nothing of it may be read.
    const std::string huge = write("huge.fbx", good);
    std::filesystem::resize_file(huge, fbx::availableMemory() + (std::uint64_t{1} << 30));
    // Six million corners in a file of some 30 KB: its document fits the budget, its import would not.
    fbx::Document cornerBomb = fixture::transformScene(7400, fixture::quadPlane("Plane")).build();
    for (fbx::Node& record : cornerBomb.node("Objects")->children)
        if (record.name == "Geometry") {
            // FBX marks a polygon's last corner by storing its bitwise complement, and ~2 is -3.
            // The pattern 0, 1, -3 thus repeats one valid triangle two million times.
            std::vector<std::int32_t> corners(6'000'000);
            for (std::size_t i = 0; i < corners.size(); ++i)
                corners[i] = i % 3 == 2 ? -3 : static_cast<std::int32_t>(i % 3);
            record.child("PolygonVertexIndex")->properties.assign(1, fbx::Property::int32Array(std::move(corners)));
        }
    fixture::MeshRecipe broken;
    broken.name = "Broken";
    broken.points = {0, 0, 0};
    broken.polygons = {{0, 0, 5}};
    fixture::Builder b;
    b.addModel("Broken", 0, b.addMesh(broken));
    // `reason` is a part of the expected message, not the whole. The files are written while the
    // array is being filled, so they exist before the first load and need different names.
    struct Case {
        std::string name;
        std::string file;
        std::string reason;
    } cases[] = {
        {"missing file", (dir / "nowhere.fbx").string(), "file not found"},
        {"truncated", write("truncated.fbx", truncated), "The file is not a valid FBX file: "},
        {"wrong offset", write("offset.fbx", badOffset), "outside its enclosing range"},
        {"deep nesting", write("deep.fbx", fbx::writeBinary(fixture::nestedRecords(100))), "nest deeper than 64"},
        {"random bytes", write("noise.fbx", Bytes(1000, 0x9c)), "not an FBX file"},
        {"inconsistent mesh", write("broken.fbx", fbx::writeBinary(b.build())), "polygon corner on point 5 but only 1 points"},
        {"larger than the memory", huge, "is larger than the memory available"},
        {"polygon corner bomb", write("corners.fbx", fbx::writeBinary(cornerBomb)), "(importing its 6000000 polygon corners"},
        // 384 MiB of arrays in 400 KB, past the budget of a file that size.
        {"memory bomb", write("bomb.fbx", fixture::memoryBomb(6, 64u << 20)),
            "The file is too large to read: the file needs more memory than its budget of"},
        // This executable sets up no model-file worker; the Assimp road has its own tests (tests/modelfiles).
        {"another format", write("model.obj", Bytes{'v', ' ', '0'}), "The model-file worker is not set up."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps its own id instead of using the fixture's load(), which returns nil on failure;
        // the checks below need the id that was tried.
        const uuids::uuid id = uuids::uuid_system_generator()();
        std::string why;
        EXPECT_FALSE(SceneStorage::get().load(id, c.file, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(SceneStorage::get().getMetadata(id), nullptr);
        EXPECT_FALSE(FileIO::get().hasHeldScene(id)); // nothing of a failed import stays held
    }
}

TEST_F(FileIOTest, LoadsOnSeveralThreadsAtOnce)
{
    const std::string path = write("threads.fbx", fbx::writeBinary(fixture::transformScene(7500, fixture::mixedPolygons()).build()));
    // Sized before the threads start, so a thread writes only its own slot and no lock is needed.
    // A slot stays nil if its load fails.
    std::vector<uuids::uuid> loaded(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < loaded.size(); ++t)
        threads.emplace_back([&, t] {
            // The fixture's load() is not used here because it changes the shared `ids` and
            // `error`. The threads share only the path, the store and their separate slots.
            const uuids::uuid id = uuids::uuid_system_generator()();
            std::string why;
            if (SceneStorage::get().load(id, path, why))
                loaded[t] = id;
        });
    // Joined before any assertion, since an early return with a thread still joinable would end
    // the process. It also makes the slots readable on this thread.
    for (auto& t : threads)
        t.join();
    for (const auto& id : loaded) {
        ASSERT_FALSE(id.is_nil());
        ids.push_back(id);
        EXPECT_EQ(SceneStorage::get().getNumObjects(id), 3u);
    }
}

} // namespace
