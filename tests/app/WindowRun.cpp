/*
 * Plays a test's script inside the application's window mode, and can start the test program again
 * as a later run. runWindow() stores the script and registers scheduleScript() before runGui()
 * builds the application object; that hook queues a timer, so the script runs from within the
 * event loop. runWindowUntilItQuits() sets its limit before all this, since the timer's callback
 * reads it once the script has returned.
 */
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

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// A pre-routine is a plain function without arguments, so the script reaches it through this
// variable.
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
        // An ASSERT that fails in the script only returns from the script, so the quit or the time
        // limit below still follows.
        pendingScript(*view);
        if (!quitsByItselfWithin) {
            emit view->engine()->quit();
            return;
        }
        // The limit counts from the end of the script; if the event loop ends sooner, the timer
        // does not fire.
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
    // Static and writable, because Qt needs argv to stay valid as long as the application object
    // lives.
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
    // Listens before the first update, so that its swap is not missed. wait() runs the event loop,
    // so timers and signals are served meanwhile; the limit of 5 seconds holds for each frame.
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
    // Hides only direct children of the root: were the viewport nested in one of them, it would
    // vanish too.
    for (QQuickItem* child : view.rootObject()->childItems())
        if (child != item)
            child->setVisible(false);
    QMetaObject::invokeMethod(item, "setRenderAreaMargin", Q_ARG(int, 0), Q_ARG(int, 0), Q_ARG(int, 0), Q_ARG(int, 0));
    // The renderer's own background (green centre, black border) instead of the theme's even one, so
    // that the gradient shows.
    gl::setBackgroundColors({0.f, 0.5f, 0.25f, 1.f}, {0.f, 0.f, 0.f, 1.f});
}

int runNextStart(const char* testName, int seconds)
{
    std::error_code error;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    if (error || configHome.isEmpty())
        return -1;
    std::string filter = std::string("--gtest_filter=") + testName;
    std::vector<char*> arguments{const_cast<char*>(program.c_str()), filter.data(), nullptr};
    std::string kept = std::string(nextStartConfigVariable) + "=" + configHome.toStdString();
    // Holds pointers into environ and kept, so neither may change before the spawn; a null pointer
    // marks the end of the list.
    std::vector<char*> environment;
    for (char** variable = environ; *variable; ++variable)
        environment.push_back(*variable);
    environment.push_back(kept.data());
    environment.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments.data(), environment.data()) != 0)
        return -1;
    // Waited for without an event loop: the window of this process has closed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // Reaps the killed child, which would otherwise stay as a zombie.
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A child ended by a signal, as in a crash, has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool isNextStart()
{
    return !qEnvironmentVariableIsEmpty(nextStartConfigVariable);
}
