// The import dialog on the real main window (label gl), the window's own dialog as under Xvfb: it opens with
// the keys in a name field that takes a file name or a full path. Return on a file's path loads that model
// and no other of the folder; Return on a folder's path opens that folder in the dialog; a path that names
// nothing keeps the dialog open and says so; typed letters never move through the file list.
#include "WindowDriving.h"
#include "WindowFixtures.h"
#include "WindowRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

namespace {

// The current row of the open dialog's file list; -2 when no list is shown.
int currentRowOfTheList(QQuickView& view)
{
    QQuickItem* list = findItem(view.contentItem(), "objectName", QStringLiteral("fileDialogList"));
    return list ? list->property("currentIndex").toInt() : -2;
}

// The note under the open dialog's name field; empty when it shows none.
QString dialogNote(QQuickView& view)
{
    QQuickItem* note = findItem(view.contentItem(), "objectName", QStringLiteral("fileDialogNote"));
    return note ? note->property("text").toString() : QString();
}

} // namespace

TEST(ImportDialogRoad, ATypedPathLoadsThatModelAndAFolderPathOpensTheFolder)
{
    QTemporaryDir models, other;
    ASSERT_TRUE(models.isValid() && other.isValid());
    const QDir modelsDir(models.path()), otherDir(other.path());
    const QString boxPath = modelsDir.filePath("box.fbx");
    ASSERT_TRUE(QFile::copy("/usr/share/assimp/models/FBX/box.fbx", boxPath));
    ASSERT_TRUE(QFile::copy("/usr/share/assimp/models/glTF2/BoxTextured-glTF-Binary/BoxTextured.glb",
                            modelsDir.filePath("x.glb")));
    writeModelFile(models, "apple.obj", cubeObj);
    // A folder whose name starts as the typed path's last step does.
    ASSERT_TRUE(modelsDir.mkdir("b"));
    const QString duckPath = writeModelFile(other, "duck.obj", cubeObj);
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        CoreReports reports;
        QObject* importDialog = named(view, "fileLoadDialog");
        const auto loaded = [&](const QString& path) {
            EXPECT_TRUE(waitUntil([&] { return !reports.loads.empty(); }, 30000)) << "a load reports";
            if (reports.loads.empty())
                return;
            EXPECT_TRUE(reports.loads.front().success);
            EXPECT_EQ(reports.loads.front().path.toStdString(), path.toStdString()) << "that model loads";
            EXPECT_EQ(reports.loads.size(), 1u);
            reports.loads.clear();
        };

        // The folder's path: the dialog shows that folder, the keys stay in the emptied name field.
        typeKey(view, Qt::Key_O, Qt::ControlModifier);
        typeText(view, models.path());
        typeKey(view, Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { return listedFiles(view) == QStringList({"apple.obj", "b", "box.fbx", "x.glb"}); }))
            << listedFiles(view).join(", ").toStdString();
        EXPECT_TRUE(importDialog->property("opened").toBool()) << "a folder's path opens no model";
        EXPECT_EQ(fileNameField(view)->property("text").toString(), "");
        EXPECT_EQ(view.activeFocusItem(), fileNameField(view));
        EXPECT_EQ(currentRowOfTheList(view), -1) << "no file chosen by itself";
        typeKey(view, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !importDialog->property("opened").toBool(); }));
        EXPECT_TRUE(reports.loads.empty());

        // A full path at once, in the dialog that lists that folder.
        typeKey(view, Qt::Key_O, Qt::ControlModifier);
        typeText(view, boxPath);
        EXPECT_EQ(currentRowOfTheList(view), -1) << "the letters did not move through the list";
        typeKey(view, Qt::Key_Return);
        loaded(boxPath);

        // Another folder's path, then a name in that folder.
        typeKey(view, Qt::Key_O, Qt::ControlModifier);
        typeText(view, other.path() + "/");
        typeKey(view, Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { return listedFiles(view) == QStringList{"duck.obj"}; }))
            << listedFiles(view).join(", ").toStdString();
        EXPECT_EQ(folderBarSteps(view).constLast(), otherDir.dirName());
        typeText(view, "duck.obj");
        typeKey(view, Qt::Key_Return);
        loaded(duckPath);

        // A path that names nothing: the dialog stays and says so.
        typeKey(view, Qt::Key_O, Qt::ControlModifier);
        typeText(view, "nothing.obj");
        typeKey(view, Qt::Key_Return);
        EXPECT_EQ(dialogNote(view), "There is no file " + otherDir.filePath("nothing.obj"));
        EXPECT_TRUE(importDialog->property("opened").toBool());
        // Ctrl+L gives the whole path of what the field names, to be typed over.
        typeKey(view, Qt::Key_L, Qt::ControlModifier);
        EXPECT_EQ(fileNameField(view)->property("text").toString(), otherDir.filePath("nothing.obj"));
        typeText(view, duckPath);
        typeKey(view, Qt::Key_Return);
        loaded(duckPath);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}
