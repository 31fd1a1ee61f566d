// Writing the current UV channels back into the held FBX scene: which channels become UV sets and
// under which names, corners of skipped polygons, instances, and the refusals before anything is written.

#include <gtest/gtest.h>

#include <filesystem>

#include <Fbx.h>
#include <FbxDocumentIO.h>
#include <FbxFixture.h>
#include <FileIO.h>
#include <SceneStorage.h>
#include <UVWriteBack.h>

#include "ModelFixtures.h"

namespace {

using namespace modelfixture;

// Builds a mesh of five points with the polygons the caller gives. The corners argument has to be
// the sum of the polygon sizes, such as 4 + 3 = 7 for a quad and a triangle, because both UV sets
// hold one index per corner.
fixture::MeshRecipe panelMesh(std::vector<std::vector<int>> polygons, int corners)
{
    fixture::MeshRecipe mesh;
    mesh.points = {0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0, 3, 0, 0};
    mesh.polygons = std::move(polygons);
    // Corner i takes UV i % 5, so the indices run 0, 1, 2, 3, 4, 0, 1 and so on whatever points
    // the polygons use. A test can therefore tell from an index which corner it came from.
    std::vector<int> index(static_cast<std::size_t>(corners));
    for (int i = 0; i < corners; ++i)
        index[static_cast<std::size_t>(i)] = i % 5;
    mesh.uvs.push_back({"map1", "ByPolygonVertex", "IndexToDirect", {0, 0, 1, 0, 1, 1, 0, 1, 0.5, 0.5}, index});
    // The second set repeats the name and data of the first, which gives the tests a name clash to
    // resolve on export.
    mesh.uvs.push_back({"map1", "ByPolygonVertex", "IndexToDirect", {0, 0, 1, 0, 1, 1, 0, 1, 0.5, 0.5}, index});
    return mesh;
}

// Loads an FBX document as a new scene; the id, or nil on failure.
uuids::uuid load(const TempDir& dir, const fbx::Document& doc, const std::string& name)
{
    const std::string path = dir.file(name).string();
    std::string error;
    EXPECT_TRUE(fbx::writeFileBytes(path, fbx::writeDocument(doc, fbx::FileFormat::Binary), error)) << error;
    FileIO::get();
    const uuids::uuid id = uuids::uuid_system_generator()();
    EXPECT_TRUE(SceneStorage::get().load(id, path, error)) << error;
    return id;
}

// The first mesh of a written FBX file, read by our layer.
struct WrittenMesh {
    fbxsdk::FbxManager* manager = fbxsdk::FbxManager::Create();
    // Points into the scene's own mesh list, so use it only while this object lives. It stays null
    // when opening or importing the file fails or the scene has no mesh; a constructor cannot use
    // ASSERT_ macros, so each test checks it first.
    fbxsdk::FbxMesh* mesh = nullptr;
    explicit WrittenMesh(const std::string& path)
    {
        fbxsdk::FbxImporter* importer = fbxsdk::FbxImporter::Create(manager, "");
        fbxsdk::FbxScene* scene = fbxsdk::FbxScene::Create(manager, "");
        if (importer->Initialize(path.c_str()) && importer->Import(scene) && !scene->meshes().empty())
            mesh = scene->meshes().front().get();
    }
    ~WrittenMesh() { manager->Destroy(); }
};

// The sets are written in channel order with no entry for an empty channel, so channel 1 becomes
// set 0 and channel 3 becomes set 1. The name " map1 " is trimmed, clashes with "map1" and is
// counted up to "map2".
TEST(ExportWriteBack, ChannelsWithDataBecomeUVSetsWithUniqueNames)
{
    TempDir dir;
    fixture::Builder builder;
    builder.addModel("Panel", 0, builder.addMesh(panelMesh({{0, 1, 2, 3}, {1, 4, 2}}, 7)));
    const uuids::uuid id = load(dir, builder.build(), "in.fbx");
    MeshDataStorage& object = SceneStorage::get().getMeshStorage(id, 0);
    // Data in channels 1 and 3 only; both named "map1".
    object.uvChannels[0].hasData = false;
    UVChannelStorage& third = object.uvChannels[3];
    third.hasData = true;
    third.name = " map1 ";
    third.currentUVs = object.uvChannels[1].currentUVs;
    third.currentIndices = object.uvChannels[1].currentIndices;
    // The copy from channel 1 starts with u = 0, so this value marks the data as coming from
    // channel 3. 0.75 is exact in float and double, which allows the exact comparison below.
    third.currentUVs[0] = 0.75f;

    const std::string out = dir.file("out.fbx").string();
    std::string error;
    ASSERT_TRUE(FileIO::get().saveFile(out, id, 0, "", error)) << error;
    WrittenMesh written(out);
    ASSERT_NE(written.mesh, nullptr);
    ASSERT_EQ(written.mesh->GetElementUVCount(), 2);
    EXPECT_STREQ(written.mesh->GetElementUV(0)->GetName(), "map1");
    EXPECT_STREQ(written.mesh->GetElementUV(1)->GetName(), "map2");
    EXPECT_EQ(written.mesh->GetElementUV(1)->GetDirectArray().GetAt(0)[0], 0.75);

    // Exporting again writes the same sets: nothing accumulates.
    ASSERT_TRUE(FileIO::get().saveFile(out, id, 0, "", error)) << error;
    WrittenMesh again(out);
    ASSERT_NE(again.mesh, nullptr);
    // Both exports start from the same held scene; if the sets of the first stayed beside those of
    // the second, this would be 4.
    EXPECT_EQ(again.mesh->GetElementUVCount(), 2);
    SceneStorage::get().discardScene(id);
}

// A two-corner polygon after the quad: import skipped it, export gives its corners the extra (0, 0).
TEST(ExportWriteBack, SkippedPolygonsGetTheirCornersBack)
{
    TempDir dir;
    fixture::Builder builder;
    // The corners number 4 + 2 + 3 = 9: the quad has 0 to 3, the skipped polygon 4 and 5, the
    // triangle 6 to 8.
    builder.addModel("Panel", 0, builder.addMesh(panelMesh({{0, 1, 2, 3}, {1, 4}, {1, 4, 2}}, 9)));
    const uuids::uuid id = load(dir, builder.build(), "in.fbx");
    const std::string out = dir.file("out.fbx").string();
    std::string error;
    ASSERT_TRUE(FileIO::get().saveFile(out, id, 0, "", error)) << error;
    WrittenMesh written(out);
    ASSERT_NE(written.mesh, nullptr);
    const auto& uv = *written.mesh->GetElementUV(0);
    ASSERT_EQ(uv.GetIndexArray().GetCount(), 9);
    // The (0, 0) entry is expected at the end of the direct array, so the indices of the real UVs
    // need no shift.
    const int extra = uv.GetDirectArray().GetCount() - 1;
    EXPECT_EQ(uv.GetDirectArray().GetAt(extra), fbxsdk::FbxVector2(0, 0));
    EXPECT_EQ(uv.GetIndexArray().GetAt(4), extra);
    EXPECT_EQ(uv.GetIndexArray().GetAt(5), extra);
    // Corner 6 opens the triangle and had UV 6 % 5 = 1 in the source. Getting 1 back shows that
    // the stored corners, where this one is number 4, are lined up again after the gap.
    EXPECT_EQ(uv.GetIndexArray().GetAt(6), 1);
    SceneStorage::get().discardScene(id);
}

// Two nodes share one mesh: equal UVs go out on the shared mesh; when they differ, the second node gets
// a mesh of its own and each instance keeps its UVs in the file.
TEST(ExportWriteBack, InstancesWithDifferentUVsGetTheirOwnMesh)
{
    TempDir dir;
    fixture::Builder builder;
    const auto geometry = builder.addMesh(panelMesh({{0, 1, 2, 3}, {1, 4, 2}}, 7));
    builder.addModel("Left", 0, geometry);
    builder.addModel("Right", 0, geometry);
    const uuids::uuid id = load(dir, builder.build(), "in.fbx");
    ASSERT_EQ(SceneStorage::get().getNumObjects(id), 2u);
    std::string error;
    ASSERT_TRUE(FileIO::get().saveFile(dir.file("same.fbx").string(), id, 0, "", error)) << error;

    // Changes one u of "Right" from 0 to 0.9 and leaves "Left" alone, so the shared mesh can no
    // longer serve both nodes.
    SceneStorage::get().getMeshStorage(id, 1).uvChannels[0].currentUVs[0] = 0.9f;
    const std::string out = dir.file("split.fbx").string();
    ASSERT_TRUE(FileIO::get().saveFile(out, id, 0, "", error)) << error;
    const uuids::uuid back = uuids::uuid_system_generator()();
    ASSERT_TRUE(SceneStorage::get().load(back, out, error)) << error;
    ASSERT_EQ(SceneStorage::get().getNumObjects(back), 2u);
    const auto& left = SceneStorage::get().getMeshStorage(back, 0);
    const auto& right = SceneStorage::get().getMeshStorage(back, 1);
    EXPECT_NE(left.fbxUniqueId, right.fbxUniqueId);
    EXPECT_EQ(left.uvChannels[0].currentUVs[0], 0.0f);
    // A float widened to double and narrowed again keeps its value, so exact comparison holds
    // here.
    EXPECT_EQ(right.uvChannels[0].currentUVs[0], 0.9f);
    SceneStorage::get().discardScene(back);
    SceneStorage::get().discardScene(id);
}

// Tries an id that was never loaded, then a loaded scene without a format, then one with an
// unknown writer. The file check comes last so that it covers all three.
TEST(ExportWriteBack, RefusalsBeforeAnyFileIsTouched)
{
    TempDir dir;
    const std::string out = dir.file("out.obj").string();
    std::string error;
    EXPECT_FALSE(FileIO::get().saveFile(out, uuids::uuid_system_generator()(), 0, "", error));
    EXPECT_EQ(error, "Cannot save to file, scene not found.");

    fixture::Builder builder;
    builder.addModel("Panel", 0, builder.addMesh(panelMesh({{0, 1, 2, 3}}, 4)));
    const uuids::uuid id = load(dir, builder.build(), "in.fbx");
    // Writer id -1 leaves the choice to the Assimp id, and that is empty too, so no format is
    // named.
    EXPECT_FALSE(FileIO::get().saveFile(out, id, -1, "", error));
    EXPECT_EQ(error, "Unspecified export format, cannot write file.");
    EXPECT_FALSE(FileIO::get().saveFile(out, id, 7, "", error)); // no writer of ours has that id
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(out));
    SceneStorage::get().discardScene(id);
}

// The first holder of a name keeps it. A repeat counts up its trailing number, or gets _0, _1 and
// so on if it has none, passing over names already taken: with "a_0" present, the second "a"
// becomes "a_1". Empty names become "Channel n", where n is not the position: in the fourth case
// the third name gets 0. A name of blanks only is trimmed to empty and stays so.
TEST(ExportWriteBack, ExportNames)
{
    struct Case {
        std::vector<std::string> names, expected;
    } cases[] = {
        {{"UVMap", "UVMap", "UVMap"}, {"UVMap", "UVMap_0", "UVMap_1"}},
        {{"", ""}, {"Channel 0", "Channel 1"}},
        {{"map1 ", "map1"}, {"map1", "map2"}},
        {{"UVMap", "UVMap", ""}, {"UVMap", "UVMap_0", "Channel 0"}},
        {{" \t", "x"}, {"", "x"}},
        {{"a_0", "a", "a"}, {"a_0", "a", "a_1"}},
    };
    // Taken by non-const reference because the names are rewritten in place.
    for (Case& c : cases) {
        modelexport::fixUVExportNames(c.names);
        EXPECT_EQ(c.names, c.expected);
    }
}

} // namespace
