#include <DialogFilePath.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QUrl>

namespace {

struct DialogUrlCase {
    const char* what;
    QUrl url;
    const char* path;
};

} // namespace

// The URLs the import and export dialogs and drops hand over, and the file each names.
TEST(DialogFilePath, NamesTheLocalFileOfEveryUrlTheDialogsGive)
{
    const DialogUrlCase cases[] = {
        {"file URL", QUrl::fromLocalFile("/tmp/cube #1 50%.obj"), "/tmp/cube #1 50%.obj"},
        {"file URL text", QUrl("file:///tmp/a%20b%23c.fbx"), "/tmp/a b#c.fbx"},
        {"URL text of a name like URL text", QUrl("file:///tmp/%2578.obj"), "/tmp/%78.obj"},
        {"no scheme", QUrl("/tmp/folder/cube.obj"), ""},
        {"relative path", QUrl("cube.obj"), ""},
        {"web address", QUrl("https://example.com/cube.obj"), ""},
        {"empty", QUrl(), ""},
    };
    for (const DialogUrlCase& c : cases)
        EXPECT_EQ(localFilePath(c.url).toStdString(), c.path) << c.what;
}

namespace {

// Rows of the application's export format table.
constexpr int fbxBinary = 0, fbxAscii = 1, collada = 2, glb = 4, obj = 5, plyBinary = 7, stl = 8;

struct ExportFileCase {
    const char* what;
    QUrl url;
    int chosenRow;
    const char* path;
    int formatRow;
};

} // namespace

// What an export chosen in a dialog writes, and in which format: a typed extension of an export format
// (in any case) picks that format, so that a file's contents match its name; any other name gets the
// chosen format's extension.
TEST(DialogFilePath, ExportWritesTheFormatItsNameSaysWhereTheNamePoints)
{
    const auto file = [](const char* path) { return QUrl::fromLocalFile(QString::fromUtf8(path)); };
    const ExportFileCase cases[] = {
        {"picked file", file("/tmp/cube.obj"), obj, "/tmp/cube.obj", obj},
        {"typed extension of another format", file("/tmp/cube.fbx"), obj, "/tmp/cube.fbx", fbxBinary},
        {"OBJ typed with Collada chosen", file("/tmp/folder/cube.obj"), collada, "/tmp/folder/cube.obj", obj},
        {"the chosen one of two formats with that extension", file("/tmp/x.fbx"), fbxAscii, "/tmp/x.fbx", fbxAscii},
        {"binary PLY chosen", file("/tmp/x.ply"), plyBinary, "/tmp/x.ply", plyBinary},
        {"upper-case extension", file("/tmp/CUBE.DAE"), obj, "/tmp/CUBE.DAE", collada},
        {"mixed-case extension", file("/tmp/cube.Glb"), stl, "/tmp/cube.Glb", glb},
        {"bare name", file("/tmp/folder/packed"), obj, "/tmp/folder/packed.obj", obj},
        {"bare name with # and ?", file("/tmp/folder/cube #2?"), fbxBinary, "/tmp/folder/cube #2?.fbx", fbxBinary},
        {"a name like URL text", file("/tmp/%78"), collada, "/tmp/%78.dae", collada},
        {"an extension of no export format", file("/tmp/folder/cube.v2"), obj, "/tmp/folder/cube.v2.obj", obj},
        {"dot in a folder only", file("/tmp/v1.2/packed"), plyBinary, "/tmp/v1.2/packed.ply", plyBinary},
        {"name ending in a dot", file("/tmp/folder/packed."), obj, "/tmp/folder/packed.obj", obj},
        {"no format chosen", file("/tmp/folder/packed"), -1, "/tmp/folder/packed", -1},
        {"no format chosen, extension kept", file("/tmp/cube.fbx"), -1, "/tmp/cube.fbx", -1},
        {"folder only", QUrl("file:///tmp/folder/"), obj, "/tmp/folder/", obj},
        {"no file URL", QUrl("/tmp/cube"), obj, "", obj},
        {"web address", QUrl("https://example.com/cube"), obj, "", obj},
    };
    for (const ExportFileCase& c : cases) {
        const ExportFile exported = exportFile(c.url, c.chosenRow);
        EXPECT_EQ(exported.path.toStdString(), c.path) << c.what;
        EXPECT_EQ(exported.formatRow, c.formatRow) << c.what;
    }
}

// A format picked in the export dialog's box changes the extension of the name in the name field and
// nothing else; a name without an export format's extension gets the picked one added.
TEST(DialogFilePath, APickedFormatGivesTheNameItsExtension)
{
    const struct {
        const char* name;
        int row;
        const char* becomes;
    } cases[] = {
        {"duckcopy.obj", fbxBinary, "duckcopy.fbx"},
        {"duckcopy.fbx", fbxAscii, "duckcopy.fbx"},
        {"CUBE.DAE", obj, "CUBE.obj"},
        {"x.glb", stl, "x.stl"},
        {"packed", glb, "packed.glb"},
        {"packed.", glb, "packed.glb"},
        {"cube.v2", collada, "cube.v2.dae"},
        {"%78.obj", plyBinary, "%78.ply"},
        {"a#b?c %20d", obj, "a#b?c %20d.obj"},
        {"/home/me/v1.2/packed", fbxBinary, "/home/me/v1.2/packed.fbx"},
        {"", obj, ""},
        {"kept", -1, "kept"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameWithExportExtension(QString::fromUtf8(c.name), c.row).toStdString(), c.becomes) << c.name;
}

// What a text typed into the window's own file dialog names, seen from the folder it lists: the characters
// as typed, a path from the root as it is, anything else below the folder.
TEST(DialogFilePath, ATypedNameIsAPathAsTyped)
{
    const struct {
        const char* folder;
        const char* typed;
        const char* path;
    } cases[] = {
        {"/tmp/models", "box.fbx", "/tmp/models/box.fbx"},
        {"/tmp/models", "/home/me/box.fbx", "/home/me/box.fbx"},
        {"/tmp/models", "%78.dae", "/tmp/models/%78.dae"},
        {"/tmp/models", "a#b?c %20d", "/tmp/models/a#b?c %20d"},
        {"/tmp/models", "sub/../x.obj", "/tmp/models/x.obj"},
        {"/tmp/models", "../other/", "/tmp/other"},
        {"/tmp/models", "//home//me/x.obj", "/home/me/x.obj"},
        {"/", "x.obj", "/x.obj"},
        {"/tmp/a b#c", "d e.obj", "/tmp/a b#c/d e.obj"},
        {"/tmp/models", "", ""},
        {"/tmp/models", "   ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typedDialogPath(c.folder, QString::fromUtf8(c.typed)).toStdString(), c.path) << c.typed;
    // The home folder as a shell has it; a name that only begins with "~" is a name.
    EXPECT_EQ(typedDialogPath("/tmp", "~"), QDir::homePath());
    EXPECT_EQ(typedDialogPath("/tmp", "~/models/x.obj"), QDir::homePath() + "/models/x.obj");
    EXPECT_EQ(typedDialogPath("/tmp", "~x.obj"), "/tmp/~x.obj");
}
