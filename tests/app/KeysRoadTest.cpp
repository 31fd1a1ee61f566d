// The window's hotkeys on the real application (label gl): whatever takes the keys for a while (a file
// dialog, a typed option value) hands them back when it closes or commits, so the next hotkey acts at once,
// with no click into the viewport between. The whole road from opening a model to quitting runs on keys
// alone, but for PACK.
#include "WindowDriving.h"
#include "WindowFixtures.h"
#include "WindowRun.h"

#include <SceneStorage.h>
#include <Settings.h>
#include <Signaling.h>
#include <view/ViewmodeHandler.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRect>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <map>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The current UVs and UV indices of one channel of the first object.
using ChannelState = std::pair<std::vector<float>, std::vector<std::uint32_t>>;

ChannelState currentChannel(const uuids::uuid& scene, unsigned channel)
{
    UVChannelStorage& uvs = SceneStorage::get().getMeshStorage(scene, 0).uvChannels[channel];
    const std::lock_guard lock(uvs);
    return {std::vector<float>(uvs.currentUVs.begin(), uvs.currentUVs.end()),
            std::vector<std::uint32_t>(uvs.currentIndices.begin(), uvs.currentIndices.end())};
}

// The views' picture once the fade between them rests and a change of the UVs is drawn.
QImage settledPicture(QQuickView& view)
{
    EXPECT_TRUE(waitUntil([&] { return waitFrames(view, 1) && gl::viewmodeHandler.getBlendFactor() >= 1.f; }, 15000))
        << "the UV view is in front: " << gl::viewmodeHandler.getBlendFactor();
    EXPECT_TRUE(waitFrames(view, 3));
    return view.grabWindow();
}

// The id of the scene that the window loaded while this lives; nothing until it has switched to it.
std::optional<uuids::uuid> loadedScene(const CoreReports& reports)
{
    if (reports.loads.empty() || !reports.loads.front().success)
        return std::nullopt;
    const QString id = reports.loads.front().sceneId;
    if (std::find(reports.switches.begin(), reports.switches.end(), id) == reports.switches.end())
        return std::nullopt;
    return uuids::uuid::from_string(id.toStdString());
}

// PACK clicked once the pack panel has slid into place; true when the job ended in success.
bool packAndWait(QQuickView& view)
{
    auto* button = qobject_cast<QQuickItem*>(named(view, "buttonUnwrapExecute"));
    QObject* panel = named(view, "unwrapMenu");
    if (!button || !panel)
        return false;
    EXPECT_TRUE(waitUntil([&] { return panel->property("x").toInt() == view.width() - 496 && button->isVisible(); }));
    EXPECT_TRUE(waitFrames(view, 2));
    std::vector<std::pair<int, QString>> completions;
    const QMetaObject::Connection reports = QObject::connect(
        &signaling, &Signaling::progressUpdate, button, [&](int type, const QVariant&, const QVariant& text) {
            if (type < 2)
                completions.emplace_back(type, text.toString());
        });
    clickItem(view, button);
    const bool ended = waitUntil([&] { return !completions.empty(); }, 60000);
    QObject::disconnect(reports);
    EXPECT_TRUE(ended) << "the job completes";
    EXPECT_TRUE(!ended || completions.front().first == 0) << completions.front().second.toStdString();
    return ended && completions.front().first == 0;
}

} // namespace

