#pragma once

#include <string>

#include "support/GLTest.h"

// GL tests of the viewport passes: the built-in programs and the blit quad are made once per binary,
// as the renderer does at start.
class ViewportGLTest : public gltest::GLTest {
protected:
    void SetUp() override;
    // What the start-up logged (at every level).
    static const std::string& startLog();
};
