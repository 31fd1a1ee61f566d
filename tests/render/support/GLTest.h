#pragma once

#include <quilm3d/GLFunctions.h>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <string>

// The OpenGL test harness: every GL test binary gets one QGuiApplication and one 3.3 core context on an
// offscreen surface (GLTestMain.cpp). Without such a context the tests fail, they never skip.
namespace gltest {

// Empty when the binary's context is current and 3.3 core, else why it is not.
const std::string& contextProblem();

// Leaves the binary's context not current, and makes it current again.
void releaseContext();
void restoreContext();

// Throws away every error queued so far.
void clearErrors();

// RGBA of one pixel of the framebuffer bound for reading.
glm::u8vec4 readPixel(int x, int y);

// A small single-sampled RGBA8 colour target that tests draw into (or resolve into) and read back.
class TestTarget {
public:
    TestTarget(int width = 160, int height = 100);
    ~TestTarget();
    TestTarget(const TestTarget&) = delete;
    TestTarget& operator=(const TestTarget&) = delete;

    // Binds it for drawing and reading, with the viewport on the whole target.
    void bind() const;
    void clear(const glm::vec4& colour) const;
    glm::u8vec4 pixel(int x, int y) const;
    GLuint id() const { return framebuffer; }
    int width() const { return size.x; }
    int height() const { return size.y; }

private:
    glm::ivec2 size;
    GLuint framebuffer = 0;
    GLuint texture = 0;
};

// Base of every GL test: checks the context first and that a test leaves no GL error behind.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    quilm3d::GLFunctions& gl() { return quilm3d::gl(); }
};

} // namespace gltest

// A pixel within a tolerance per channel, named for the failure message.
#define EXPECT_PIXEL_NEAR(name, actual, expected, tolerance)                                                          \
    EXPECT_PRED_FORMAT4(::gltest::pixelNear, name, actual, expected, tolerance)

namespace gltest {
::testing::AssertionResult pixelNear(const char*, const char*, const char*, const char*, const std::string& name,
                                     const glm::u8vec4& actual, const glm::u8vec4& expected, int tolerance);
}
