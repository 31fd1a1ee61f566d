// The export dialog on the real main window (label gl), in Qt's in-window dialog as under Xvfb: it opens
// on the loaded file with that file's format in its format box, asks before it replaces a file (the
// source model among them, and the files an export writes beside the model), adds the format's extension
// to a bare name, writes a typed full path where it points, says in plain words why a typed path cannot be
// written and is drawn in the window's dark theme.
#include "WindowDriving.h"
#include "WindowFixtures.h"
#include "WindowRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Clicks the sidebar's "Export" and waits until the export dialog is open.
void openExportFromSidebar(QQuickView& view)
{
    auto* sidebar = qobject_cast<QQuickItem*>(named(view, "sidebar"));
    ASSERT_NE(sidebar, nullptr);
    ASSERT_TRUE(waitUntil([&] { return sidebar->x() == 8.0; })) << "the sidebar slid in";
    QQuickItem* entry = findItem(sidebar, "label", QStringLiteral("Export"));
    ASSERT_NE(entry, nullptr);
    clickItem(view, entry);
    QObject* dialog = named(view, "fileSaveDialog");
    ASSERT_TRUE(waitUntil([&] { return dialog->property("visible").toBool() && waitFrames(view, 1); }))
        << "the export dialog opens";
}

// Clicks the open dialog's accept button, which reads "Export".
void clickExport(QQuickView& view)
{
    QQuickItem* accept = buttonReading(view, "Export");
    ASSERT_NE(accept, nullptr) << "the export dialog's accept button reads Export";
    clickItem(view, accept);
}

// The grey level of a face a few pixels inside its corner.
int greyInside(QQuickView& view, QQuickItem* face)
{
    if (!face || !waitFrames(view, 2))
        return -1;
    const QPoint point = face->mapToScene(QPointF(6, 6)).toPoint();
    return qGray(view.grabWindow().pixel(point));
}

} // namespace

// Export of the loaded file onto itself: the dialog shows the OBJ format it preselects, the export asks
// first; "Cancel" keeps the file as it was, "Replace" writes it. Both the dialog and the question are
// drawn dark in the dark theme. The import dialog's accept button reads "Import".
TEST(ExportDialogRoad, ReplacingTheSourceFileAsksFirst)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString cubePath = writeModelFile(folder, "cube.obj", cubeObj);
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        ASSERT_FALSE(dropAndLoad(view, cubePath).isEmpty());
        const QByteArray source = fileBytes(cubePath);
        CoreReports reports;

        openExportFromSidebar(view);
        QObject* exportDialog = named(view, "fileSaveDialog");
        EXPECT_EQ(exportDialog->property("selectedFile").toUrl().toLocalFile(), cubePath);
        EXPECT_EQ(buttonReading(view, "Open"), nullptr);
        QQuickItem* formatBox = findItem(view.contentItem(), [](QQuickItem* item) { return item->inherits("QQuickComboBox"); });
        ASSERT_NE(formatBox, nullptr) << "the dialog has a format box";
        EXPECT_EQ(formatBox->property("displayText").toString(), "Wavefront OBJ format (*.obj)");
        // The window starts in the dark theme; the dialog's face is dark too.
        QObject* popup = openInWindowFileDialog(view);
        ASSERT_NE(popup, nullptr) << "Qt draws the dialog in the window";
        EXPECT_LT(greyInside(view, popup->property("background").value<QQuickItem*>()), 96) << "a dark dialog";

        clickExport(view);
        QObject* question = named(view, "replaceFileDialog");
        ASSERT_TRUE(waitUntil([&] { return question->property("opened").toBool(); })) << "the export asks first";
        EXPECT_EQ(question->property("existingFiles").toStringList(), QStringList{cubePath});
        EXPECT_LT(greyInside(view, question->property("background").value<QQuickItem*>()), 96) << "a dark question";
        ASSERT_NE(buttonReading(view, "Replace"), nullptr);
        clickItem(view, buttonReading(view, "Cancel"));
        ASSERT_TRUE(waitUntil([&] { return !question->property("visible").toBool(); }));
        EXPECT_TRUE(waitFrames(view, 2));
        EXPECT_TRUE(reports.notifications.empty()) << "nothing was exported";
        EXPECT_EQ(fileBytes(cubePath), source) << "the source model is as it was";
        EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath("cube.mtl")));

        openExportFromSidebar(view);
        clickExport(view);
        ASSERT_TRUE(waitUntil([&] { return question->property("opened").toBool(); })) << "it asks again";
        clickItem(view, buttonReading(view, "Replace"));
        ASSERT_TRUE(waitUntil([&] { return !reports.notifications.empty(); }, 30000)) << "the export reports";
        EXPECT_EQ(reports.notifications.front().first, 1) << reports.notifications.front().second.toStdString();
        EXPECT_EQ(reports.notifications.front().second, "Scene exported to: " + cubePath);
        EXPECT_NE(fileBytes(cubePath), source) << "the confirmed export wrote the file";
        ASSERT_TRUE(waitUntil([&] { return !question->property("visible").toBool(); }));

        // The import dialog accepts with "Import".
        QQuickItem* sidebar = qobject_cast<QQuickItem*>(named(view, "sidebar"));
        clickItem(view, findItem(sidebar, "label", QStringLiteral("Import")));
        QObject* importDialog = named(view, "fileLoadDialog");
        ASSERT_TRUE(waitUntil([&] { return importDialog->property("visible").toBool() && waitFrames(view, 1); }));
        EXPECT_NE(buttonReading(view, "Import"), nullptr);
        EXPECT_EQ(buttonReading(view, "Open"), nullptr);
        clickItem(view, buttonReading(view, "Cancel"));
        EXPECT_TRUE(waitUntil([&] { return !importDialog->property("visible").toBool(); }));
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}

