// Every import extension on the Assimp road: the worker reads a small fixture, and our FBX layer reads
// the converted scene with positions, polygons, UV sets, format text, unit and root transform.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include <FbxDocumentIO.h>
#include <FileStreamAssimp.h>

#include "ImportThroughStream.h"
#include "ModelFixtures.h"

namespace {

using namespace modelfixture;

// The fixture's corners in world space (moved by (1, 2, 3)), as a set: writers may triangulate.
std::set<std::tuple<float, float, float>> expectedPositions()
{
    return {{1, 2, 3}, {3, 2, 3}, {3, 3, 3}, {1, 3, 3}, {4, 2, 3}};
}

std::set<std::tuple<float, float, float>> positionsOf(const ImportedScene& scene)
{
    std::set<std::tuple<float, float, float>> positions;
    for (const glm::vec3& p : scene.cornerPositions)
        positions.insert({std::round(p.x * 1e4f) / 1e4f, std::round(p.y * 1e4f) / 1e4f, std::round(p.z * 1e4f) / 1e4f});
    return positions;
}

std::set<std::pair<float, float>> uvsOf(const std::vector<glm::vec2>& uvs)
{
    std::set<std::pair<float, float>> set;
    for (const glm::vec2& uv : uvs)
        set.insert({std::round(uv.x * 1e4f) / 1e4f, std::round(uv.y * 1e4f) / 1e4f});
    return set;
}

struct FormatCase {
    const char* assimpId;
    const char* fileName;
    const char* format;  // the metadata's format text
    double unitScale;    // centimetres per unit
    std::size_t uvSets;  // UV sets that survive the format
};

class AssimpImport : public ::testing::TestWithParam<FormatCase> {};

TEST_P(AssimpImport, ReadsTheFixtureThroughTheWorker)
{
    const FormatCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file(c.fileName).string();
    std::string error;
    ASSERT_TRUE(writeFixture(c.assimpId, path, error)) << error;

    ImportedScene scene;
    ASSERT_TRUE(importThroughStream(path, scene, error)) << error;
    EXPECT_EQ(scene.metadata.format, c.format);
    EXPECT_DOUBLE_EQ(scene.unitScale, c.unitScale);
    EXPECT_FALSE(scene.metadata.hasRootTransform);
    EXPECT_EQ(positionsOf(scene), expectedPositions());
    ASSERT_EQ(scene.uvSets.size(), c.uvSets);
    const std::set<std::pair<float, float>> uv0 = {{0.1f, 0.1f}, {0.4f, 0.1f}, {0.4f, 0.3f}, {0.1f, 0.3f}, {0.5f, 0.1f}};
    if (c.uvSets >= 1) {
        EXPECT_EQ(uvsOf(scene.uvSets[0]), uv0);
    }
    const std::set<std::pair<float, float>> uv1 = {{0.1f, 0.6f}, {0.3f, 0.6f}, {0.3f, 0.9f}, {0.1f, 0.9f},
                                                   {0.7f, 0.6f}, {0.9f, 0.6f}, {0.7f, 0.9f}};
    if (c.uvSets >= 2) {
        // Assimp's own glTF writer, which made the fixture, merges the corners that differ only in UV
        // set 1 (see the export tests); what is left must still be the fixture's.
        const auto found = uvsOf(scene.uvSets[1]);
        if (std::string(c.assimpId).starts_with("gl"))
            EXPECT_TRUE(std::includes(uv1.begin(), uv1.end(), found.begin(), found.end()));
        else
            EXPECT_EQ(found, uv1);
    }
    // Every corner of the quad and the triangle is there, whether or not the format triangulates.
    std::size_t triangles = 0;
    for (std::size_t size : scene.polygonSizes)
        triangles += size - 2;
    EXPECT_EQ(triangles, 3u);
}

INSTANTIATE_TEST_SUITE_P(Formats, AssimpImport,
    ::testing::Values(FormatCase{"obj", "model.obj", "obj", 1.0, 1}, FormatCase{"ply", "model.ply", "ply", 1.0, 1},
                      FormatCase{"plyb", "model.ply", "ply", 1.0, 1}, FormatCase{"stl", "model.stl", "stl", 1.0, 0},
                      FormatCase{"stlb", "model.stl", "stl", 1.0, 0},
                      FormatCase{"gltf2", "model.gltf", "gltf glb", 100.0, 2},
                      FormatCase{"glb2", "model.glb", "gltf glb", 100.0, 2},
                      FormatCase{"collada", "model.dae", "dae", 100.0, 2}),
    [](const auto& info) { return std::string(info.param.assimpId); });

// Collada states its unit and up axis; the unit becomes the scene's unit with positions in file
// units, as the FBX road reads Collada, and the up axis stays in the root transform.
TEST(AssimpImport, ColladaUnitAndUpAxis)
{
    TempDir dir;
    const std::string path = dir.file("inches.dae").string();
    writeText(path, colladaText(0.0254, "Z_UP"));
    ImportedScene scene;
    std::string error;
    ASSERT_TRUE(importThroughStream(path, scene, error)) << error;
    EXPECT_EQ(scene.metadata.format, "dae");
    EXPECT_NEAR(scene.unitScale, 2.54, 1e-6);
    float maxX = 0;
    for (const glm::vec3& p : scene.cornerPositions)
        maxX = std::max(maxX, p.x);
    EXPECT_NEAR(maxX, 4.0f, 1e-5f); // file units, not metres
    ASSERT_TRUE(scene.metadata.hasRootTransform);
    // Z up becomes Y up when the viewport applies the root transform to a column vector.
    const glm::vec4 up = scene.metadata.rootTransform * glm::vec4(0, 0, 1, 0);
    EXPECT_NEAR(up.x, 0.0f, 1e-6f);
    EXPECT_NEAR(up.y, 1.0f, 1e-6f);
    EXPECT_NEAR(up.z, 0.0f, 1e-6f);

    const std::string yUp = dir.file("metres.dae").string();
    writeText(yUp, colladaText(1.0, "Y_UP"));
    ImportedScene plain;
    ASSERT_TRUE(importThroughStream(yUp, plain, error)) << error;
    EXPECT_NEAR(plain.unitScale, 100.0, 1e-9);
    EXPECT_FALSE(plain.metadata.hasRootTransform);
}

// A glTF root that scales by 100 and moves by (5, 0, 0) is kept for the viewport, which applies it to
// column vectors: the translation lands in the last column. A root within 0.01 of the identity is not.
TEST(AssimpImport, GltfRootTransformKeptTheWayTheViewportReadsIt)
{
    TempDir dir;
    std::unique_ptr<aiScene> fixture(makeScene());
    fixture->mRootNode->mTransformation = aiMatrix4x4(100, 0, 0, 5, 0, 100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 1);
    const std::string path = dir.file("scaled.glb").string();
    std::string error;
    ASSERT_TRUE(writeScene(*fixture, "glb2", path, error)) << error;
    ImportedScene scene;
    ASSERT_TRUE(importThroughStream(path, scene, error)) << error;
    ASSERT_TRUE(scene.metadata.hasRootTransform);
    const glm::mat4 expected = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, 0)), glm::vec3(100.0f));
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(scene.metadata.rootTransform[c][r], expected[c][r], 1e-4f) << c << "," << r;
    EXPECT_DOUBLE_EQ(scene.unitScale, 100.0); // glTF is metres

    fixture->mRootNode->mTransformation = aiMatrix4x4(1.005f, 0, 0, 0.009f, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    const std::string nearIdentity = dir.file("near.glb").string();
    ASSERT_TRUE(writeScene(*fixture, "glb2", nearIdentity, error)) << error;
    ImportedScene near;
    ASSERT_TRUE(importThroughStream(nearIdentity, near, error)) << error;
    EXPECT_FALSE(near.metadata.hasRootTransform);
    EXPECT_EQ(near.metadata.rootTransform, glm::mat4(1.0f));
}

