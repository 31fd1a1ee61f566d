// Every row of the export table into places where no file can be written: whichever writer fails (our
// FBX layer, Assimp or the glTF writer in the worker), the reason names the place in plain words, never
// the writer's own message.

#include <gtest/gtest.h>

#include <filesystem>

#include <ExportCompanions.h>
#include <FbxDocumentIO.h>
#include <FbxFixture.h>
#include <FileFormatHandler.h>
#include <FileIO.h>
#include <SceneStorage.h>

#include "ModelFixtures.h"

namespace {

using namespace modelfixture;

uuids::uuid loadPanel(const TempDir& dir)
{
    fixture::MeshRecipe mesh;
    mesh.points = {0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0};
    mesh.polygons = {{0, 1, 2, 3}};
    mesh.uvs.push_back({"map1", "ByPolygonVertex", "IndexToDirect", {0, 0, 1, 0, 1, 1, 0, 1}, {0, 1, 2, 3}});
    fixture::Builder builder;
    builder.addModel("Panel", 0, builder.addMesh(mesh));
    const std::string path = dir.file("panel.fbx").string();
    std::string error;
    EXPECT_TRUE(fbx::writeFileBytes(path, fbx::writeDocument(builder.build(), fbx::FileFormat::Binary), error)) << error;
    FileIO::get();
    const uuids::uuid id = uuids::uuid_system_generator()();
    EXPECT_TRUE(SceneStorage::get().load(id, path, error)) << error;
    return id;
}

TEST(ExportPlace, EveryFormatSaysWhyThePlaceCannotBeWritten)
{
    TempDir dir;
    const uuids::uuid id = loadPanel(dir);
    writeText(dir.file("plain.txt"), "text");
    const FileFormatHandler& formats = FileFormatHandler::get();
    for (unsigned row = 0; row < formats.getExportFormats().size(); ++row) {
        int writerId = -1;
        std::string assimpId;
        formats.getIdentifierForFormatIndex(row, writerId, assimpId);
        const std::string extension = formats.getExtensionForExportFormatIndex(row);
        const std::string name = "out." + extension;
        const std::string folderInItsPlace = dir.file("taken" + std::to_string(row) + "." + extension).string();
        std::filesystem::create_directory(folderInItsPlace);
        struct Case {
            std::string path;
            std::string reason;
        };
        std::vector<Case> cases{
            {dir.file("missing/" + name).string(), "The folder does not exist: " + dir.file("missing").string()},
            {dir.file("plain.txt/" + name).string(), "This is a file, not a folder: " + dir.file("plain.txt").string()},
            {folderInItsPlace, "The file cannot be replaced (a folder has that name): " + folderInItsPlace},
        };
        // A file that the export writes beside the model, with a folder in its place.
        const std::string beside = dir.file("beside" + std::to_string(row) + "." + extension).string();
        for (const std::string& companion : exportCompanionFiles(beside, assimpId)) {
            std::filesystem::create_directory(companion);
            cases.push_back({beside, "The file cannot be replaced (a folder has that name): " + companion});
        }
        for (const Case& c : cases) {
            std::string error;
            EXPECT_FALSE(SceneStorage::get().save(id, c.path, writerId, assimpId, error)) << c.path;
            EXPECT_EQ(error, c.reason) << "row " << row;
        }
    }
    SceneStorage::get().discardScene(id);
}

// Where the place is fine and the writer fails all the same, the reason is ours with the path, not the
// writer's words (Assimp knows no format of this id).
TEST(ExportPlace, AFailureThePlaceDoesNotExplainNamesTheFile)
{
    TempDir dir;
    const uuids::uuid id = loadPanel(dir);
    const std::string path = dir.file("out.xyz").string();
    std::string error;
    EXPECT_FALSE(SceneStorage::get().save(id, path, -1, "xyz", error));
    EXPECT_EQ(error, "The file could not be written: " + path);
    SceneStorage::get().discardScene(id);
}

} // namespace
