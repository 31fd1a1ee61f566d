/*
 * Runs the base GL set-up for every test, then initialises the renderer and compiles the embedded
 * shaders on the first successful one, keeping the log for startLog().
 */
#include "ViewportGLTest.h"

#include <BuiltinShaders.h>
#include <Blit.h>

#include "support/LogCapture.h"

namespace {
std::string logged;
}

void ViewportGLTest::SetUp()
{
    gltest::GLTest::SetUp();
    // A fatal failure in the base only leaves the base function, so it is checked before GL is
    // used.
    if (HasFatalFailure())
        return;
    static const bool ready = [] {
        LogCapture capture;
        renderer::initGL();
        compileEmbeddedShaders();
        logged = capture.text();
        return true;
    }();
    (void)ready;
}

const std::string& ViewportGLTest::startLog()
{
    return logged;
}
