#include "WindowRun.h"

#include <StartModes.h>
#include <ViewportFrame.h>
#include <Signaling.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

std::function<void(QQuickView&)> pendingScript;
// Milliseconds the application may run on after the script until it quits by itself; none: the script's
// end quits it.
std::optional<int> quitsByItselfWithin;

// Called while the application object is being built: the script starts with the event loop.
void scheduleScript()
{
    QTimer::singleShot(0, [] {
        QQuickView* view = signaling.getView();
        if (!view) {
            ADD_FAILURE() << "the start-up published no view";
            QCoreApplication::exit(2);
            return;
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view)) << "the window is not on screen";
        EXPECT_TRUE(waitFrames(*view, 1)) << "the window shows no frame";
        pendingScript(*view);
        if (!quitsByItselfWithin) {
            emit view->engine()->quit();
            return;
        }
        QTimer::singleShot(*quitsByItselfWithin, [] {
            ADD_FAILURE() << "the application did not quit by itself";
            QCoreApplication::exit(3);
        });
    });
}

} // namespace

int runWindow(const std::function<void(QQuickView&)>& script)
{
    pendingScript = script;
    qAddPreRoutine(scheduleScript);
    static char name[] = "app_window_tests";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    return runGui(argc, argv);
}

int runWindowUntilItQuits(const std::function<void(QQuickView&)>& script, int milliseconds)
{
    quitsByItselfWithin = milliseconds;
    return runWindow(script);
}

bool waitFrames(QQuickView& view, int count)
{
    QSignalSpy swapped(&view, &QQuickWindow::frameSwapped);
    QQuickItem* item = viewportItem(view);
    for (int frame = 0; frame < count; ++frame) {
        // The viewport redraws its framebuffer only when it was asked to.
        if (item)
            item->update();
        view.update();
        if (!swapped.wait(5000))
            return false;
    }
    return true;
}

QQuickItem* viewportItem(QQuickView& view)
{
    return view.rootObject() ? view.rootObject()->findChild<QQuickItem*>("renderer") : nullptr;
}

void keepOnlyTheViewport(QQuickView& view)
{
    QQuickItem* item = viewportItem(view);
    if (!item || !view.rootObject())
        return;
    for (QQuickItem* child : view.rootObject()->childItems())
        if (child != item)
            child->setVisible(false);
    QMetaObject::invokeMethod(item, "setRenderAreaMargin", Q_ARG(int, 0), Q_ARG(int, 0), Q_ARG(int, 0), Q_ARG(int, 0));
    // The renderer's own background (green centre, black border) instead of the theme's even one, so
    // that the gradient shows.
    gl::setBackgroundColors({0.f, 0.5f, 0.25f, 1.f}, {0.f, 0.f, 0.f, 1.f});
}
