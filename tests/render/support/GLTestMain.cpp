// One QGuiApplication and one OpenGL 3.3 core context on an offscreen surface for the whole test
// binary. Listing the tests (at build time) needs no display, so the context is made when tests run.
#include "GLTest.h"

#include <Logging.h>
#include <quilm3d/GLStartup.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <memory>

namespace gltest {

namespace {

std::string problem = "the OpenGL test environment did not run";
QOpenGLContext* sharedContext = nullptr;
QOffscreenSurface* sharedSurface = nullptr;

class GLContextEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        initializeLogger();
        // No assertion here: a failed global set-up makes GoogleTest report every test as skipped,
        // while each test failing on its own keeps a broken environment red.
        problem = makeContext();
        sharedContext = context.get();
        sharedSurface = surface.get();
    }

    void TearDown() override
    {
        sharedContext = nullptr;
        sharedSurface = nullptr;
        if (context)
            context->doneCurrent();
        context.reset();
        surface.reset();
        app.reset();
    }

private:
    std::string makeContext()
    {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        if ((platform.isEmpty() || platform.startsWith("xcb")) && qEnvironmentVariableIsEmpty("DISPLAY"))
            return "DISPLAY is not set";
        app = std::make_unique<QGuiApplication>(argc, argv);

        surface = std::make_unique<QOffscreenSurface>();
        surface->setFormat(quilm3d::coreProfileFormat());
        surface->create();
        context = std::make_unique<QOpenGLContext>();
        context->setFormat(surface->requestedFormat());
        if (!context->create())
            return "cannot create an OpenGL context";
        if (!context->makeCurrent(surface.get()))
            return "cannot make the OpenGL context current";
        auto* f = quilm3d::currentGL();
        if (!f)
            return "the context offers no OpenGL 3.3 core functions";
        // The context's own format can claim core while the driver gave something else: ask GL.
        GLint major = 0, minor = 0, profile = 0;
        f->glGetIntegerv(GL_MAJOR_VERSION, &major);
        f->glGetIntegerv(GL_MINOR_VERSION, &minor);
        f->glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
        if (major * 10 + minor < 33)
            return "OpenGL " + std::to_string(major) + "." + std::to_string(minor) + " is older than 3.3";
        if (!(profile & GL_CONTEXT_CORE_PROFILE_BIT))
            return "the OpenGL context is not a core profile";
        return {};
    }

    int argc = 1;
    char name[16] = "quilm3d_gl";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new GLContextEnvironment);

} // namespace

void releaseContext()
{
    if (sharedContext)
        sharedContext->doneCurrent();
}

void restoreContext()
{
    if (sharedContext)
        sharedContext->makeCurrent(sharedSurface);
}

const std::string& contextProblem()
{
    return problem;
}

} // namespace gltest
