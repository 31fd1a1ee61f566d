// Every row of the export table: load an FBX fixture, change its UVs in a known way, export, read the
// file back with our import and with Assimp alone, and compare positions, polygons and the written UV
// channels. Formats that cannot carry every channel must warn the user, naming what was written.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <ExportCompanions.h>
#include <FbxDocumentIO.h>
#include <FbxFixture.h>
#include <FileFormatHandler.h>
#include <FileIO.h>
#include <SceneStorage.h>
#include <Signaling.h>

#include "ModelFixtures.h"

namespace {

using namespace modelfixture;

// Rounded position and UV of one corner; corners compare as sets since writers reorder and split.
using CornerKey = std::tuple<long, long, long, long, long>;

long rounded(double v) { return std::lround(v * 1e4); }

CornerKey cornerKey(double x, double y, double z, double u, double v)
{
    return {rounded(x), rounded(y), rounded(z), rounded(u), rounded(v)};
}

// The quad and the triangle of the model fixtures, on a node moved by (1, 2, 3), as an FBX file with
// two named UV sets; at the shared positions UV set 1 has a seam that UV set 0 has not.
fbx::Document fixtureDocument()
{
    fixture::MeshRecipe mesh;
    mesh.name = "PanelMesh";
    mesh.points = {0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0, 3, 0, 0};
    mesh.polygons = {{0, 1, 2, 3}, {1, 4, 2}};
    mesh.normals.assign(7 * 3, 0.0);
    for (std::size_t i = 2; i < mesh.normals.size(); i += 3)
        mesh.normals[i] = 1.0;
    mesh.uvs.push_back({"map1", "ByPolygonVertex", "IndexToDirect", {0.1, 0.1, 0.4, 0.1, 0.4, 0.3, 0.1, 0.3, 0.5, 0.1},
                        {0, 1, 2, 3, 1, 4, 2}});
    mesh.uvs.push_back({"lightmap", "ByPolygonVertex", "IndexToDirect",
                        {0.1, 0.6, 0.3, 0.6, 0.3, 0.9, 0.1, 0.9, 0.7, 0.6, 0.9, 0.6, 0.7, 0.9}, {0, 1, 2, 3, 4, 5, 6}});
    fixture::Builder builder(7400);
    const auto geometry = builder.addMesh(mesh);
    builder.addModel("Panel", 0, geometry, {fixture::vectorProperty("Lcl Translation", 1, 2, 3, "Lcl Translation")});
    return builder.build();
}

// The known change: channel c's UVs move to (u / 2 + 0.25 + 0.1 c, v / 2).
glm::vec2 changed(glm::vec2 uv, std::size_t channel)
{
    return {uv.x / 2 + 0.25f + 0.1f * static_cast<float>(channel), uv.y / 2};
}

void changeUVs(const uuids::uuid& id)
{
    MeshDataStorage& object = SceneStorage::get().getMeshStorage(id, 0);
    for (std::size_t c = 0; c < object.uvChannels.size(); ++c) {
        UVChannelStorage& channel = object.uvChannels[c];
        for (std::size_t i = 0; i + 2 < channel.currentUVs.size(); i += 3) {
            const glm::vec2 uv = changed({channel.currentUVs[i], channel.currentUVs[i + 1]}, c);
            channel.currentUVs[i] = uv.x;
            channel.currentUVs[i + 1] = uv.y;
        }
        channel.modified = channel.hasData;
    }
}

// Writes the document, loads it as a new scene and changes its UVs; the nil id when the load fails.
uuids::uuid loadChanged(const TempDir& dir, const fbx::Document& doc, std::string& error)
{
    const std::string source = dir.file("source.fbx").string();
    if (!fbx::writeFileBytes(source, fbx::writeDocument(doc, fbx::FileFormat::Binary), error))
        return {};
    FileIO::get();
    const uuids::uuid id = uuids::uuid_system_generator()();
    if (!SceneStorage::get().load(id, source, error))
        return {};
    changeUVs(id);
    return id;
}

// Corners of one channel of the stored object, in world space.
std::set<CornerKey> storedCorners(const uuids::uuid& id, std::size_t channel)
{
    const MeshDataStorage& object = SceneStorage::get().getMeshStorage(id, 0);
    std::set<CornerKey> corners;
    const UVChannelStorage& uv = object.uvChannels[channel];
    for (std::size_t k = 0; k < object.polygonVertexIndices.size() && k < uv.currentIndices.size(); ++k) {
        const glm::vec3& p = object.positions[object.polygonVertexIndices[k]];
        const std::size_t i = uv.currentIndices[k] * 3;
        corners.insert(cornerKey(p.x, p.y, p.z, uv.currentUVs[i], uv.currentUVs[i + 1]));
    }
    return corners;
}

std::size_t storedTriangles(const uuids::uuid& id)
{
    std::size_t triangles = 0;
    for (std::uint32_t size : SceneStorage::get().getMeshStorage(id, 0).polygonSizes)
        triangles += size - 2;
    return triangles;
}

// What Assimp alone reads from the written file: corners per UV set in world space, leaving out the
// root's own transform (where Collada keeps its unit), and the triangle count.
struct AssimpView {
    std::vector<std::set<CornerKey>> uvSets;
    std::set<std::tuple<long, long, long>> positions;
    std::size_t triangles = 0;
};

void collect(const aiScene& scene, const aiNode& node, const aiMatrix4x4& parent, AssimpView& view)
{
    const aiMatrix4x4 world = &node == scene.mRootNode ? aiMatrix4x4() : parent * node.mTransformation;
    for (unsigned m = 0; m < node.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[node.mMeshes[m]];
        if (view.uvSets.size() < mesh.GetNumUVChannels())
            view.uvSets.resize(mesh.GetNumUVChannels());
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            view.triangles += mesh.mFaces[f].mNumIndices - 2;
            for (unsigned k = 0; k < mesh.mFaces[f].mNumIndices; ++k) {
                const unsigned i = mesh.mFaces[f].mIndices[k];
                const aiVector3D p = world * mesh.mVertices[i];
                view.positions.insert({rounded(p.x), rounded(p.y), rounded(p.z)});
                for (unsigned s = 0; s < mesh.GetNumUVChannels(); ++s)
                    view.uvSets[s].insert(cornerKey(p.x, p.y, p.z, mesh.mTextureCoords[s][i].x, mesh.mTextureCoords[s][i].y));
            }
        }
    }
    for (unsigned c = 0; c < node.mNumChildren; ++c)
        collect(scene, *node.mChildren[c], world, view);
}

