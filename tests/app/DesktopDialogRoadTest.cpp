// The choice of file dialog on the real main window (label gl): where Qt's platform theme makes the
// desktop's own file dialog (here the GTK file chooser), the window shows that one and makes none of its
// own; without such a theme (as under a bare X server) it makes only its own. Never two dialogs.
#include "WindowDriving.h"
#include "WindowRun.h"

#include <gtest/gtest.h>

#include <QQuickView>

#include <algorithm>

namespace {

// Whether any object of the window is of the class that Qt Quick draws its stock file dialog with.
bool holdsQtsStockDialog(QQuickView& view)
{
    const auto objects = view.findChildren<QObject*>();
    return std::any_of(objects.begin(), objects.end(), [](QObject* object) {
        return object->inherits("QQuickFileDialogImpl");
    });
}

} // namespace

TEST(DesktopDialogRoad, TheDesktopsChooserIsTheOnlyDialogShown)
{
    qputenv("QT_QPA_PLATFORMTHEME", "gtk3");
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        QObject* importDialog = named(view, "fileLoadDialog");
        EXPECT_FALSE(importDialog->property("inWindow").toBool()) << "the desktop's dialog is chosen";
        EXPECT_FALSE(named(view, "fileSaveDialog")->property("inWindow").toBool());
        ASSERT_TRUE(hotkeyOpens(view, importDialog, Qt::Key_O, Qt::ControlModifier)) << "Ctrl+O opens it";
        EXPECT_EQ(openInWindowFileDialog(view), nullptr);
        EXPECT_TRUE(view.rootObject()->findChildren<QObject*>(QStringLiteral("inWindowFileDialog")).isEmpty())
            << "the window made no dialog of its own";
        EXPECT_FALSE(holdsQtsStockDialog(view));
        QMetaObject::invokeMethod(importDialog, "close");
        EXPECT_TRUE(waitUntil([&] { return !importDialog->property("opened").toBool(); }));
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}

TEST(DesktopDialogRoad, WithoutADesktopThemeTheWindowsOwnDialogIsTheOnlyOneShown)
{
    qunsetenv("QT_QPA_PLATFORMTHEME");
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        QObject* importDialog = named(view, "fileLoadDialog");
        EXPECT_TRUE(importDialog->property("inWindow").toBool());
        ASSERT_TRUE(hotkeyOpens(view, importDialog, Qt::Key_O, Qt::ControlModifier)) << "Ctrl+O opens it";
        EXPECT_NE(openInWindowFileDialog(view), nullptr);
        EXPECT_FALSE(holdsQtsStockDialog(view));
        typeKey(view, Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !importDialog->property("opened").toBool(); }));
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}