// The whole road on keys, each typed straight after the step before it, with PACK the one click: Ctrl+O,
// Ctrl+L and the model's path; PACK; Ctrl+S and Return on the loaded file asks before replacing it and
// leaves the folder as it was; Escape answers the question, and Ctrl+Z then shows the source layout in the
// UV view, Ctrl+Y the packed one again; Ctrl+S, Ctrl+A and a new name writes exactly that file and its
// material library; Ctrl+S, Ctrl+A and a name ending in ".fbx" writes an FBX file with the OBJ format
// chosen; Escape and "QUIT" end the application with 0.
TEST(KeysRoad, OpenPackExportUndoRedoAndQuitOnKeysAlone)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString modelPath = writeModelFile(folder, "cube.obj", cubeObj);
    writeModelFile(folder, "newton.obj", cubeObj);
    writeModelFile(folder, "cube.mtl", "newmtl keep\n");
    const QString exportPath = QDir(folder.path()).filePath("packed.obj");
    const QString fbxPath = QDir(folder.path()).filePath("packed.fbx");
    QmlProblemWatch watch;
    bool reachedTheEnd = false;
    const int result = runWindowUntilItQuits([&](QQuickView& view) {
        CoreReports reports;
        QObject* importDialog = named(view, "fileLoadDialog");
        ASSERT_TRUE(hotkeyOpens(view, importDialog, Qt::Key_O, Qt::ControlModifier))
            << "Ctrl+O opens the import";
        ASSERT_TRUE(typePathIntoFileDialog(view, modelPath));
        ASSERT_TRUE(waitUntil([&] { return loadedScene(reports).has_value(); }, 30000)) << "the typed model loads";
        const uuids::uuid scene = *loadedScene(reports);
        const unsigned target = Settings::get().accessSceneSettings(scene).readObjectSettings(0).targetMapChannel;
        const ChannelState source = currentChannel(scene, target);

        ASSERT_TRUE(packAndWait(view));
        ASSERT_TRUE(waitUntil([&] { return !named(view, "viewmodeInterface")->property("isGeoMode").toBool(); }))
            << "the pack shows the UV view";
        const ChannelState packed = currentChannel(scene, target);
        ASSERT_NE(packed, source);
        const QImage packedPicture = settledPicture(view);

        // Return accepts the dialog on the loaded file: the export asks first.
        const std::map<QString, QByteArray> before = folderFiles(folder.path());
        QObject* exportDialog = named(view, "fileSaveDialog");
        QObject* question = named(view, "replaceFileDialog");
        reports.notifications.clear();
        ASSERT_TRUE(hotkeyOpens(view, exportDialog, Qt::Key_S, Qt::ControlModifier)) << "Ctrl+S opens the export";
        typeKey(view, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return question->property("opened").toBool(); })) << "the export asks first";
        EXPECT_EQ(question->property("existingFiles").toStringList(),
                  (QStringList{modelPath, QDir(folder.path()).filePath("cube.mtl")}));
        EXPECT_EQ(folderFiles(folder.path()), before) << "the folder is as it was";
        typeKey(view, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !question->property("visible").toBool(); })) << "Escape answers it";
        EXPECT_TRUE(quitDialogs(view).empty()) << "the question's Escape does not reach the window";
        EXPECT_TRUE(reports.notifications.empty()) << "nothing was exported";
        EXPECT_EQ(folderFiles(folder.path()), before) << "the folder is as it was";

        typeKey(view, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(waitUntil([&] { return currentChannel(scene, target) == source; })) << "Ctrl+Z undoes the pack";
        EXPECT_FALSE(named(view, "viewmodeInterface")->property("isGeoMode").toBool()) << "the UV view stays";
        const QImage sourcePicture = settledPicture(view);
        // The upper half of the window, above the messages that the undo adds: the packed layout's inner
        // edges cross it, the source layout (one square for every face) has none there.
        const QRect upperHalf(0, 0, view.width(), view.height() / 2);
        EXPECT_GT(changedPixels(packedPicture, sourcePicture, upperHalf, 24), 200) << "the UV view shows the source layout";

        typeKey(view, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_TRUE(waitUntil([&] { return currentChannel(scene, target) == packed; })) << "Ctrl+Y redoes the pack";
        EXPECT_LT(changedPixels(packedPicture, settledPicture(view), upperHalf, 24), 20) << "the packed layout again";

        // A new name: exactly that model and its material library are written.
        reports.notifications.clear();
        ASSERT_TRUE(hotkeyOpens(view, exportDialog, Qt::Key_S, Qt::ControlModifier)) << "Ctrl+S opens the export";
        typeFileName(view, "packed");
        typeKey(view, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !reports.notifications.empty(); }, 30000)) << "the export reports";
        EXPECT_EQ(reports.notifications.front().first, 1);
        EXPECT_EQ(reports.notifications.front().second, "Scene exported to: " + exportPath);
        std::map<QString, QByteArray> after = folderFiles(folder.path());
        EXPECT_TRUE(fileBytes(exportPath).contains("\nvt ")) << "an OBJ file";
        EXPECT_EQ(after.erase("packed.obj") + after.erase("packed.mtl"), 2u) << "the model and its library";
        EXPECT_EQ(after, before) << "no other file of the folder changed";
        EXPECT_TRUE(waitUntil([&] { return !exportDialog->property("opened").toBool(); }));

        // A typed ".fbx" with the OBJ format chosen: an FBX file.
        reports.notifications.clear();
        ASSERT_TRUE(hotkeyOpens(view, exportDialog, Qt::Key_S, Qt::ControlModifier)) << "Ctrl+S opens the export";
        typeFileName(view, "packed.fbx");
        typeKey(view, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !reports.notifications.empty(); }, 30000)) << "the export reports";
        EXPECT_EQ(reports.notifications.front().second, "Scene exported to: " + fbxPath);
        EXPECT_TRUE(fileBytes(fbxPath).startsWith("Kaydara FBX Binary")) << "an FBX file";

        typeKey(view, Qt::Key_Escape);
        std::vector<QQuickItem*> dialogs;
        ASSERT_TRUE(waitUntil([&] { return !(dialogs = quitDialogs(view)).empty(); })) << "Escape asks to quit";
        QQuickItem* quit = findItem(dialogs.front(), "text", QStringLiteral("QUIT"));
        ASSERT_NE(quit, nullptr);
        ASSERT_TRUE(waitUntil([&] { return dialogs.front()->opacity() == 1.0; }, 15000));
        reachedTheEnd = true;
        clickItem(view, quit);
    });
    EXPECT_TRUE(reachedTheEnd);
    EXPECT_EQ(result, 0) << "QUIT ends the application with 0";
    EXPECT_TRUE(watch.clean()) << watch.report();
}

