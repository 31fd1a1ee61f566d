#include "ViewportGLTest.h"

#include <BuiltinShaders.h>
#include <Blit.h>

void ViewportGLTest::SetUp()
{
    gltest::GLTest::SetUp();
    if (HasFatalFailure())
        return;
    static const bool ready = [] {
        compileEmbeddedShaders();
        renderer::initGL();
        return true;
    }();
    (void)ready;
}
