// The window's own file dialogs in the themes, on the real main window (label gl): the export dialog and
// its open format list look after a theme switch either way exactly as on a fresh start in that theme, and
// in both themes every word of the dialog and of the list reads against what lies behind it.
#include "WindowDriving.h"
#include "WindowFixtures.h"
#include "WindowRun.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A folder that this start and the next one list alike: in the configuration folder the next start keeps.
QString picturesFolder()
{
    return QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("dialog pictures");
}

QString themedModel()
{
    return QDir(picturesFolder()).filePath("cube.obj");
}

// The folder's files with one fixed time, so that the list reads the same in every start.
void writePicturesFolder()
{
    QDir().mkpath(picturesFolder());
    const QDateTime fixed = QDateTime::fromString("2026-11-02T10:20:00", Qt::ISODate);
    const std::pair<const char*, QByteArray> files[] = {{"cube.obj", cubeObj}, {"apple.obj", cubeObj},
                                                        {"truck.fbx", "not read"}, {"notes.txt", "keep"}};
    for (const auto& [name, bytes] : files) {
        QFile file(QDir(picturesFolder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        ASSERT_TRUE(file.setFileTime(fixed, QFileDevice::FileModificationTime));
    }
}

// The background behind a text item of the open dialog: the format list's, the file list's or the
// dialog's face (its two gradient colours).
std::vector<QRgb> backgroundsBehind(QQuickView& view, QQuickItem* text)
{
    for (QQuickItem* item = text; item; item = item->parentItem()) {
        if (item->objectName() == "fileDialogListFrame")
            return {item->property("color").value<QColor>().rgb()};
        if (item->inherits("QQuickPopupItem")) {
            auto* face = item->property("background").value<QQuickItem*>();
            if (face && findItem(item, "objectName", QStringLiteral("fileDialogFormatList")))
                return {face->property("color").value<QColor>().rgb()};
            return {themeColour(view, "panelTopColor"), themeColour(view, "panelBottomColor")};
        }
    }
    return {};
}

// Every word of the open export dialog and of its open format list reads at 4.5 to 1 or more against what
// lies behind it.
void expectTheDialogReads(QQuickView& view, const char* theme)
{
    QObject* dialog = openInWindowFileDialog(view);
    QQuickItem* list = openFormatList(view);
    ASSERT_TRUE(dialog && list) << theme;
    auto* face = dialog->property("contentItem").value<QQuickItem*>();
    int words = 0;
    for (QQuickItem* under : {face, list}) {
        QList<QQuickItem*> pending{under};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            if (!item->isVisible())
                continue;
            pending += item->childItems();
            const bool isText = item->inherits("QQuickText") || item->inherits("QQuickTextInput");
            if (!isText || item->property("text").toString().trimmed().isEmpty() || !item->isEnabled())
                continue;
            ++words;
            const QRgb ink = item->property("color").value<QColor>().rgb();
            for (const QRgb ground : backgroundsBehind(view, item))
                EXPECT_GE(contrastRatio(ink, ground), 4.5)
                    << theme << ": \"" << item->property("text").toString().toStdString() << "\" " << std::hex << ink
                    << " on " << ground;
        }
    }
    EXPECT_GT(words, 20) << theme << ": the dialog's words were found";
}

// The export dialog of the loaded model with its format list open by keys (Tab, Space), the pointer away
// from both, as the window draws them: the picture of the dialog and of the list. The dialog is closed
// again by keys.
QImage exportDialogPicture(QQuickView& view)
{
    QImage picture;
    // Nothing under the pointer lights up.
    EXPECT_TRUE(playPointer(QStringList{"mousemove"} + screenPoint(view, QPoint(2, 2))));
    EXPECT_TRUE(hotkeyOpens(view, named(view, "fileSaveDialog"), Qt::Key_S, Qt::ControlModifier));
    typeKey(view, Qt::Key_Tab);
    typeKey(view, Qt::Key_Space);
    QQuickItem* list = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (list = openFormatList(view)) != nullptr; })) << "the list opens";
    QObject* dialog = openInWindowFileDialog(view);
    if (!list || !dialog)
        return picture;
    // The list's and the box's own animations end.
    QTest::qWait(800);
    EXPECT_TRUE(waitFrames(view, 3));
    const QRect area = areaOf(dialog->property("background").value<QQuickItem*>()).united(areaOf(list->parentItem()));
    picture = view.grabWindow().copy(area);
    return picture;
}

