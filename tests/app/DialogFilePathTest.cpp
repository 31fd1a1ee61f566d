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

struct ExportPathCase {
    const char* what;
    QUrl url;
    const char* extension;
    const char* path;
};

} // namespace

// What an export chosen in a dialog writes: the file named, a full path typed into the in-window dialog's
// name field (which the dialog puts behind its folder) as typed, and the chosen format's extension on a
// bare name.
TEST(DialogFilePath, ExportWritesTheTypedPathWithTheFormatsExtension)
{
    const ExportPathCase cases[] = {
        {"picked file", QUrl::fromLocalFile("/tmp/cube.obj"), "obj", "/tmp/cube.obj"},
        {"other extension kept", QUrl::fromLocalFile("/tmp/cube.fbx"), "obj", "/tmp/cube.fbx"},
        {"bare name", QUrl("/tmp/folder/packed"), "obj", "/tmp/folder/packed.obj"},
        {"bare name as file URL", QUrl::fromLocalFile("/tmp/folder/packed"), "glb", "/tmp/folder/packed.glb"},
        {"bare name with #", QUrl("/tmp/folder/cube #2"), "fbx", "/tmp/folder/cube #2.fbx"},
        {"dot in a folder only", QUrl("/tmp/v1.2/packed"), "ply", "/tmp/v1.2/packed.ply"},
        {"name ending in a dot", QUrl("/tmp/folder/packed."), "obj", "/tmp/folder/packed."},
        {"no extension to add", QUrl("/tmp/folder/packed"), "", "/tmp/folder/packed"},
        {"full path typed", QUrl("/tmp/folder//home/me/x.obj"), "obj", "/home/me/x.obj"},
        {"full path typed, bare", QUrl("/tmp/folder//home/me/x"), "dae", "/home/me/x.dae"},
        {"full path typed, file URL", QUrl::fromLocalFile("/tmp/folder//home/me/x.obj"), "obj", "/home/me/x.obj"},
        {"full path typed in the root folder", QUrl("///home/me/x.stl"), "stl", "/home/me/x.stl"},
        {"full path typed with #", QUrl("/tmp/folder//home/me/a #1"), "obj", "/home/me/a #1.obj"},
        {"folder only", QUrl("/tmp/folder/"), "obj", "/tmp/folder/"},
        {"relative path", QUrl("cube"), "obj", ""},
        {"web address", QUrl("https://example.com/cube"), "obj", ""},
    };
    for (const ExportPathCase& c : cases)
        EXPECT_EQ(exportFilePath(c.url, c.extension).toStdString(), c.path) << c.what;
}
