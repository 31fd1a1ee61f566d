// The export dialog on the real main window (label gl), in Qt's in-window dialog as under Xvfb: it opens
// on the loaded file with that file's format in its format box and the keys in its name field, asks
// before it replaces a file (the source model among them, and the files an export writes beside the
// model), adds the format's extension to a bare name, writes the format a typed extension names, writes a
// typed full path where it points, says in plain words why a typed path cannot be written, lists model
// files whatever the case of their extension and is drawn in the window's dark theme.
#include "WindowDriving.h"
#include "WindowFixtures.h"
#include "WindowRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <map>

namespace {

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
    ASSERT_TRUE(waitUntil([&] { return dialog->property("opened").toBool() && waitFrames(view, 1); }))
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
        ASSERT_NE(fileDialogFormatBox(view), nullptr) << "the dialog has a format box";
        EXPECT_EQ(shownFormat(view), "Wavefront OBJ format (*.obj)");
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
        ASSERT_TRUE(waitUntil([&] { return importDialog->property("opened").toBool() && waitFrames(view, 1); }));
        EXPECT_NE(buttonReading(view, "Import"), nullptr);
        EXPECT_EQ(buttonReading(view, "Open"), nullptr);
        clickItem(view, buttonReading(view, "Cancel"));
        EXPECT_TRUE(waitUntil([&] { return !importDialog->property("opened").toBool(); }));
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}

// Quick export passes over a free name whose material library exists. Names typed into the export
// dialog: a bare name gets the format's extension and is written without a question (Return); a full path
// is written where it points (the Export button); a name whose material library exists beside it asks
// about that library.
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
        typeKey(view, Qt::Key_Return);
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

namespace {

// Debian's sample of a Collada model whose extension is in capitals.
const QString upperCaseColladaSample = "/usr/share/assimp/models/Collada/cube_with_2UVs.DAE";

} // namespace

// Return in the export dialog, typed straight after Ctrl+S, writes exactly what the name field shows: the
// keys are in the field, not in the file list beside it (where letters moved the list's entry unseen and
// Return wrote onto another model of the folder). The dialog lists a model whose extension is in
// capitals, and Return on it asks before replacing that one.
TEST(ExportDialogRoad, ReturnWritesWhatTheNameFieldShowsAndNoOtherModel)
{
    QTemporaryDir folder, elsewhere;
    ASSERT_TRUE(folder.isValid() && elsewhere.isValid());
    const QString cubePath = writeModelFile(folder, "cube.obj", cubeObj);
    // Models whose first letters are among the typed ones.
    for (const char* name : {"apple.obj", "human.obj", "milktruck.obj", "newton.obj"})
        writeModelFile(folder, name, cubeObj);
    const QString daePath = QDir(folder.path()).filePath("cube_with_2UVs.DAE");
    ASSERT_TRUE(QFile::copy(upperCaseColladaSample, daePath));
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        ASSERT_FALSE(dropAndLoad(view, cubePath).isEmpty());
        CoreReports reports;
        QObject* exportDialog = named(view, "fileSaveDialog");
        QObject* question = named(view, "replaceFileDialog");
        const std::map<QString, QByteArray> before = folderFiles(folder.path());

        // The base name is selected: typing replaces it and keeps the extension.
        ASSERT_TRUE(hotkeyOpens(view, exportDialog, Qt::Key_S, Qt::ControlModifier));
        typeText(view, "newname");
        ASSERT_NE(fileNameField(view), nullptr);
        EXPECT_EQ(fileNameField(view)->property("text").toString(), "newname.obj");
        typeKey(view, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !reports.notifications.empty(); }, 30000)) << "Return exports";
        EXPECT_EQ(reports.notifications.front().second, "Scene exported to: " + QDir(folder.path()).filePath("newname.obj"));
        EXPECT_FALSE(question->property("visible").toBool()) << "a new file needs no question";
        std::map<QString, QByteArray> after = folderFiles(folder.path());
        EXPECT_EQ(after.erase("newname.obj") + after.erase("newname.mtl"), 2u) << "the model and its library";
        EXPECT_EQ(after, before) << "no other file of the folder changed";
        reports.notifications.clear();

        // Ctrl+A selects the whole name; a typed full path is written where it points.
        const QString typedPath = QDir(elsewhere.path()).filePath("far away.obj");
        ASSERT_TRUE(hotkeyOpens(view, exportDialog, Qt::Key_S, Qt::ControlModifier));
        typeFileName(view, typedPath);
        typeKey(view, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !reports.notifications.empty(); }, 30000)) << "Return exports";
        EXPECT_EQ(reports.notifications.front().second, "Scene exported to: " + typedPath);
        EXPECT_TRUE(QFileInfo::exists(typedPath));
        after = folderFiles(folder.path());
        after.erase("newname.obj");
        after.erase("newname.mtl");
        EXPECT_EQ(after, before) << "nothing changed in the dialog's folder";
        reports.notifications.clear();

        // The sample in capitals is listed by the import dialog, and under the Collada filter of the export
        // dialog, where Return asks about it alone.
        QObject* importDialog = named(view, "fileLoadDialog");
        ASSERT_TRUE(hotkeyOpens(view, importDialog, Qt::Key_O, Qt::ControlModifier));
        ASSERT_TRUE(typePathIntoFileDialog(view, folder.path())) << "the folder is shown";
        EXPECT_TRUE(waitUntil([&] { return listedFiles(view).contains("cube_with_2UVs.DAE"); }))
            << listedFiles(view).join(", ").toStdString();
        ASSERT_TRUE(typePathIntoFileDialog(view, daePath));
        ASSERT_TRUE(waitUntil([&] { return reports.switches.size() == 1; }, 30000)) << "the sample loads";
        ASSERT_TRUE(hotkeyOpens(view, exportDialog, Qt::Key_S, Qt::ControlModifier));
        EXPECT_EQ(shownFormat(view), "COLLADA 3D Asset Exchange Schema (*.dae)");
        EXPECT_TRUE(waitUntil([&] { return listedFiles(view) == QStringList{"cube_with_2UVs.DAE"}; }))
            << listedFiles(view).join(", ").toStdString();
        typeKey(view, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return question->property("opened").toBool(); })) << "the export asks first";
        EXPECT_EQ(question->property("existingFiles").toStringList(), QStringList{daePath});
        typeKey(view, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !question->property("visible").toBool(); }));
        EXPECT_TRUE(reports.notifications.empty()) << "nothing was exported";
        EXPECT_EQ(fileBytes(daePath), fileBytes(upperCaseColladaSample));
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}

