// Every row of the export table into places where no file can be written: whichever writer fails (our
// FBX layer, Assimp or the glTF writer in the worker), the reason names the place in plain words, never
// the writer's own message.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include <ExportCompanions.h>
#include <FbxDocumentIO.h>
#include <FbxFixture.h>
#include <FileFormatHandler.h>
#include <FileIO.h>
#include <SceneStorage.h>

#include "../app/LogCapture.h"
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

// Standard error (this process's and the worker's, which inherits it) goes to a file while it lives.
class StandardErrorCapture {
public:
    explicit StandardErrorCapture(std::filesystem::path file) : file(std::move(file))
    {
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        std::FILE* target = std::fopen(this->file.c_str(), "w");
        ::dup2(::fileno(target), STDERR_FILENO);
        std::fclose(target);
    }
    ~StandardErrorCapture() { restore(); }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Ends the capture; what was written meanwhile.
    std::string text()
    {
        restore();
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    void restore()
    {
        if (saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        saved = -1;
    }

    std::filesystem::path file;
    int saved = -1;
};

// Where the place is fine and the writer fails all the same, the reason is ours with the path, not the
// writer's words (Assimp knows no format of this id). Those words go to the log, and nothing is printed.
TEST(ExportPlace, AFailureThePlaceDoesNotExplainNamesTheFile)
{
    TempDir dir;
    const uuids::uuid id = loadPanel(dir);
    const std::string path = dir.file("out.xyz").string();
    std::string error;
    const LogCapture log;
    StandardErrorCapture printed(dir.file("stderr.txt"));
    EXPECT_FALSE(SceneStorage::get().save(id, path, -1, "xyz", error));
    EXPECT_EQ(printed.text(), "");
    EXPECT_EQ(error, "The file could not be written: " + path);
    EXPECT_TRUE(log.contains("The file could not be written: " + path + " (Assimp: Found no exporter"))
        << ::testing::PrintToString(log.lines());
    SceneStorage::get().discardScene(id);
}

} // namespace