// Removes the UV layer elements and the layer entries that name them, at any depth.
void withoutUVLayers(std::vector<fbx::Node>& nodes)
{
    std::erase_if(nodes, [](const fbx::Node& n) {
        if (n.name == "LayerElementUV")
            return true;
        const fbx::Node* type = n.name == "LayerElement" ? n.child("Type") : nullptr;
        return type && !type->properties.empty() && type->properties[0].text() == "LayerElementUV";
    });
    for (fbx::Node& n : nodes)
        withoutUVLayers(n.children);
}

struct Row {
    unsigned index;           // export table row
    const char* fileName;
    std::size_t keptChannels; // channels the file carries
    bool triangulates;
    const char* warningPart;  // "" when no warning is due
};

class ExportRoundTrip : public ::testing::TestWithParam<Row> {};

TEST_P(ExportRoundTrip, WritesThePackedUVs)
{
    const Row& row = GetParam();
    TempDir dir;
    std::string error;
    const fbx::Document sourceDoc = fixtureDocument();
    const uuids::uuid id = loadChanged(dir, sourceDoc, error);
    ASSERT_FALSE(id.is_nil()) << error;
    const std::set<CornerKey> expected[2] = {storedCorners(id, 0), storedCorners(id, 1)};

    int writerId = -1;
    std::string assimpId;
    FileFormatHandler::get().getIdentifierForFormatIndex(row.index, writerId, assimpId);
    const std::string target = dir.file(row.fileName).string();
    std::vector<std::pair<int, std::string>> notes;
    const auto connection = QObject::connect(&signaling, &Signaling::userNotification,
        [&](int severity, const QVariant& text) { notes.emplace_back(severity, text.toString().toStdString()); });
    const auto filesInDir = [&dir] {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir.file("")))
            files.insert(entry.path().string());
        return files;
    };
    const std::set<std::string> before = filesInDir();
    const bool saved = SceneStorage::get().save(id, target, writerId, assimpId, error);
    QObject::disconnect(connection);
    ASSERT_TRUE(saved) << error;
    // The files written beside the model are those that asking before replacing files asks about.
    std::set<std::string> written;
    for (const std::string& file : filesInDir())
        if (!before.count(file))
            written.insert(file);
    std::set<std::string> announced{target};
    for (const std::string& companion : exportCompanionFiles(target, assimpId))
        announced.insert(companion);
    EXPECT_EQ(written, announced);

    // Our import of the written file.
    const uuids::uuid back = uuids::uuid_system_generator()();
    ASSERT_TRUE(SceneStorage::get().load(back, target, error)) << error;
    ASSERT_EQ(SceneStorage::get().getNumObjects(back), 1u);
    EXPECT_EQ(storedTriangles(back), 3u);
    if (!row.triangulates) {
        EXPECT_EQ(SceneStorage::get().getMeshStorage(back, 0).polygonSizes, (std::vector<std::uint32_t>{4, 3}));
    }
    for (std::size_t c = 0; c < 2; ++c) {
        SCOPED_TRACE("our import, channel " + std::to_string(c));
        const bool written = c < row.keptChannels;
        EXPECT_EQ(SceneStorage::get().getMeshStorage(back, 0).uvChannels[c].hasData, written);
        if (written) {
            EXPECT_EQ(storedCorners(back, c), expected[c]);
        }
    }

    // Assimp's own reading of the written file.
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(target, 0);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    AssimpView view;
    collect(*scene, *scene->mRootNode, aiMatrix4x4(), view);
    const std::set<std::tuple<long, long, long>> positions = {
        {rounded(1), rounded(2), rounded(3)}, {rounded(3), rounded(2), rounded(3)}, {rounded(3), rounded(3), rounded(3)},
        {rounded(1), rounded(3), rounded(3)}, {rounded(4), rounded(2), rounded(3)}};
    EXPECT_EQ(view.positions, positions);
    EXPECT_EQ(view.triangles, 3u);
    EXPECT_GE(view.uvSets.size(), row.keptChannels);
    if (row.keptChannels >= 1) {
        EXPECT_EQ(view.uvSets[0], expected[0]);
    }
    if (row.keptChannels >= 2) {
        EXPECT_EQ(view.uvSets[1], expected[1]);
    }

    // What the user is told.
    if (*row.warningPart) {
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].first, 3);
        EXPECT_NE(notes[0].second.find(row.warningPart), std::string::npos) << notes[0].second;
    } else {
        EXPECT_TRUE(notes.empty());
    }
    SceneStorage::get().discardScene(back);
    SceneStorage::get().discardScene(id);
}

