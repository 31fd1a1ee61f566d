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