// A typed extension of an export format writes that format, whatever the format box showed, and the box
// follows the typed name: "cube.obj" with Collada chosen is an OBJ file, "x.fbx" an FBX file. A format
// picked in the box is written under a bare name.
TEST(ExportDialogRoad, TypedExtensionPicksTheFormatWritten)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString daePath = QDir(folder.path()).filePath("cube_with_2UVs.DAE");
    ASSERT_TRUE(QFile::copy(upperCaseColladaSample, daePath));
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        ASSERT_FALSE(dropAndLoad(view, daePath).isEmpty());
        CoreReports reports;
        QObject* exportDialog = named(view, "fileSaveDialog");
        const struct {
            QString name;
            QString format;
            QByteArray startsWith; // of the written file
        } typed[] = {
            {"cube.obj", "Wavefront OBJ format (*.obj)", "#"},
            {"x.fbx", "Autodesk FBX (binary) (*.fbx)", "Kaydara FBX Binary"},
            {"y.Glb", "GL Transmission Format v2 (binary) (*.glb)", "glTF"},
        };
        for (const auto& t : typed) {
            ASSERT_TRUE(hotkeyOpens(view, exportDialog, Qt::Key_S, Qt::ControlModifier));
            EXPECT_EQ(shownFormat(view), "COLLADA 3D Asset Exchange Schema (*.dae)") << "the source's format";
            typeFileName(view, t.name);
            EXPECT_EQ(shownFormat(view), t.format) << "the box follows " << t.name.toStdString();
            typeKey(view, Qt::Key_Return);
            const QString path = QDir(folder.path()).filePath(t.name);
            // Formats that hold one UV set say which one was written before the export's report.
            const auto success = [&] {
                return std::find_if(reports.notifications.begin(), reports.notifications.end(),
                                    [](const auto& n) { return n.first == 1; });
            };
            ASSERT_TRUE(waitUntil([&] { return success() != reports.notifications.end(); }, 30000)) << "Return exports";
            EXPECT_EQ(success()->second.toStdString(), ("Scene exported to: " + path).toStdString());
            EXPECT_TRUE(fileBytes(path).startsWith(t.startsWith)) << t.name.toStdString() << " holds "
                                                                 << fileBytes(path).left(40).toStdString();
            reports.notifications.clear();
        }

        // A format picked in the box gives a bare name its extension and is the format written.
        ASSERT_TRUE(hotkeyOpens(view, exportDialog, Qt::Key_S, Qt::ControlModifier));
        const QString glb = "GL Transmission Format v2 (binary) (*.glb)";
        ASSERT_TRUE(pickFormatWithPointer(view, glb)) << "the box lists the formats as they read";
        EXPECT_EQ(shownFormat(view), glb);
        typeFileName(view, "picked");
        typeKey(view, Qt::Key_Return);
        const QString picked = QDir(folder.path()).filePath("picked.glb");
        ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(picked); }, 30000)) << "the bare name gets .glb";
        EXPECT_TRUE(fileBytes(picked).startsWith("glTF"));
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
        ASSERT_TRUE(hotkeyOpens(view, named(view, "fileSaveDialog"), Qt::Key_S, Qt::ControlModifier));
        typeFileName(view, QDir(missing).filePath("cube.obj"));
        typeKey(view, Qt::Key_Return);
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