// FBX to FBX rewrites the UV layer elements only: with them taken out, the written tree is the source's.
TEST(ExportFbx, KeepsEveryRecordThatIsNotAUVLayer)
{
    TempDir dir;
    std::string error;
    const fbx::Document sourceDoc = fixtureDocument();
    const uuids::uuid id = loadChanged(dir, sourceDoc, error);
    ASSERT_FALSE(id.is_nil()) << error;
    for (unsigned row : {0u, 1u}) {
        SCOPED_TRACE(row);
        const std::string target = dir.file("out" + std::to_string(row) + ".fbx").string();
        ASSERT_TRUE(SceneStorage::get().save(id, target, static_cast<int>(row), "", error)) << error;
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(fbx::readFileBytes(target, bytes, error)) << error;
        fbx::Document written;
        ASSERT_TRUE(fbx::readDocument(bytes, written, error)) << error;
        EXPECT_EQ(written.format, row == 0 ? fbx::FileFormat::Binary : fbx::FileFormat::Ascii);
        fbx::Document expected = sourceDoc;
        withoutUVLayers(expected.nodes);
        withoutUVLayers(written.nodes);
        EXPECT_TRUE(written.sameTree(expected));
    }
    SceneStorage::get().discardScene(id);
}

INSTANTIATE_TEST_SUITE_P(Rows, ExportRoundTrip,
    ::testing::Values(Row{0, "out.fbx", 2, false, ""}, Row{1, "out.fbx", 2, false, ""}, Row{2, "out.dae", 2, false, ""},
                      Row{3, "out.gltf", 2, true, ""}, Row{4, "out.glb", 2, true, ""},
                      Row{5, "out.obj", 1, false, "Not written: channel 1"},
                      Row{6, "out.ply", 1, false, "Not written: channel 1"},
                      Row{7, "out.ply", 1, false, "Not written: channel 1"},
                      Row{8, "out.stl", 0, true, "Not written: channels 0, 1"},
                      Row{9, "out.stl", 0, true, "Not written: channels 0, 1"}),
    [](const auto& info) { return "row" + std::to_string(info.param.index); });

} // namespace
