// The quit dialog's "QUIT" asks the QML engine to quit (which the shell connects to the application's
// quit); in a Quick Test file that request would end the test run, so it is driven from here.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

// Creates the application on the first call and hands out that one object afterwards. It is never
// deleted, and argc and argv are static because QGuiApplication keeps referring to them for its
// whole life.
QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "quit_dialog_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        // The style has to be chosen before any QML that imports Qt Quick Controls is loaded; a
        // later call has no effect.
        QQuickStyle::setStyle("Material");
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

// A window with the names the dialog reads, opening one dialog at start as the window does on Escape.
const char* windowQml = R"(
import QtQuick
import Tarvolo 1.0
Window {
    width: 800
    height: 600
    visible: true
    Rectangle {
        id: root
        objectName: "root"
        anchors.fill: parent
        focus: true
        FontLoader { id: roboto_medium; source: "qrc:/Tarvolo/assets/fonts/Roboto-Medium.ttf" }
        Component.onCompleted: {
            const component = Qt.createComponent("qrc:/Tarvolo/ui/QuitDialog.qml")
            component.createObject(root, { x: 0, y: 0 })
        }
    }
}
)";

// One engine and one window per instance, so every dialog starts from a clean state. The engine
// owns the window, so nothing here deletes it.
struct OpenDialog {
    QGuiApplication& app = application(); // before the engine
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;

    OpenDialog()
    {
        engine.addImportPath("qrc:/");
        // The URL is only the base for relative paths in the text; the QML itself comes from the
        // string.
        engine.loadData(windowQml, QUrl("qrc:/Tarvolo/ui/QuitProbe.qml"));
        if (!engine.rootObjects().isEmpty())
            window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        // Clicks need an exposed window. A failed load and a failed exposure both leave null,
        // which the tests assert on first.
        if (window && !QTest::qWaitForWindowExposed(window))
            window = nullptr;
    }

    QQuickItem* itemWithText(const QString& text) const { return itemWithText(window->contentItem(), text); }

    // Depth-first, the item before its children, and the first hit wins. An item with no text
    // property reads as an empty string, so it never matches a label.
    static QQuickItem* itemWithText(QQuickItem* item, const QString& text)
    {
        if (item->property("text").toString() == text)
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* hit = itemWithText(child, text))
                return hit;
        return nullptr;
    }
};

TEST(QuitDialog, QuitAsksTheEngineToQuitOnce)
{
    OpenDialog open;
    ASSERT_NE(open.window, nullptr);
    QQuickItem* quit = open.itemWithText("QUIT");
    ASSERT_NE(quit, nullptr);
    QSignalSpy quitRequests(&open.engine, &QQmlEngine::quit);
    // The click takes window coordinates, so the item's local centre is mapped first: an 80 x 36
    // item at (100, 200) gives (140, 218).
    const QPointF centre = quit->mapToScene(QPointF(quit->width() / 2, quit->height() / 2));
    QTest::mouseClick(open.window, Qt::LeftButton, {}, centre.toPoint());
    EXPECT_EQ(quitRequests.count(), 1);
}

TEST(QuitDialog, CancelAndEscapeNeverQuit)
{
    // Each way of closing gets its own dialog, as the first pass uses its dialog up.
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Cancel");
        OpenDialog open;
        ASSERT_NE(open.window, nullptr);
        QSignalSpy quitRequests(&open.engine, &QQmlEngine::quit);
        if (byEscape) {
            QTest::keyClick(open.window, Qt::Key_Escape);
        } else {
            QQuickItem* cancel = open.itemWithText("Cancel");
            ASSERT_NE(cancel, nullptr);
            QTest::mouseClick(open.window, Qt::LeftButton, {},
                              cancel->mapToScene(QPointF(cancel->width() / 2, cancel->height() / 2)).toPoint());
        }
        // Lets pending events run, deferred deletions included, before the item tree is searched.
        QTest::qWait(0);
        EXPECT_EQ(quitRequests.count(), 0);
        EXPECT_EQ(open.itemWithText("QUIT"), nullptr) << "the dialog is gone";
        // findChild goes by objectName, not by the QML id, which is why the window's text sets
        // both.
        QQuickItem* root = open.window->findChild<QQuickItem*>("root");
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->hasActiveFocus());
    }
}

} // namespace