// However the replace question is answered, by the pointer or by keys, the window's hotkeys act right
// after it: Ctrl+S opens the export again, and at the end D shows the Stash. The question opens with the
// keys on "Cancel": Return and Space press the answer that has the keys, Tab moves to the other one, Escape
// cancels.
TEST(KeysRoad, HotkeysActAfterEveryAnswerToTheReplaceQuestion)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString modelPath = writeModelFile(folder, "cube.obj", cubeObj);
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        ASSERT_FALSE(dropAndLoad(view, modelPath).isEmpty());
        CoreReports reports;
        QObject* exportDialog = named(view, "fileSaveDialog");
        QObject* question = named(view, "replaceFileDialog");
        const struct {
            const char* answer;
            std::vector<Qt::Key> keys; // none: a click on the button that reads the answer
            bool writes;
        } answers[] = {
            {"Cancel", {}, false},          {"Escape", {Qt::Key_Escape}, false},
            {"Return", {Qt::Key_Return}, false}, {"Space", {Qt::Key_Space}, false},
            {"Tab, Return", {Qt::Key_Tab, Qt::Key_Return}, true}, {"Tab, Space", {Qt::Key_Tab, Qt::Key_Space}, true},
            {"Tab, Tab, Return", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, false}, {"Replace", {}, true},
        };
        for (const auto& a : answers) {
            ASSERT_TRUE(hotkeyOpens(view, exportDialog, Qt::Key_S, Qt::ControlModifier))
                << "Ctrl+S opens the export before the answer " << a.answer;
            typeKey(view, Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return question->property("opened").toBool(); })) << "the export asks";
            ASSERT_NE(view.activeFocusItem(), nullptr);
            EXPECT_EQ(view.activeFocusItem()->objectName(), "keepButton") << "the keys start on Cancel";
            if (a.keys.empty())
                clickItem(view, buttonReading(view, a.answer));
            for (const Qt::Key key : a.keys)
                typeKey(view, key);
            ASSERT_TRUE(waitUntil([&] { return !question->property("visible").toBool(); })) << a.answer;
            EXPECT_EQ(waitUntil([&] { return !reports.notifications.empty(); }, a.writes ? 30000 : 500), a.writes)
                << a.answer;
            reports.notifications.clear();
        }
        typeKey(view, Qt::Key_D);
        EXPECT_TRUE(waitUntil([&] { return shown(view, "dashboard"); })) << "D acts after the last answer";
        EXPECT_TRUE(quitDialogs(view).empty());
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}