namespace {

// A folder of models for the format box: the loaded model and others of the export formats, some named
// like URL text or with capitals, whose names the dialog must never put into its name field by itself.
struct FormatFolder {
    QTemporaryDir folder;
    QString modelPath;
    FormatFolder()
    {
        modelPath = writeModelFile(folder, "duckcopy.obj", cubeObj);
        for (const char* name : {"a#b?c  d.DAE", "x.glb", "spider_fbx.obj", "apple.FBX", "Truck.Ply", "z.stl"})
            writeModelFile(folder, name, "not read");
    }
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
};

} // namespace

// A format picked in the box changes the format and the extension of the name in the field, and nothing
// else: by the pointer (a click on the box, a click on the entry) the keys stay in the name field, so a
// name typed next replaces the base name; by keys (Tab, Up) the keys stay on the box while Up moves on.
// Export and Return write what the field shows in the format the box shows, and no other file changes.
TEST(ExportDialogRoad, APickedFormatChangesOnlyTheNamesExtensionAndIsWhatIsWritten)
{
    FormatFolder models;
    ASSERT_TRUE(models.folder.isValid());
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        ASSERT_FALSE(dropAndLoad(view, models.modelPath).isEmpty());
        CoreReports reports;
        QObject* exportDialog = named(view, "fileSaveDialog");
        QObject* question = named(view, "replaceFileDialog");
        const auto nameShown = [&] { return fileNameField(view)->property("text").toString(); };
        const auto exported = [&](const QString& name, const QByteArray& startsWith) {
            EXPECT_TRUE(waitUntil([&] { return !reports.notifications.empty(); }, 30000)) << "the export reports";
            EXPECT_FALSE(question->property("visible").toBool()) << "a new file needs no question";
            if (!reports.notifications.empty())
                EXPECT_EQ(reports.notifications.back().second.toStdString(), ("Scene exported to: " + models.path(name)).toStdString());
            EXPECT_TRUE(fileBytes(models.path(name)).startsWith(startsWith)) << name.toStdString();
            reports.notifications.clear();
        };
        std::map<QString, QByteArray> before = folderFiles(models.folder.path());

        // By the pointer: the FBX binary format, then the Export button.
        ASSERT_TRUE(hotkeyOpens(view, exportDialog, Qt::Key_S, Qt::ControlModifier));
        EXPECT_EQ(nameShown(), "duckcopy.obj");
        ASSERT_TRUE(pickFormatWithPointer(view, "Autodesk FBX (binary) (*.fbx)"));
        EXPECT_EQ(nameShown(), "duckcopy.fbx");
        EXPECT_EQ(shownFormat(view), "Autodesk FBX (binary) (*.fbx)");
        EXPECT_EQ(view.activeFocusItem(), fileNameField(view)) << "a click on the box leaves the keys in the name field";
        EXPECT_TRUE(waitUntil([&] { return listedFiles(view) == QStringList{"apple.FBX"}; }))
            << listedFiles(view).join(", ").toStdString();
        EXPECT_EQ(nameShown(), "duckcopy.fbx") << "the listed folder named nothing";
        clickItem(view, buttonReading(view, "Export"));
        exported("duckcopy.fbx", "Kaydara FBX Binary");

        // By the pointer: the binary glTF format, then a new name typed over the selected base name, Return.
        ASSERT_TRUE(hotkeyOpens(view, exportDialog, Qt::Key_S, Qt::ControlModifier));
        ASSERT_TRUE(pickFormatWithPointer(view, "GL Transmission Format v2 (binary) (*.glb)"));
        typeText(view, "newname");
        EXPECT_EQ(nameShown(), "newname.glb") << "every typed letter reached the name field";
        EXPECT_EQ(shownFormat(view), "GL Transmission Format v2 (binary) (*.glb)") << "the box kept the pick";
        typeKey(view, Qt::Key_Return);
        exported("newname.glb", "glTF");

        // By keys: Tab to the box; each Up moves one format on, the keys stay on the box and the name takes
        // the format's extension.
        ASSERT_TRUE(hotkeyOpens(view, exportDialog, Qt::Key_S, Qt::ControlModifier));
        typeKey(view, Qt::Key_A, Qt::ControlModifier);
        typeText(view, "bykeys");
        typeKey(view, Qt::Key_Tab);
        EXPECT_EQ(view.activeFocusItem(), fileDialogFormatBox(view)) << "Tab goes to the format box";
        const std::pair<const char*, const char*> steps[] = {
            {"GL Transmission Format v2 (binary) (*.glb)", "bykeys.glb"},
            {"GL Transmission Format v2 (*.gltf)", "bykeys.gltf"},
            {"COLLADA 3D Asset Exchange Schema (*.dae)", "bykeys.dae"},
            {"Autodesk FBX (ascii) (*.fbx)", "bykeys.fbx"},
        };
        for (const auto& [format, name] : steps) {
            typeKey(view, Qt::Key_Up);
            EXPECT_EQ(shownFormat(view), format);
            EXPECT_EQ(nameShown(), name);
            EXPECT_EQ(view.activeFocusItem(), fileDialogFormatBox(view)) << "the keys stay on the box at " << format;
        }
        EXPECT_TRUE(waitUntil([&] { return listedFiles(view) == QStringList({"apple.FBX", "duckcopy.fbx"}); }))
            << listedFiles(view).join(", ").toStdString();
        EXPECT_EQ(nameShown(), "bykeys.fbx") << "the listed folder named nothing";
        typeKey(view, Qt::Key_Return);
        exported("bykeys.fbx", "; FBX 7");

        std::map<QString, QByteArray> after = folderFiles(models.folder.path());
        for (const char* name : {"duckcopy.fbx", "newname.glb", "bykeys.fbx"})
            EXPECT_EQ(after.erase(name), 1u) << name;
        EXPECT_EQ(after, before) << "no other file of the folder changed";
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}

