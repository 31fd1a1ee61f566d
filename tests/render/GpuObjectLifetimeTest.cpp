/*
 * Checks how engine objects release their GL names, once after the context has been released and
 * once while it is still current. The first case passes if the destructors return without
 * crashing; the second reads the names beforehand and asks GL whether they are gone. The fixture
 * brings the context back after every test, since later tests need it.
 */
#include <quilm3d/Framebuffer.h>
#include <quilm3d/ObjectFactories.h>
#include <quilm3d/RenderMesh.h>
#include <quilm3d/ShaderCache.h>

#include "support/ColourQuads.h"
#include "support/GLTest.h"

namespace {

using namespace quilm3d;
using gltest::GLTest;

class GpuObjectLifetime : public GLTest {
protected:
    static std::unique_ptr<Framebuffer> targetWithDepth(int samples)
    {
        // A small target with a colour texture in slot 0 and a render buffer. The framebuffer
        // takes ownership of the texture, so resetting it must free both.
        auto framebuffer = std::make_unique<Framebuffer>(samples, glm::ivec2(8, 8));
        framebuffer->attachColorTexture(0, std::make_unique<RenderTexture>(samples, glm::ivec2(8, 8),
                                                                           RenderTextureTarget::Texture2D,
                                                                           InternalFormat::RGBA8,
                                                                           DataType::UnsignedByte, false));
        framebuffer->attachRenderBuffer();
        return framebuffer;
    }

    void TearDown() override
    {
        // Must come before the base tear-down, which would otherwise run without a context after
        // the first test.
        gltest::restoreContext();
        GLTest::TearDown();
    }
};

// GPU objects that outlive the context (statics released at process exit) must not call into it.
TEST_F(GpuObjectLifetime, ReleasingWithoutACurrentContextDoesNothing)
{
    auto mesh = std::make_unique<RenderMesh>(gltest::twoColourQuads());
    mesh->update();
    auto framebuffer = targetWithDepth(4);
    auto shader = gltest::vertexColourShader();
    auto plane = oiFactoryPlaneXZ("plane");
    // Left in the cache on purpose: the cache is released at process exit, after the context.
    cacheShader("kept until exit", gltest::vertexColourShader());

    gltest::releaseContext();
    // Fatal on purpose: with a context still current, the resets below would prove nothing.
    ASSERT_EQ(currentGL(), nullptr);
    mesh.reset();
    framebuffer.reset();
    shader.reset();
    plane.reset();
    // Purging an unknown name must also be harmless in this state.
    purgeShader("never cached");
}

TEST_F(GpuObjectLifetime, ReleasingWithTheContextFreesTheNames)
{
    auto shader = gltest::vertexColourShader();
    // The names have to be copied now, as the objects that hold them are gone when GL is asked.
    const GLuint program = shader->getProgram();
    const GLuint vertexStage = shader->getVertexShader();
    auto framebuffer = targetWithDepth(1);
    const GLuint framebufferName = framebuffer->getId();
    const GLuint textureName = framebuffer->getColorAttachmentTexture(0)->getId();
    framebuffer->unbind();

    shader.reset();
    framebuffer.reset();
    EXPECT_FALSE(gl().glIsProgram(program));
    // GL keeps a deleted shader alive while it is attached to a program, so this holds only once
    // the program has let go of it too.
    EXPECT_FALSE(gl().glIsShader(vertexStage));
    EXPECT_FALSE(gl().glIsFramebuffer(framebufferName));
    EXPECT_FALSE(gl().glIsTexture(textureName));
}

} // namespace