// The file dialogs on keys alone, each key typed straight after the one before it, with no wait for a
// dialog to show: a full path typed into the import loads that model; Tab and Up in the export pick the
// binary FBX format, and Return writes the name with that extension in that format and changes no other
// file; a format picked by keys, Shift+Tab back to the name, Ctrl+A and a new name writes that name with the
// picked format's extension; "%78.obj" is a name, written beside an untouched "x.obj"; Return on the
// loaded file asks, Return then cancels and the keys work on; Tab and Return replace the file.
TEST(KeysRoad, FileDialogsDoOnKeysAloneWhatTheyShow)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString modelPath = writeModelFile(folder, "duckcopy.obj", cubeObj);
    writeModelFile(folder, "x.obj", cubeObj);
    writeModelFile(folder, "apple.glb", "glTF");
    writeModelFile(folder, "notes.txt", "keep");
    const QDir dir(folder.path());
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        CoreReports reports;
        const auto exported = [&](const QString& name) {
            EXPECT_TRUE(waitUntil([&] { return !reports.notifications.empty(); }, 30000)) << "the export reports";
            if (!reports.notifications.empty())
                EXPECT_EQ(reports.notifications.back().second.toStdString(), ("Scene exported to: " + dir.filePath(name)).toStdString());
            reports.notifications.clear();
        };
        const auto onlyAdded = [&](const std::map<QString, QByteArray>& before, const QStringList& names) {
            std::map<QString, QByteArray> after = folderFiles(folder.path());
            for (const QString& name : names)
                EXPECT_EQ(after.erase(name), 1u) << name.toStdString() << " was written";
            EXPECT_EQ(after, before) << "no other file of the folder changed";
        };

        // 1. The import: a full path at once.
        typeKey(view, Qt::Key_O, Qt::ControlModifier);
        typeText(view, modelPath);
        typeKey(view, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !reports.switches.empty(); }, 30000)) << "the typed model loads";
        ASSERT_EQ(reports.loads.size(), 1u);
        EXPECT_EQ(reports.loads.front().path, modelPath);

        // 2. Tab to the format box, Up to the binary FBX format, Return.
        std::map<QString, QByteArray> before = folderFiles(folder.path());
        typeKey(view, Qt::Key_S, Qt::ControlModifier);
        typeKey(view, Qt::Key_Tab);
        for (int up = 0; up < 5; ++up)
            typeKey(view, Qt::Key_Up);
        EXPECT_EQ(shownFormat(view), "Autodesk FBX (binary) (*.fbx)");
        EXPECT_EQ(fileNameField(view)->property("text").toString(), "duckcopy.fbx");
        typeKey(view, Qt::Key_Return);
        exported("duckcopy.fbx");
        EXPECT_TRUE(fileBytes(dir.filePath("duckcopy.fbx")).startsWith("Kaydara FBX Binary"));
        onlyAdded(before, {"duckcopy.fbx"});

        // 3. A format picked by keys, back to the name, a new name.
        before = folderFiles(folder.path());
        typeKey(view, Qt::Key_S, Qt::ControlModifier);
        typeKey(view, Qt::Key_Tab);
        typeKey(view, Qt::Key_Up);
        // Shift+Tab, as the keyboard sends it.
        typeKey(view, Qt::Key_Backtab, Qt::ShiftModifier);
        typeKey(view, Qt::Key_A, Qt::ControlModifier);
        typeText(view, "newname");
        typeKey(view, Qt::Key_Return);
        exported("newname.glb");
        EXPECT_TRUE(fileBytes(dir.filePath("newname.glb")).startsWith("glTF"));
        onlyAdded(before, {"newname.glb"});

        // 4. A name that reads like URL text is a name.
        before = folderFiles(folder.path());
        typeKey(view, Qt::Key_S, Qt::ControlModifier);
        typeKey(view, Qt::Key_A, Qt::ControlModifier);
        typeText(view, "%78.obj");
        typeKey(view, Qt::Key_Return);
        exported("%78.obj");
        EXPECT_TRUE(fileBytes(dir.filePath("%78.obj")).contains("\nvt "));
        onlyAdded(before, {"%78.obj", "%78.mtl"});

        // 5. Return on the loaded file asks; Return cancels; Tab and Return replace.
        QObject* question = named(view, "replaceFileDialog");
        before = folderFiles(folder.path());
        typeKey(view, Qt::Key_S, Qt::ControlModifier);
        typeKey(view, Qt::Key_Return);
        EXPECT_TRUE(question->property("visible").toBool()) << "the export asks";
        typeKey(view, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !question->property("visible").toBool(); })) << "Return answers";
        EXPECT_TRUE(waitFrames(view, 2));
        EXPECT_TRUE(reports.notifications.empty()) << "Return cancelled";
        EXPECT_EQ(folderFiles(folder.path()), before);
        typeKey(view, Qt::Key_S, Qt::ControlModifier);
        typeKey(view, Qt::Key_Return);
        typeKey(view, Qt::Key_Tab);
        typeKey(view, Qt::Key_Return);
        exported("duckcopy.obj");
        EXPECT_NE(fileBytes(modelPath), before.at("duckcopy.obj")) << "the file was replaced";
        EXPECT_EQ(fileBytes(dir.filePath("x.obj")), QByteArray(cubeObj));
        EXPECT_EQ(fileBytes(dir.filePath("notes.txt")), "keep");
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}

