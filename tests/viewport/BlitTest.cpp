// The blit quad: placement in pixel units, the upright texture, and the viewport it sets for itself.
#include <cmath>

#include <glm/common.hpp>

#include <quilm3d/RenderTexture.h>
#include <quilm3d/ShaderCache.h>
#include <Blit.h>

#include "ViewportGLTest.h"

namespace {

using Blit = ViewportGLTest;
using gltest::TestTarget;

glm::u8vec4 toBytes(const glm::vec4& c)
{
    return glm::u8vec4(glm::round(glm::clamp(c, 0.0f, 1.0f) * 255.0f));
}

// The background gradient at pixel (x, y) of a w x h target, as the program defines it.
glm::vec4 gradientAt(int x, int y, int w, int h, glm::vec4 centre, glm::vec4 border)
{
    const glm::vec2 p = 2.0f * glm::vec2(x + 0.5f, y + 0.5f) / glm::vec2(w, h) - 1.0f;
    const float d = glm::length(p) - 0.5f;
    return glm::mix(centre, border, glm::smoothstep(0.0f, 1.0f, d));
}

void drawGradient(const TestTarget& target, glm::vec4 centre, glm::vec4 border)
{
    const quilm3d::Shader* shader = quilm3d::getShader("radialGradient");
    ASSERT_NE(shader, nullptr);
    shader->use();
    shader->setUniform("colorCenter", centre);
    shader->setUniform("colorBorder", border);
    const glm::vec2 resolution(target.width(), target.height());
    shader->setUniform("resolution", resolution);
    renderer::blit(*shader, resolution, {0.0f, 0.0f}, resolution);
}

TEST_F(Blit, RadialGradientCentreAndCorners)
{
    TestTarget target(160, 100);
    target.clear({0, 0, 0, 1});
    const glm::vec4 centre(0.9f, 0.6f, 0.2f, 1.0f), border(0.1f, 0.2f, 0.5f, 1.0f);
    drawGradient(target, centre, border);

    struct Probe {
        const char* name;
        int x, y;
    };
    for (const Probe& p : {Probe{"centre", 80, 50}, {"inner ring", 100, 60}, {"bottom left", 0, 0}, {"top right", 159, 99},
                           {"left edge", 0, 50}, {"top edge", 80, 99}})
        EXPECT_PIXEL_NEAR(p.name, target.pixel(p.x, p.y), toBytes(gradientAt(p.x, p.y, 160, 100, centre, border)), 2);
    EXPECT_PIXEL_NEAR("centre is the centre colour", target.pixel(80, 50), toBytes(centre), 1);
}

// A UV icon leaves a 144 x 144 viewport behind; a pass drawn after it must still cover its own target.
TEST_F(Blit, CoversItsTargetAfterAForeignViewport)
{
    const glm::vec4 centre(1.0f, 1.0f, 1.0f, 1.0f), border(0.0f, 0.0f, 1.0f, 1.0f);
    TestTarget plain(320, 200), afterIcon(320, 200);
    plain.clear({0, 0, 0, 1});
    drawGradient(plain, centre, border);
    afterIcon.clear({0, 0, 0, 1});
    gl().glViewport(0, 0, 144, 144);
    drawGradient(afterIcon, centre, border);
    for (int y = 0; y < 200; y += 13)
        for (int x = 0; x < 320; x += 17)
            ASSERT_EQ(afterIcon.pixel(x, y), plain.pixel(x, y)) << "at " << x << "," << y;
}

TEST_F(Blit, SimpleBlitPlacesTheTextureInPixelsFromTheTopLeft)
{
    // A 2 x 2 texture: bottom row (v = 0) red, green; top row (v = 1) blue, white.
    using namespace quilm3d;
    auto& f = gl();
    TestTarget target(160, 100);
    target.clear({0, 0, 0, 1});
    const std::uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    RenderTexture texture(texels, {2, 2}, RenderTextureTarget::Texture2D, InternalFormat::RGBA8, DataType::UnsignedByte, false);
    texture.bind();
    texture.updateTexturaData(texels);
    texture.setTextureFilter(TextureFilter::Nearest, TextureFilter::Nearest);
    target.bind();
    f.glViewport(0, 0, 144, 144); // left behind by an icon
    // Pixel rectangle x 40..80, y 10..50 from the top: GL rows 50..90.
    renderer::simpleBlit({160.0f, 100.0f}, texture, {40.0f, 10.0f}, {40.0f, 40.0f});

    EXPECT_PIXEL_NEAR("top left of the quad shows the texture's top left", target.pixel(45, 85), glm::u8vec4(0, 0, 255, 255), 0);
    EXPECT_PIXEL_NEAR("top right", target.pixel(75, 85), glm::u8vec4(255, 255, 255, 255), 0);
    EXPECT_PIXEL_NEAR("bottom left", target.pixel(45, 55), glm::u8vec4(255, 0, 0, 255), 0);
    EXPECT_PIXEL_NEAR("bottom right", target.pixel(75, 55), glm::u8vec4(0, 255, 0, 255), 0);
    EXPECT_PIXEL_NEAR("left of the quad", target.pixel(38, 70), glm::u8vec4(0, 0, 0, 255), 0);
    EXPECT_PIXEL_NEAR("right of the quad", target.pixel(81, 70), glm::u8vec4(0, 0, 0, 255), 0);
    EXPECT_PIXEL_NEAR("above the quad", target.pixel(60, 91), glm::u8vec4(0, 0, 0, 255), 0);
    EXPECT_PIXEL_NEAR("below the quad", target.pixel(60, 48), glm::u8vec4(0, 0, 0, 255), 0);
    GLboolean depthTest = GL_FALSE, depthWrites = GL_FALSE;
    f.glGetBooleanv(GL_DEPTH_TEST, &depthTest);
    f.glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthTest && depthWrites) << "depth test and writes are on again after the blit";
}

} // namespace