// Every format of the export dialog lists the files of its extension in any case, those whose format name
// holds parentheses of its own too; the import dialog's model files and all files alike.
TEST(ExportDialogRoad, EveryFormatListsItsFilesInAnyCase)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString cubePath = writeModelFile(folder, "cube.obj", cubeObj);
    for (const char* name : {"a.fbx", "B.FBX", "c.dae", "D.Dae", "e.gltf", "f.glb", "G.GLB", "h.OBJ", "i.ply",
                             "J.PLY", "k.stl", "L.Stl", "notes.txt"})
        writeModelFile(folder, name, "not read");
    QDir(folder.path()).mkdir("sub folder");
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        ASSERT_FALSE(dropAndLoad(view, cubePath).isEmpty());
        const QString sub = "sub folder";
        const QStringList fbx{"a.fbx", "B.FBX", sub}, ply{"i.ply", "J.PLY", sub}, stl{"k.stl", "L.Stl", sub};
        // The rows from the first, as Up and Down reach them.
        const std::pair<QString, QStringList> rows[] = {
            {"Autodesk FBX (binary) (*.fbx)", fbx},
            {"Autodesk FBX (ascii) (*.fbx)", fbx},
            {"COLLADA 3D Asset Exchange Schema (*.dae)", {"c.dae", "D.Dae", sub}},
            {"GL Transmission Format v2 (*.gltf)", {"e.gltf", sub}},
            {"GL Transmission Format v2 (binary) (*.glb)", {"f.glb", "G.GLB", sub}},
            {"Wavefront OBJ format (*.obj)", {"cube.obj", "h.OBJ", sub}},
            {"Stanford Polygon Library (*.ply)", ply},
            {"Stanford Polygon Library (binary) (*.ply)", ply},
            {"Stereolithography (*.stl)", stl},
            {"Stereolithography (binary) (*.stl)", stl},
        };
        ASSERT_TRUE(hotkeyOpens(view, named(view, "fileSaveDialog"), Qt::Key_S, Qt::ControlModifier));
        typeKey(view, Qt::Key_Tab);
        for (int up = 0; up < 5; ++up)
            typeKey(view, Qt::Key_Up);
        for (std::size_t row = 0; row < std::size(rows); ++row) {
            if (row > 0)
                typeKey(view, Qt::Key_Down);
            QStringList expected = rows[row].second;
            expected.sort();
            EXPECT_EQ(shownFormat(view), rows[row].first);
            EXPECT_TRUE(waitUntil([&] { return listedFiles(view) == expected; }))
                << rows[row].first.toStdString() << " lists " << listedFiles(view).join(", ").toStdString();
        }
        typeKey(view, Qt::Key_Escape);

        QObject* importDialog = named(view, "fileLoadDialog");
        ASSERT_TRUE(hotkeyOpens(view, importDialog, Qt::Key_O, Qt::ControlModifier));
        ASSERT_TRUE(typePathIntoFileDialog(view, folder.path() + "/"));
        QStringList models{"a.fbx", "B.FBX", "c.dae", "D.Dae", "e.gltf", "f.glb", "G.GLB", "h.OBJ", "cube.obj",
                           "i.ply", "J.PLY", "k.stl", "L.Stl", sub};
        models.sort();
        EXPECT_TRUE(waitUntil([&] { return listedFiles(view) == models; })) << listedFiles(view).join(", ").toStdString();
        typeKey(view, Qt::Key_Tab);
        typeKey(view, Qt::Key_Down);
        EXPECT_EQ(shownFormat(view), "All files (*)");
        EXPECT_TRUE(waitUntil([&] { return listedFiles(view).size() == models.size() + 1 && listedFiles(view).contains("notes.txt"); }))
            << listedFiles(view).join(", ").toStdString();
        typeKey(view, Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !importDialog->property("opened").toBool(); }));
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}