// An import cancelled with its button, a padding typed into its field and committed with Return, an export
// cancelled with Escape, the Stash closed with its button: the hotkey right after each acts (Ctrl+O opens
// the import again, O shows the outliner, D the Stash).
TEST(KeysRoad, HotkeysActRightAfterACancelledDialogAndACommittedValue)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString modelPath = writeModelFile(folder, "cube.obj", cubeObj);
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        CoreReports reports;
        QObject* importDialog = named(view, "fileLoadDialog");
        ASSERT_TRUE(hotkeyOpens(view, importDialog, Qt::Key_O, Qt::ControlModifier))
            << "Ctrl+O opens the import";
        QQuickItem* cancel = fileDialogButton(view, "Cancel");
        ASSERT_NE(cancel, nullptr);
        ASSERT_TRUE(waitFrames(view, 1));
        clickItem(view, cancel);
        ASSERT_TRUE(waitUntil([&] { return !importDialog->property("opened").toBool(); }));
        ASSERT_TRUE(hotkeyOpens(view, importDialog, Qt::Key_O, Qt::ControlModifier))
            << "Ctrl+O acts right after the cancelled import";
        ASSERT_TRUE(typePathIntoFileDialog(view, modelPath));
        ASSERT_TRUE(waitUntil([&] { return loadedScene(reports).has_value(); }, 30000)) << "the typed model loads";
        const uuids::uuid scene = *loadedScene(reports);

        // The padding's field: a click selects its text, the typed value replaces it, Return commits.
        auto* panel = qobject_cast<QQuickItem*>(named(view, "unwrapMenu"));
        ASSERT_TRUE(waitUntil([&] { return panel->isVisible() && panel->property("x").toInt() == view.width() - 496; }));
        QQuickItem* paddingRow = findItem(panel, "name", QStringLiteral("Padding"));
        ASSERT_NE(paddingRow, nullptr);
        QQuickItem* field = findItem(paddingRow, [](QQuickItem* item) { return item->inherits("QQuickTextInput"); });
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(waitFrames(view, 1));
        clickItem(view, field);
        ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
        typeText(view, "5");
        QTest::keyClick(&view, Qt::Key_Return);
        EXPECT_EQ(field->property("text").toString(), "5.00");
        EXPECT_EQ(Settings::get().accessSceneSettings(scene).readObjectSettings(0).padding, 5.0);
        QObject* outliner = named(view, "objectOutliner");
        const bool outlinerShown = outliner->property("visible").toBool();
        typeKey(view, Qt::Key_O);
        EXPECT_TRUE(waitUntil([&] { return outliner->property("visible").toBool() != outlinerShown; }))
            << "O acts right after the committed value";
        EXPECT_EQ(field->property("text").toString(), "5.00") << "the O did not reach the field";

        QObject* exportDialog = named(view, "fileSaveDialog");
        ASSERT_TRUE(hotkeyOpens(view, exportDialog, Qt::Key_S, Qt::ControlModifier)) << "Ctrl+S opens the export";
        typeKey(view, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !exportDialog->property("opened").toBool(); })) << "Escape cancels the export";
        EXPECT_TRUE(quitDialogs(view).empty()) << "the dialog's Escape does not reach the window";
        typeKey(view, Qt::Key_D);
        ASSERT_TRUE(waitUntil([&] { return shown(view, "dashboard"); })) << "D acts right after the cancelled export";
        auto* dashboard = qobject_cast<QQuickItem*>(named(view, "dashboard"));
        QQuickItem* close = findItem(dashboard, "text", QStringLiteral("Close"));
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(waitUntil([&] { return dashboard->opacity() == 1.0; }));
        clickItem(view, close);
        ASSERT_TRUE(waitUntil([&] { return !shown(view, "dashboard"); }));
        typeKey(view, Qt::Key_D);
        EXPECT_TRUE(waitUntil([&] { return shown(view, "dashboard"); })) << "D acts right after the Stash's Close";
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}
