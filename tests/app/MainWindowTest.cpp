// The main window as the application loads it, under a virtual X display (label gl): it starts without a
// single QML warning, a model chosen in the import dialog brings up the scene with its panels, and the keys
// reach the view toggle, the outliner, the export dialog and the quit dialog.
#include "WindowDriving.h"
#include "WindowFixtures.h"
#include "WindowRun.h"

#include <ViewportFrame.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMetaObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <string>

TEST(MainWindow, StartsWithoutAQmlWarningInItsStartState)
{
    QmlProblemWatch watch;
    const int result = runWindow([](QQuickView& view) {
        QObject* sidebar = named(view, "sidebar");
        ASSERT_NE(sidebar, nullptr);
        EXPECT_TRUE(waitUntil([&] { return sidebar->property("x").toDouble() == 8.0; })) << "the sidebar slid in";
        EXPECT_TRUE(shown(view, "initLogo"));
        EXPECT_TRUE(shown(view, "uvChannelList"));
        EXPECT_TRUE(shown(view, "viewmodeInterface"));
        for (const char* hidden : {"unwrapMenu", "unitScaleInterface", "objectOutliner", "dashboard", "matcaps_menu",
                                   "programOptions"})
            EXPECT_FALSE(shown(view, hidden)) << hidden;
        EXPECT_FALSE(named(view, "loaderOverlay")->property("running").toBool());
        // The views keep clear of the channel list.
        std::int32_t top = 0, right = 0, bottom = 0, left = 0;
        gl::getViewportMargins(top, right, bottom, left);
        EXPECT_EQ(right, named(view, "uvChannelList")->property("width").toInt());
        EXPECT_GT(right, 0);
        EXPECT_GT(pixelsDrawnBy(view, "initLogo"), 1000) << "the start backdrop is drawn";
        EXPECT_TRUE(waitFrames(view, 2));
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}

// The user's road: Ctrl+O opens the import dialog; a model dropped on the window raises the busy overlay
// until the scene is up, then the pack panel, the unit control and the model in the views; Space and O,
// Ctrl+S with the scene's own file preselected (its name holds URL characters), Escape twice.
TEST(MainWindow, ImportedModelBringsUpTheSceneAndItsPanels)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath("cube #1.obj");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_GT(file.write(cubeObj), 0);
    }
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        QQuickItem* root = view.rootObject();
        typeKey(view, Qt::Key_O, Qt::ControlModifier);
        QObject* importDialog = named(view, "fileLoadDialog");
        ASSERT_NE(importDialog, nullptr);
        ASSERT_TRUE(waitUntil([&] { return importDialog->property("opened").toBool(); })) << "Ctrl+O opens the import";
        typeKey(view, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !importDialog->property("opened").toBool(); }));

        // The file dragged in from a file manager and dropped on the window.
        CoreReports reports;
        dropFile(view, path);
        EXPECT_TRUE(named(view, "loaderOverlay")->property("running").toBool()) << "busy while loading";
        ASSERT_TRUE(waitUntil([&] { return !reports.loads.empty(); }, 30000));
        ASSERT_TRUE(reports.loads.front().success)
            << "the cube loaded: "
            << (reports.notifications.empty() ? std::string() : reports.notifications.front().second.toStdString());
        EXPECT_EQ(reports.loads.front().path, path);

        EXPECT_FALSE(named(view, "loaderOverlay")->property("running").toBool());
        EXPECT_FALSE(shown(view, "initLogo"));
        QObject* packPanel = named(view, "unwrapMenu");
        EXPECT_TRUE(shown(view, "unwrapMenu"));
        EXPECT_EQ(packPanel->property("x").toInt(), view.width() - 496);
        EXPECT_EQ(packPanel->property("y").toInt(), 64);
        EXPECT_TRUE(shown(view, "unitScaleInterface"));
        EXPECT_TRUE(named(view, "viewmodeInterface")->property("isGeoMode").toBool());
        for (const char* panel : {"unwrapMenu", "uvChannelList", "unitScaleInterface", "sidebar", "viewmodeInterface"})
            EXPECT_GT(pixelsDrawnBy(view, panel), 100) << panel << " is drawn";
        // The cube covers the middle of the views, which end where the channel list begins.
        const QImage grab = view.grabWindow();
        const int viewsWidth = view.width() - named(view, "uvChannelList")->property("width").toInt();
        // The theme's background is even, so its top edge shows the colour the cube must differ from.
        const QRgb background = grab.pixel(viewsWidth / 2, 8);
        const QRgb middle = grab.pixel(viewsWidth / 2, grab.height() / 2);
        EXPECT_GT(channelDistance(middle, background), 24) << std::hex << middle << " against " << background;

        typeKey(view, Qt::Key_Space);
        EXPECT_TRUE(waitUntil([&] { return !named(view, "viewmodeInterface")->property("isGeoMode").toBool(); }))
            << "Space switches to the UV view";
        typeKey(view, Qt::Key_O);
        EXPECT_TRUE(waitUntil([&] { return shown(view, "objectOutliner"); })) << "O opens the outliner";

        typeKey(view, Qt::Key_S, Qt::ControlModifier);
        QObject* exportDialog = named(view, "fileSaveDialog");
        ASSERT_TRUE(waitUntil([&] { return exportDialog->property("opened").toBool(); })) << "Ctrl+S opens the export";
        EXPECT_EQ(exportDialog->property("selectedFile").toUrl().toLocalFile(), path);
        typeKey(view, Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !exportDialog->property("opened").toBool(); }));

        typeKey(view, Qt::Key_Escape);
        EXPECT_EQ(quitDialogs(view).size(), 1u);
        typeKey(view, Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return quitDialogs(view).empty(); })) << "Escape closes the quit dialog";
        EXPECT_TRUE(root->hasActiveFocus());
        EXPECT_TRUE(waitFrames(view, 1));
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}
