/*
 * Wraps each GL test in a context check and an error check, and gives it an offscreen target to
 * draw into and read back. SetUp drains old errors, the test draws into a TestTarget and compares
 * pixels through pixelNear, and TearDown reports a leftover error and resets the bindings. A
 * TestTarget needs the context current from construction to destruction, since both ends call GL.
 */
#include "GLTest.h"

#include <cstdlib>
#include <glm/gtx/string_cast.hpp>

namespace gltest {

void clearErrors()
{
    auto& f = quilm3d::gl();
    // GL can hold more than one error flag, hence the loop. The limit of 32 ends it even if
    // glGetError keeps reporting an error, as it may without a current context.
    for (int i = 0; i < 32 && f.glGetError() != GL_NO_ERROR; ++i) {
    }
}

glm::u8vec4 readPixel(int x, int y)
{
    auto& f = quilm3d::gl();
    glm::u8vec4 rgba(0);
    f.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    f.glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &rgba);
    return rgba;
}

TestTarget::TestTarget(int width, int height) : size(width, height)
{
    auto& f = quilm3d::gl();
    f.glGenTextures(1, &texture);
    f.glBindTexture(GL_TEXTURE_2D, texture);
    f.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and only level 0 exists here, so sampling the
    // texture would otherwise find it incomplete.
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    f.glBindTexture(GL_TEXTURE_2D, 0);
    f.glGenFramebuffers(1, &framebuffer);
    f.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    f.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    EXPECT_EQ(f.glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    f.glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TestTarget::~TestTarget()
{
    auto& f = quilm3d::gl();
    f.glDeleteFramebuffers(1, &framebuffer);
    f.glDeleteTextures(1, &texture);
}

void TestTarget::bind() const
{
    auto& f = quilm3d::gl();
    f.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    f.glViewport(0, 0, size.x, size.y);
}

void TestTarget::clear(const glm::vec4& colour) const
{
    bind();
    auto& f = quilm3d::gl();
    f.glClearColor(colour.r, colour.g, colour.b, colour.a);
    f.glClear(GL_COLOR_BUFFER_BIT);
}

glm::u8vec4 TestTarget::pixel(int x, int y) const
{
    // Only the read binding changes, so a test can check this target while drawing into another.
    // The binding stays in place afterwards.
    quilm3d::gl().glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    return readPixel(x, y);
}

void GLTest::SetUp()
{
    ASSERT_EQ(contextProblem(), "") << "no OpenGL 3.3 core context, run the GL tests under xvfb-run";
    clearErrors();
}

void GLTest::TearDown()
{
    // GoogleTest still runs TearDown after a fatal failure in SetUp, so GL must not be touched
    // here when there is no usable context.
    if (!contextProblem().empty())
        return;
    auto& f = quilm3d::gl();
    EXPECT_EQ(f.glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the test left an OpenGL error behind";
    f.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    f.glUseProgram(0);
}

::testing::AssertionResult pixelNear(const char*, const char*, const char*, const char*, const std::string& name,
                                     const glm::u8vec4& actual, const glm::u8vec4& expected, int tolerance)
{
    // The tolerance is inclusive and applies to each channel, alpha too: with expected 128 and
    // tolerance 2, 126 to 130 pass. The first channel outside it fails the whole pixel.
    for (int c = 0; c < 4; ++c) {
        if (std::abs(int(actual[c]) - int(expected[c])) > tolerance)
            return ::testing::AssertionFailure() << "pixel " << name << " is " << glm::to_string(glm::ivec4(actual))
                                                 << ", expected " << glm::to_string(glm::ivec4(expected))
                                                 << " within " << tolerance;
    }
    return ::testing::AssertionSuccess();
}

} // namespace gltest