// FBX keeps transparency as a colour: the material's opacity 0.25 arrives as transparent colour 0.75.
TEST(AssimpImport, MaterialsGainTheirTransparentColour)
{
    TempDir dir;
    const std::string path = dir.file("m.obj").string();
    std::string error;
    ASSERT_TRUE(writeFixture("obj", path, error)) << error;
    ImportedScene scene;
    ASSERT_TRUE(importThroughStream(path, scene, error)) << error;
    fbx::Document doc;
    ASSERT_TRUE(fbx::readDocument(scene.fbx, doc, error)) << error;
    const fbx::Node* objects = doc.node("Objects");
    ASSERT_NE(objects, nullptr);
    const fbx::Node* material = nullptr;
    for (const fbx::Node* m : objects->childrenNamed("Material"))
        if (m->properties.size() > 1 && fbx::objectNameOf(m->properties[1].text()) == "Paint")
            material = m;
    ASSERT_NE(material, nullptr);
    bool found = false;
    for (const fbx::Node& p : material->child("Properties70")->children) {
        if (p.properties.size() >= 7 && p.properties[0].text() == "TransparentColor") {
            found = true;
            for (int i = 4; i < 7; ++i)
                EXPECT_NEAR(p.properties[static_cast<std::size_t>(i)].toDouble(), 0.75, 1e-6);
        }
    }
    EXPECT_TRUE(found);
}

// Names travel intact, also with characters that text FBX would have to escape.
TEST(AssimpImport, ObjectNamesWithQuotesAndSpaces)
{
    TempDir dir;
    const std::string path = dir.file("names.obj").string();
    writeText(path, "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\no Panel\"7\"&left\nf 1/1 2/2 3/3\n");
    ImportedScene scene;
    std::string error;
    ASSERT_TRUE(importThroughStream(path, scene, error)) << error;
    ASSERT_EQ(scene.nodeNames.size(), 1u);
    EXPECT_EQ(scene.nodeNames[0], "Panel\"7\"&left");
}

TEST(AssimpImport, ReopeningAReadStreamDoesNotRunTheImportAgain)
{
    TempDir dir;
    const std::string path = dir.file("once.stl").string();
    std::string error;
    ASSERT_TRUE(writeFixture("stlb", path, error)) << error;
    SceneContainer::SceneMetadata metadata;
    FileStreamAssimp stream(path, &metadata, "");
    ASSERT_TRUE(stream.Open(nullptr)) << stream.getErrorString();
    const std::vector<std::uint8_t> first = stream.data();
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(stream.Close());
    std::filesystem::remove(path); // a second import would fail now
    EXPECT_TRUE(stream.Open(nullptr));
    EXPECT_EQ(stream.data(), first);
}

} // namespace