// A typed name is a file name, written as typed: "%78.dae" is no "x.dae", "a#b?c %20d" holds no query or
// fragment, and the question and the messages name them as typed.
TEST(ExportDialogRoad, TypedNamesAreFileNamesNotUrlText)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString cubePath = writeModelFile(folder, "cube.obj", cubeObj);
    const QString xDae = writeModelFile(folder, "x.dae", "keep");
    const QString xObj = writeModelFile(folder, "x.obj", "keep");
    const QDir dir(folder.path());
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        ASSERT_FALSE(dropAndLoad(view, cubePath).isEmpty());
        CoreReports reports;
        QObject* exportDialog = named(view, "fileSaveDialog");
        QObject* question = named(view, "replaceFileDialog");
        for (const QString& typed : {QString("%78.dae"), QString("a#b?c %20d"), QString("50% #1?.obj")}) {
            const QString written = typed.contains('.') ? typed : typed + ".obj";
            ASSERT_TRUE(hotkeyOpens(view, exportDialog, Qt::Key_S, Qt::ControlModifier));
            typeFileName(view, typed);
            typeKey(view, Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return !reports.notifications.empty(); }, 30000)) << typed.toStdString();
            EXPECT_FALSE(question->property("visible").toBool()) << "no file of that name existed";
            EXPECT_EQ(reports.notifications.back().second.toStdString(),
                      ("Scene exported to: " + dir.filePath(written)).toStdString());
            EXPECT_TRUE(QFileInfo::exists(dir.filePath(written))) << written.toStdString();
            reports.notifications.clear();
        }
        EXPECT_EQ(fileBytes(xDae), "keep");
        EXPECT_EQ(fileBytes(xObj), "keep");

        // Typed again, the question names that file as typed.
        ASSERT_TRUE(hotkeyOpens(view, exportDialog, Qt::Key_S, Qt::ControlModifier));
        typeFileName(view, "%78.dae");
        typeKey(view, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return question->property("opened").toBool(); })) << "the export asks";
        EXPECT_EQ(question->property("existingFiles").toStringList(), QStringList{dir.filePath("%78.dae")});
        typeKey(view, Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !question->property("visible").toBool(); }));
        EXPECT_EQ(fileBytes(xDae), "keep");
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}

