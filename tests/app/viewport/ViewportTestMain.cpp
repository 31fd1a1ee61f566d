// The viewport item's window tests: one application, one window with the item, the preferences in a
// folder of their own. Listing the tests needs no display; the window is made when tests run.
#include "ViewportWindow.h"

#include <FileFormatHandler.h>
#include <FileIO.h>
#include <Logging.h>
#include <Options.h>
#include <Signaling.h>
#include <quilm3d/GLStartup.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace viewporttest {

namespace {

// Starts out non-empty so that problem() still reports a failure if SetUp has not run;
// makeWindow's result then replaces it.
std::string setUpProblem = "the window test environment did not run";
// Does not own the view; WindowEnvironment does. view(), item(), frame() and grab() dereference
// it, so they may be called from the moment makeWindow sets it until TearDown clears it.
QQuickView* window = nullptr;

// The import and type name must match the qmlRegisterType call in makeWindow, and the objectName
// is what item() searches for.
const char* const rootQml = R"(import QtQuick
import Tarvolo 1.0
Item {
    width: 800
    height: 600
    Renderer { objectName: "renderer"; anchors.fill: parent }
}
)";

class WindowEnvironment : public testing::Environment {
public:
    // QGuiApplication keeps a reference to argc, so argc is held by reference to main's variable,
    // which outlives the application.
    WindowEnvironment(int& argc, char** argv) : argc(argc), argv(argv) {}

    void SetUp() override { setUpProblem = makeWindow(); }

    void TearDown() override
    {
        // The signal hub lets go of the context and the view before the view is destroyed, and the
        // view goes before the application because a window needs a living QGuiApplication.
        signaling.setContext(nullptr);
        signaling.setView(nullptr);
        window = nullptr;
        quick.reset();
        app.reset();
    }

private:
    std::string makeWindow()
    {
        // Checked first because QGuiApplication ends the process when it cannot reach a display,
        // which would leave no text to report.
        if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            return "no display: run the window tests under xvfb-run";
        app = std::make_unique<QGuiApplication>(argc, argv);
        initializeLogger();
        Options::get().init();
        FileIO::get();
        FileFormatHandler::get();

        qmlRegisterType<FboInSGRenderer>("Tarvolo", 1, 0, "Renderer");
        // The graphics API and the default format must both be set before the first window is
        // created; a later change would not reach it.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        QSurfaceFormat::setDefaultFormat(quilm3d::coreProfileFormat());

        if (!qmlFile.open())
            return "cannot write the test QML";
        qmlFile.write(rootQml);
        qmlFile.close();

        quick = std::make_unique<QQuickView>();
        quick->setResizeMode(QQuickView::SizeRootObjectToView);
        signaling.setContext(quick->rootContext());
        signaling.setView(quick.get());
        quick->setSource(QUrl::fromLocalFile(qmlFile.fileName()));
        if (quick->status() != QQuickView::Ready)
            return "the test QML did not load";
        quick->resize(800, 600);
        quick->show();
        // Set before the first frame because frame() and item() work through this pointer.
        window = quick.get();
        if (!frame())
            return "the window swapped no frame";
        if (quick->rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL)
            return "the scene graph does not render with OpenGL";
        return {};
    }

    int& argc;
    char** argv;
    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<QQuickView> quick;
    QTemporaryFile qmlFile{QDir::tempPath() + "/viewport_XXXXXX.qml"};
};

} // namespace

QQuickView& view()
{
    return *window;
}

FboInSGRenderer& item()
{
    return *window->rootObject()->findChild<FboInSGRenderer*>("renderer");
}

bool frame()
{
    // The spy connects before the updates are requested, so the swap cannot be missed; wait() then
    // runs the event loop for up to five seconds.
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    item().update();
    window->update();
    return swapped.wait(5000);
}

QImage grab()
{
    return window->grabWindow();
}

const std::string& problem()
{
    return setUpProblem;
}

} // namespace viewporttest

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir configHome;
    if (!configHome.isValid())
        return 1;
    // Must be in the environment before SetUp creates the application and loads the options, or
    // the user's own preferences would be used.
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    qputenv("QSG_RENDER_LOOP", "basic");
    QCoreApplication::setApplicationName("Quennix");
    testing::AddGlobalTestEnvironment(new viewporttest::WindowEnvironment(argc, argv));
    return RUN_ALL_TESTS();
}
