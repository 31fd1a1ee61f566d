// The occlusion pass's fixed inputs (kernel, noise) and its targets.
#include <atomic>
#include <thread>

#include <glm/geometric.hpp>

#include <NoiseTexture.h>
#include <SSAO.h>
#include <SSAOKernel.h>

#include "ViewportGLTest.h"

namespace {

using namespace quilm3d;

// Needs no GL context: the kernel is also read from an SSAO object on which initialize was not
// called. The vectors are compared exactly, so every component must repeat to the last bit.
TEST(SSAOKernel, SameEveryCallInTheHemisphereGrowingOutwards)
{
    const std::vector<glm::vec3> kernel = renderer::makeSSAOKernel();
    ASSERT_EQ(kernel.size(), 64u);
    EXPECT_EQ(kernel, renderer::makeSSAOKernel());
    EXPECT_EQ(kernel, renderer::SSAO().getSSAOKernel());
    for (std::size_t i = 0; i < kernel.size(); ++i) {
        // The limit grows with the square of the index: 0.1 at sample 0, 0.325 at sample 32 and
        // about 0.972 at sample 63. It is an upper bound, so a sample may be shorter; 1e-6 allows
        // for rounding.
        const float t = float(i) / 64.0f;
        EXPECT_GE(kernel[i].z, 0.0f) << i;
        EXPECT_LE(glm::length(kernel[i]), 0.1f + 0.9f * t * t + 1e-6f) << i;
    }
    // Seed 1 of the minimal-standard generator: the first draws are 48271 and 182605794, so the first
    // sample points into -x, -y and is scaled by 0.1 (whatever its length was).
    EXPECT_LT(kernel[0].x, 0.0f);
    EXPECT_LT(kernel[0].y, 0.0f);
    EXPECT_LE(glm::length(kernel[0]), 0.1f);
    EXPECT_GT(glm::length(kernel[63]), glm::length(kernel[0]));
}

TEST(SSAONoise, FixedSeedValuesEveryCall)
{
    const std::vector<float> noise = renderer::floatNoiseValues(4, 4);
    // Three floats for each of the 4 x 4 texels.
    ASSERT_EQ(noise.size(), 48u);
    EXPECT_EQ(noise, renderer::floatNoiseValues(4, 4));
    // (r - 1) / 2^31 of the generator's first two outputs, the same in every process.
    EXPECT_FLOAT_EQ(noise[0], 48270.0f / 2147483648.0f);
    EXPECT_FLOAT_EQ(noise[1], 182605793.0f / 2147483648.0f);
    // The third component of the first texel is zero, so it takes no part in the generator checks
    // above.
    EXPECT_EQ(noise[2], 0.0f);
    for (std::size_t i = 0; i < noise.size(); ++i) {
        EXPECT_GE(noise[i], 0.0f);
        EXPECT_LT(noise[i], 1.0f);
    }
}

// The writer stores pairs whose second value is the negated first, so a reader that mixed two
// writes, such as 5 with -4, would break the equality. Whole numbers up to 19999 are exact as
// float, so rounding cannot cause a mismatch.
TEST(SSAORadius, ReadersNeverSeeATornPair)
{
    const renderer::SSAO ssao;
    // Sets up the x == -y rule before the thread starts; the reader may look before the first
    // write.
    ssao.setRadiusAndBias({0.0f, -0.0f});
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 1; i < 20000; ++i)
            ssao.setRadiusAndBias({float(i), float(-i)});
        done = true;
    });
    while (!done) {
        const glm::vec2 pair = ssao.getRadiusAndBias();
        ASSERT_EQ(pair.x, -pair.y);
    }
    // The final value is read after the join, when the last write has certainly happened.
    writer.join();
    EXPECT_EQ(ssao.getRadiusAndBias(), glm::vec2(19999.0f, -19999.0f));
}

using SSAOTargets = ViewportGLTest;

TEST_F(SSAOTargets, InitializeMakesCompleteFloatTargetsAndTheNoiseTexture)
{
    auto& f = gl();
    renderer::SSAO ssao;
    ssao.initialize(64, 48, 1);
    struct Buffer {
        const char* name;
        const Framebuffer* framebuffer;
        std::vector<InternalFormat> formats;
    };
    for (const Buffer& b : {Buffer{"geometry", ssao.getGeometryBuffer(), {InternalFormat::RGBA16F, InternalFormat::RGBA16F}},
                            Buffer{"occlusion", ssao.getColorBuffer(), {InternalFormat::R16F}},
                            Buffer{"blurred", ssao.getSSAORenderResultBuffer(), {InternalFormat::R16F}}}) {
        SCOPED_TRACE(b.name);
        ASSERT_NE(b.framebuffer, nullptr);
        // The completeness query looks at the bound framebuffer, so each one is bound before it is
        // asked.
        b.framebuffer->bind();
        EXPECT_EQ(f.glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        EXPECT_EQ(b.framebuffer->getResolution(), glm::ivec2(64, 48));
        for (std::size_t i = 0; i < b.formats.size(); ++i)
            EXPECT_EQ(b.framebuffer->getColorAttachmentTexture(int(i))->getInternalFormat(), b.formats[i]);
    }
    ssao.resize(30, 20);
    // The buffers are fetched again after the resize, so the check holds whether or not resize
    // replaces the objects.
    EXPECT_EQ(ssao.getGeometryBuffer()->getResolution(), glm::ivec2(30, 20));
    EXPECT_EQ(ssao.getSSAORenderResultBuffer()->getResolution(), glm::ivec2(30, 20));
    f.glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TEST_F(SSAOTargets, NoiseTextureHoldsTheSeededValues)
{
    auto& f = gl();
    const auto texture = renderer::generateFloatNoiseTexture(4, 4);
    EXPECT_EQ(texture->getInternalFormat(), InternalFormat::RGB32F);
    // Starts at -1, which no noise value can be, so a texel the read-back leaves untouched shows
    // as a difference.
    std::vector<float> read(48, -1.0f);
    texture->bind();
    f.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    f.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_FLOAT, read.data());
    // Exact equality works because RGB32F stores the 32-bit floats without conversion loss.
    EXPECT_EQ(read, renderer::floatNoiseValues(4, 4));
    GLint wrap = 0, filter = 0;
    f.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    f.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(wrap, GL_REPEAT);
    EXPECT_EQ(filter, GL_NEAREST);
}

} // namespace
