#include <DialogFilePath.h>

#include <gtest/gtest.h>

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
        // What Qt's in-window dialog makes of a typed name: folder path and name parsed as URL text.
        {"typed name", QUrl("/tmp/folder/packed cube.obj"), "/tmp/folder/packed cube.obj"},
        {"typed name with #", QUrl("/tmp/folder/cube #2.obj"), "/tmp/folder/cube #2.obj"},
        {"typed name with ?", QUrl("/tmp/folder/what?.obj"), "/tmp/folder/what?.obj"},
        {"typed name with %", QUrl("/tmp/folder/50%.obj"), "/tmp/folder/50%.obj"},
        {"typed name, the folder encoded", QUrl("/tmp/a%23b/c.obj"), "/tmp/a#b/c.obj"},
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
// chosen format's extension. A full path typed into the in-window dialog's name field (which the dialog
// puts behind its folder) is written as typed.
TEST(DialogFilePath, ExportWritesTheFormatItsNameSaysWhereTheNamePoints)
{
    const ExportFileCase cases[] = {
        {"picked file", QUrl::fromLocalFile("/tmp/cube.obj"), obj, "/tmp/cube.obj", obj},
        {"typed extension of another format", QUrl::fromLocalFile("/tmp/cube.fbx"), obj, "/tmp/cube.fbx", fbxBinary},
        {"OBJ typed with Collada chosen", QUrl("/tmp/folder/cube.obj"), collada, "/tmp/folder/cube.obj", obj},
        {"the chosen one of two formats with that extension", QUrl("/tmp/x.fbx"), fbxAscii, "/tmp/x.fbx", fbxAscii},
        {"binary PLY chosen", QUrl("/tmp/x.ply"), plyBinary, "/tmp/x.ply", plyBinary},
        {"upper-case extension", QUrl::fromLocalFile("/tmp/CUBE.DAE"), obj, "/tmp/CUBE.DAE", collada},
        {"mixed-case extension", QUrl("/tmp/cube.Glb"), stl, "/tmp/cube.Glb", glb},
        {"bare name", QUrl("/tmp/folder/packed"), obj, "/tmp/folder/packed.obj", obj},
        {"bare name as file URL", QUrl::fromLocalFile("/tmp/folder/packed"), glb, "/tmp/folder/packed.glb", glb},
        {"bare name with #", QUrl("/tmp/folder/cube #2"), fbxBinary, "/tmp/folder/cube #2.fbx", fbxBinary},
        {"an extension of no export format", QUrl("/tmp/folder/cube.v2"), obj, "/tmp/folder/cube.v2.obj", obj},
        {"dot in a folder only", QUrl("/tmp/v1.2/packed"), plyBinary, "/tmp/v1.2/packed.ply", plyBinary},
        {"name ending in a dot", QUrl("/tmp/folder/packed."), obj, "/tmp/folder/packed.obj", obj},
        {"no format chosen", QUrl("/tmp/folder/packed"), -1, "/tmp/folder/packed", -1},
        {"no format chosen, extension kept", QUrl::fromLocalFile("/tmp/cube.fbx"), -1, "/tmp/cube.fbx", -1},
        {"full path typed", QUrl("/tmp/folder//home/me/x.obj"), obj, "/home/me/x.obj", obj},
        {"full path typed, bare", QUrl("/tmp/folder//home/me/x"), collada, "/home/me/x.dae", collada},
        {"full path typed, file URL", QUrl::fromLocalFile("/tmp/folder//home/me/x.fbx"), obj, "/home/me/x.fbx", fbxBinary},
        {"full path typed in the root folder", QUrl("///home/me/x.stl"), stl, "/home/me/x.stl", stl},
        {"full path typed with #", QUrl("/tmp/folder//home/me/a #1"), obj, "/home/me/a #1.obj", obj},
        {"folder only", QUrl("/tmp/folder/"), obj, "/tmp/folder/", obj},
        {"relative path", QUrl("cube"), obj, "", obj},
        {"web address", QUrl("https://example.com/cube"), obj, "", obj},
    };
    for (const ExportFileCase& c : cases) {
        const ExportFile file = exportFile(c.url, c.chosenRow);
        EXPECT_EQ(file.path.toStdString(), c.path) << c.what;
        EXPECT_EQ(file.formatRow, c.formatRow) << c.what;
    }
}