// Quick export passes over a free name whose material library exists. Names typed into the export
// dialog: a bare name gets the format's extension and is written without a question; a full path is
// written where it points; a name whose material library exists beside it asks about that library.
TEST(ExportDialogRoad, TypedNamesAndPathsAreWrittenWhereTheyPoint)
{
    QTemporaryDir folder, elsewhere;
    ASSERT_TRUE(folder.isValid() && elsewhere.isValid());
    const QString cubePath = writeModelFile(folder, "cube.obj", cubeObj);
    const QString library = writeModelFile(folder, "lonely.mtl", "newmtl keep\n");
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        ASSERT_FALSE(dropAndLoad(view, cubePath).isEmpty());
        CoreReports reports;
        QObject* question = named(view, "replaceFileDialog");
        const QString quickLibrary = writeModelFile(folder, "cube_1.mtl", "newmtl keep\n");
        typeKey(view, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(waitUntil([&] { return !reports.notifications.empty(); }, 30000)) << "Ctrl+Shift+S exports";
        EXPECT_EQ(reports.notifications.front().second, "Scene exported to: " + QDir(folder.path()).filePath("cube_2.obj"));
        EXPECT_EQ(fileBytes(quickLibrary), "newmtl keep\n");
        reports.notifications.clear();

        const auto exported = [&](const QString& path) {
            EXPECT_TRUE(waitUntil([&] { return !reports.notifications.empty(); }, 30000)) << "the export reports";
            if (reports.notifications.empty())
                return;
            EXPECT_EQ(reports.notifications.front().second, "Scene exported to: " + path);
            EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
            EXPECT_FALSE(question->property("visible").toBool()) << "a new file needs no question";
            reports.notifications.clear();
        };

        openExportFromSidebar(view);
        typeFileName(view, "packed");
        clickExport(view);
        exported(QDir(folder.path()).filePath("packed.obj"));

        const QString typedPath = QDir(elsewhere.path()).filePath("far away.obj");
        openExportFromSidebar(view);
        typeFileName(view, typedPath);
        clickExport(view);
        exported(typedPath);

        // Only the library exists of what an export to lonely.obj writes: the question names it.
        openExportFromSidebar(view);
        typeFileName(view, "lonely");
        clickExport(view);
        ASSERT_TRUE(waitUntil([&] { return question->property("opened").toBool(); })) << "the export asks first";
        EXPECT_EQ(question->property("existingFiles").toStringList(), QStringList{library});
        clickItem(view, buttonReading(view, "Cancel"));
        ASSERT_TRUE(waitUntil([&] { return !question->property("visible").toBool(); }));
        EXPECT_EQ(fileBytes(library), "newmtl keep\n");
        EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath("lonely.obj")));
        EXPECT_TRUE(reports.notifications.empty());
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}

// A full path typed into the export dialog, into a folder that does not exist: the message panel says
// so, naming the folder.
TEST(ExportDialogRoad, ExportIntoAMissingFolderSaysTheFolderDoesNotExist)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString cubePath = writeModelFile(folder, "cube.obj", cubeObj);
    const QString missing = QDir(folder.path()).filePath("not made yet");
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        ASSERT_FALSE(dropAndLoad(view, cubePath).isEmpty());
        CoreReports reports;
        openExportFromSidebar(view);
        typeFileName(view, QDir(missing).filePath("cube.obj"));
        clickExport(view);
        ASSERT_TRUE(waitUntil([&] { return !reports.notifications.empty(); }, 30000)) << "the export reports";
        const QString expected = "Cannot write file. The folder does not exist: " + missing;
        EXPECT_EQ(reports.notifications.front().first, 0);
        EXPECT_EQ(reports.notifications.front().second.toStdString(), expected.toStdString());
        EXPECT_TRUE(waitUntil([&] { return hasMessage(view, 0, expected); })) << "the message panel shows it";
        EXPECT_FALSE(QFileInfo::exists(missing));
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}