// The folder bar spells each folder as on disk, a step back opens it, and the format box's list shows every
// format name whole; where the box is too narrow for a name it cuts it and the pointer over it shows it
// whole.
TEST(ExportDialogRoad, FolderNamesAndFormatNamesReadAsSpelledAndWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    ASSERT_TRUE(dir.mkpath("AuDit5/Models"));
    const QString cubePath = dir.filePath("AuDit5/Models/cube.obj");
    {
        QFile file(cubePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(cubeObj) > 0);
    }
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        ASSERT_FALSE(dropAndLoad(view, cubePath).isEmpty());
        ASSERT_TRUE(hotkeyOpens(view, named(view, "fileSaveDialog"), Qt::Key_S, Qt::ControlModifier));
        QStringList expected{"/"};
        expected += QDir::cleanPath(dir.filePath("AuDit5/Models")).split('/', Qt::SkipEmptyParts);
        EXPECT_EQ(folderBarSteps(view), expected);
        QQuickItem* bar = findItem(view.contentItem(), "objectName", QStringLiteral("fileDialogFolderBar"));
        QQuickItem* step = findItem(bar, [](QQuickItem* item) {
            return item->objectName() == "fileDialogFolderStep" && item->property("text").toString() == "AuDit5";
        });
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->property("font").value<QFont>().capitalization(), QFont::MixedCase) << "not in capitals";
        clickItem(view, step);
        EXPECT_TRUE(waitUntil([&] { return listedFiles(view) == QStringList{"Models"}; }))
            << listedFiles(view).join(", ").toStdString();
        EXPECT_EQ(fileNameField(view)->property("text").toString(), "cube.obj") << "a folder step names nothing";

        // The list, opened with Alt+Down, shows every name whole.
        typeKey(view, Qt::Key_Tab);
        typeKey(view, Qt::Key_Down, Qt::AltModifier);
        QQuickItem* list = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (list = openFormatList(view)) && waitFrames(view, 2); }));
        int entries = 0;
        QList<QQuickItem*> pending{list};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            pending += item->childItems();
            if (item->objectName() != "fileDialogFormatEntry")
                continue;
            ++entries;
            auto* label = item->property("contentItem").value<QQuickItem*>();
            ASSERT_NE(label, nullptr);
            EXPECT_FALSE(label->property("truncated").toBool()) << item->property("text").toString().toStdString();
            EXPECT_LE(label->implicitWidth(), label->width() + 0.5) << item->property("text").toString().toStdString();
            EXPECT_TRUE(areaOf(view.contentItem()).contains(areaOf(item))) << "inside the window";
        }
        EXPECT_EQ(entries, 10);
        typeKey(view, Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !openFormatList(view); })) << "Escape closes the list first";
        EXPECT_TRUE(named(view, "fileSaveDialog")->property("opened").toBool()) << "and leaves the dialog open";

        // In a narrow window the box cuts the long name; the pointer over it shows the whole name.
        view.resize(520, view.height());
        ASSERT_TRUE(waitFrames(view, 2));
        QQuickItem* box = fileDialogFormatBox(view);
        for (int up = 0; up < 3; ++up)
            typeKey(view, Qt::Key_Up);
        const QString collada = "COLLADA 3D Asset Exchange Schema (*.dae)";
        ASSERT_EQ(shownFormat(view), collada);
        ASSERT_TRUE(playPointer(QStringList{"mousemove"} + screenPoint(view, middleOf(box)) << "sleep" << "0.1"
                                << "mousemove" << screenPoint(view, middleOf(box) + QPoint(2, 0))));
        // A popup of its own, apart from the dialog's, holds the whole name.
        const auto tipShown = [&] {
            QList<QQuickItem*> pending{view.contentItem()};
            while (!pending.isEmpty()) {
                QQuickItem* item = pending.takeFirst();
                pending += item->childItems();
                if (item->inherits("QQuickPopupItem") && item->isVisible() && !item->isAncestorOf(box)
                    && findItem(item, "text", collada))
                    return true;
            }
            return false;
        };
        EXPECT_TRUE(waitUntil(tipShown)) << "the whole name shows over the box";
        typeKey(view, Qt::Key_Escape);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}