void closeTheExportDialog(QQuickView& view)
{
    typeKey(view, Qt::Key_Escape);
    typeKey(view, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !named(view, "fileSaveDialog")->property("opened").toBool(); }));
}

// Chooses a theme in the preferences as a user does (the sidebar's entry, the theme's button, the close
// icon).
void chooseTheme(QQuickView& view, const char* button, int theme)
{
    auto* sidebar = qobject_cast<QQuickItem*>(named(view, "sidebar"));
    ASSERT_TRUE(waitUntil([&] { return sidebar->property("x").toDouble() == 8.0; }));
    clickItem(view, findItem(sidebar, "label", QStringLiteral("Preferences")));
    ASSERT_TRUE(waitUntil([&] { return shown(view, "programOptions"); })) << "the sidebar opens the preferences";
    ASSERT_TRUE(waitFrames(view, 2));
    clickItem(view, qobject_cast<QQuickItem*>(named(view, button)));
    QQmlExpression current(qmlContext(view.rootObject()), view.rootObject(), QStringLiteral("Style.currentTheme"));
    ASSERT_TRUE(waitUntil([&] { return current.evaluate().toInt() == theme; })) << button << " chooses the theme";
    clickItem(view, qobject_cast<QQuickItem*>(named(view, "closeicon")));
    ASSERT_TRUE(waitUntil([&] { return !shown(view, "programOptions"); })) << "the close icon closes the preferences";
}

const char* const switchedLightPicture = "switched light.png";
const char* const freshLightPicture = "fresh light.png";

} // namespace

TEST(DialogThemesRoad, AfterASwitchTheExportDialogLooksAsOnAFreshStart)
{
    writePicturesFolder();
    QmlProblemWatch watch;
    QImage switchedLight;
    const int result = runWindow([&](QQuickView& view) {
        ASSERT_FALSE(dropAndLoad(view, themedModel()).isEmpty());
        const QImage freshDark = exportDialogPicture(view);
        ASSERT_FALSE(freshDark.isNull());
        expectTheDialogReads(view, "dark");
        closeTheExportDialog(view);

        chooseTheme(view, "radioThemeLight", 1);
        switchedLight = exportDialogPicture(view);
        expectTheDialogReads(view, "light");
        closeTheExportDialog(view);
        EXPECT_GT(changedPixels(freshDark, switchedLight, {}, 48), freshDark.width() * freshDark.height() / 2)
            << "the light dialog differs from the dark one";

        chooseTheme(view, "radioThemeDark", 0);
        const QImage switchedDark = exportDialogPicture(view);
        closeTheExportDialog(view);
        ASSERT_EQ(switchedDark.size(), freshDark.size());
        const int changed = changedPixels(freshDark, switchedDark);
        EXPECT_EQ(changed, 0) << "dark after light as on a fresh dark start";
        if (changed > 0) {
            freshDark.save(QDir(picturesFolder()).filePath("fresh dark.png"));
            switchedDark.save(QDir(picturesFolder()).filePath("switched dark.png"));
        }
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();

    // A fresh start in the light theme draws the same dialog as the switch to it.
    ASSERT_FALSE(switchedLight.isNull());
    ASSERT_TRUE(switchedLight.save(QDir(picturesFolder()).filePath(switchedLightPicture)));
    writePreferences("{\"updateCheck\":0,\"firstRun\":0,\"theme\":1}");
    ASSERT_EQ(runNextStart("DialogThemesRoad.NextStartInTheLightThemeDrawsTheExportDialog"), 0);
    const QImage freshLight(QDir(picturesFolder()).filePath(freshLightPicture));
    ASSERT_EQ(freshLight.size(), switchedLight.size());
    EXPECT_EQ(changedPixels(freshLight, switchedLight), 0) << "light after dark as on a fresh light start; see "
                                                           << picturesFolder().toStdString();
}

// Played by the case above as the application's next start.
TEST(DialogThemesRoad, NextStartInTheLightThemeDrawsTheExportDialog)
{
    if (!isNextStart())
        GTEST_SKIP() << "runs as the next start of AfterASwitchTheExportDialogLooksAsOnAFreshStart";
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        ASSERT_FALSE(dropAndLoad(view, themedModel()).isEmpty());
        const QImage picture = exportDialogPicture(view);
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(QDir(picturesFolder()).filePath(freshLightPicture)));
        closeTheExportDialog(view);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}
