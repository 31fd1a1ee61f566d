/*
 * Compares textures and framebuffers with what a live OpenGL context reports about them: formats
 * and sizes come from level 0, texels are read back as RGBA, and multisampled drawing is resolved
 * before its pixels are compared. The fixture's query helpers read the current binding, so a test
 * must bind the texture first or rely on a call that leaves it bound. Framebuffers are built in a
 * fixed order: colour textures, then the render buffer where there is one, then finalize, and only
 * then the readiness check.
 */
#include <quilm3d/Framebuffer.h>
#include <quilm3d/RenderMesh.h>
#include <quilm3d/Texture.h>

#include "support/ColourQuads.h"
#include "support/GLTest.h"
#include "support/LogCapture.h"
#include "support/PngFixture.h"

#include <utility>
#include <vector>

namespace {

using namespace quilm3d;
using gltest::GLTest;
using gltest::QuadPoints;

constexpr auto texture2D = RenderTextureTarget::Texture2D;

class RenderTargetTest : public GLTest {
protected:
    // Reads whatever texture is bound to the target. A failed query leaves the value at 0, which
    // no test expects as a width, height or format.
    GLint level0(GLenum target, GLenum what)
    {
        GLint value = 0;
        gl().glGetTexLevelParameteriv(target, 0, what, &value);
        return value;
    }

    // Works only for the texture bound to GL_TEXTURE_2D, so the calls before it decide which
    // texture is inspected.
    GLint textureParameter(GLenum what)
    {
        GLint value = 0;
        gl().glGetTexParameteriv(GL_TEXTURE_2D, what, &value);
        return value;
    }

    // Level 0 of the bound 2D texture as RGBA bytes, rows bottom-up.
    std::vector<std::uint8_t> rgbaTexels(glm::ivec2 size)
    {
        // Four bytes per texel whatever the stored format is, as OpenGL converts on reading: 5 by
        // 3 texels take 60 bytes. The size must match the bound texture, or the read would not fit
        // the buffer.
        std::vector<std::uint8_t> texels(static_cast<std::size_t>(size.x * size.y * 4));
        // RGBA rows are multiples of 4 bytes, so this alignment adds no padding between them.
        gl().glPixelStorei(GL_PACK_ALIGNMENT, 4);
        gl().glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    }

    // What OpenGL returns as RGBA for texels of `channels` channels.
    static std::vector<std::uint8_t> asRgba(const std::uint8_t* texels, std::size_t count, int channels)
    {
        // Missing green and blue read as 0 and missing alpha as 255, so a one-channel texel of 7
        // becomes 7, 0, 0, 255.
        std::vector<std::uint8_t> rgba;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* t = texels + i * static_cast<std::size_t>(channels);
            rgba.push_back(t[0]);
            rgba.push_back(channels > 1 ? t[1] : 0);
            rgba.push_back(channels > 2 ? t[2] : 0);
            rgba.push_back(channels > 3 ? t[3] : 255);
        }
        return rgba;
    }

    // The unpack and pack row alignments in force. Uploads leave OpenGL's default (4) behind them: the
    // window's scene graph shares the context and expects it for its own uploads.
    std::pair<GLint, GLint> rowAlignments()
    {
        GLint unpack = 0, pack = 0;
        gl().glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
        gl().glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
        return {unpack, pack};
    }

    // OpenGL's own default: rows padded to 4 bytes. Uploads must not depend on it.
    void defaultRowAlignment()
    {
        gl().glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl().glPixelStorei(GL_PACK_ALIGNMENT, 4);
    }
};

// A width of 5 makes the rows of one-channel and three-channel images 5 and 15 bytes long. Read
// with 4-byte alignment they would be taken as 8 and 16 bytes, which shifts every row after the
// first.
TEST_F(RenderTargetTest, ImagesOfAnyRowWidthUploadExactly)
{
    // Indexed by channel count minus one. A PNG with two channels is expected to end up as RGBA8,
    // like one with four.
    const GLint expectedFormat[] = {GL_R8, GL_RGBA8, GL_RGB8, GL_RGBA8};
    for (int channels = 1; channels <= 4; ++channels) {
        SCOPED_TRACE(channels);
        auto image = std::make_shared<Texture>();
        ASSERT_TRUE(image->loadFromMemory(gltest::encodePng(5, 3, channels, gltest::patternPixels(5, 3, channels)),
                                          "pattern"));
        // Set before the upload, so the constructor has to cope with the padded default by itself
        // and put it back afterwards.
        defaultRowAlignment();
        RenderTexture texture(image, texture2D, false);
        EXPECT_EQ(gl().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_EQ(rowAlignments(), std::pair(4, 4));

        texture.bind();
        EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT), expectedFormat[channels - 1]);
        EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 5);
        // The expected bytes use the channel count the loaded image reports, not the one the PNG
        // was encoded with, because loading may change it. The 15 is 5 times 3 texels.
        EXPECT_EQ(rgbaTexels({5, 3}), asRgba(image->getImageData(), 15, image->getNumChannels()));
    }
}

TEST_F(RenderTargetTest, UpdateReplacesLevelZeroWithTightRows)
{
    const auto pixels = gltest::patternPixels(5, 3, 3);
    RenderTexture texture(pixels.data(), {5, 3}, texture2D, InternalFormat::RGB8, DataType::UnsignedByte, false);

    // Set again after construction, so that the update is tested on its own and cannot profit from
    // an alignment the constructor left.
    defaultRowAlignment();
    texture.bind();
    texture.updateTexturaData(pixels.data());
    EXPECT_EQ(rowAlignments(), std::pair(4, 4));
    EXPECT_EQ(rgbaTexels({5, 3}), asRgba(pixels.data(), 15, 3));
}

TEST_F(RenderTargetTest, TargetsOfTheFormatTableAreComplete)
{
    // Integer formats have a sample limit of their own, which may be lower than the one for other
    // colour formats.
    GLint integerSamples = 0;
    gl().glGetIntegerv(GL_MAX_INTEGER_SAMPLES, &integerSamples);
    // Families with colour-renderable formats; their three-channel formats need not be renderable.
    for (int family : {0, 1, 4, 5, 6, 7, 8, 9, 10, 11}) {
        const bool integer = family >= 4 && family <= 9;
        const bool floating = family >= 10;
        for (int channels : {1, 2, 4}) {
            for (int samples : {1, 4}) {
                if (integer && samples > integerSamples)
                    continue;
                // Each family takes four consecutive values, one per channel count: family 10 with
                // two channels gives 10 * 4 + 2 - 1 = 41.
                const auto format = static_cast<InternalFormat>(family * 4 + channels - 1);
                SCOPED_TRACE(testing::Message() << "format " << int(format) << ", samples " << samples);
                Framebuffer framebuffer(samples, {16, 8});
                // The texture gets the framebuffer's own sample count, since attachments with
                // differing counts are rejected.
                framebuffer.attachColorTexture(
                    0, std::make_unique<RenderTexture>(samples, glm::ivec2(16, 8), texture2D, format,
                                                       floating ? DataType::Float : DataType::UnsignedByte, false));
                framebuffer.attachRenderBuffer();
                framebuffer.finalize();
                EXPECT_TRUE(framebuffer.checkReadiness());
                EXPECT_EQ(gl().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            }
        }
    }
    // Every format of the table makes a texture.
    for (int value = 0; value < 48; ++value) {
        SCOPED_TRACE(value);
        // Family 10 starts at 10 * 4 = 40, so this is the same split into floating and other
        // formats as above, and 48 values cover twelve families.
        const bool floating = value >= 40;
        RenderTexture texture(nullptr, {4, 4}, texture2D, static_cast<InternalFormat>(value),
                              floating ? DataType::Float : DataType::UnsignedByte, false);
        EXPECT_EQ(gl().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Asks the driver for the format it really stored, so a wrong table entry that still makes
        // a valid texture is noticed if the driver stores another one.
        EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT),
                  static_cast<GLint>(resolveInternalFormat(static_cast<InternalFormat>(value))));
    }
}

// Pixels of a multisampled framebuffer cannot be read directly, so the picture is drawn into it,
// resolved by a blit into a plain target and checked there.
TEST_F(RenderTargetTest, MultisampledTargetResolvesADrawnMesh)
{
    Framebuffer framebuffer(4, {160, 100});
    framebuffer.attachColorTexture(0, std::make_unique<RenderTexture>(4, glm::ivec2(160, 100), texture2D,
                                                                      InternalFormat::RGBA8, DataType::UnsignedByte,
                                                                      false));
    framebuffer.attachRenderBuffer();
    framebuffer.finalize();
    ASSERT_TRUE(framebuffer.checkReadiness());

    auto shader = gltest::vertexColourShader();
    RenderMesh mesh(gltest::twoColourQuads());
    framebuffer.bind();
    gl().glViewport(0, 0, 160, 100);
    gl().glEnable(GL_DEPTH_TEST);
    // Green appears in neither of the colours expected from the quads, so a green pixel proves
    // that nothing was drawn there.
    gl().glClearColor(0, 1, 0, 1);
    gl().glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    shader->use();
    mesh.update();
    mesh.bind();
    // The null pointer is an offset of 0 into the index buffer recorded in the bound vertex array,
    // so the mesh must be bound at this point.
    gl().glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(*mesh.getIndicesCount()), GL_UNSIGNED_INT, nullptr);
    gl().glBindVertexArray(0);
    gl().glDisable(GL_DEPTH_TEST);
    GLint samples = 0;
    // GL_SAMPLES describes the framebuffer bound for drawing, so it is read before the blit binds
    // another one.
    gl().glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, 4);

    gltest::TestTarget resolved;
    gl().glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.getId());
    gl().glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.id());
    // A resolving blit needs source and destination rectangles of the same size.
    gl().glBlitFramebuffer(0, 0, 160, 100, 0, 0, 160, 100, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    framebuffer.unbind();

    // The three points cover both quads and an area that neither covers. A tolerance of 1 allows
    // for rounding.
    EXPECT_PIXEL_NEAR("left", resolved.pixel(QuadPoints::leftX, QuadPoints::lowY), glm::u8vec4(255, 0, 0, 255), 1);
    EXPECT_PIXEL_NEAR("right", resolved.pixel(QuadPoints::rightX, QuadPoints::lowY), glm::u8vec4(0, 0, 255, 255), 1);
    EXPECT_PIXEL_NEAR("top strip", resolved.pixel(QuadPoints::rightX, QuadPoints::topY), glm::u8vec4(0, 255, 0, 255),
                      1);
}

// A window can shrink to zero size, but a texture without texels would leave the framebuffer
// incomplete, so the size is held at 1 by 1.
TEST_F(RenderTargetTest, ResizeToNothingKeepsOnePixelWithoutError)
{
    for (int samples : {1, 4}) {
        SCOPED_TRACE(samples);
        // The texture is always created as Texture2D, and its sample count decides which OpenGL
        // target it lives on. Queries must name that target.
        const GLenum target = samples == 1 ? GL_TEXTURE_2D : GL_TEXTURE_2D_MULTISAMPLE;
        Framebuffer framebuffer(samples, {32, 16});
        framebuffer.attachColorTexture(0, std::make_unique<RenderTexture>(samples, glm::ivec2(32, 16), texture2D,
                                                                          InternalFormat::RGBA8,
                                                                          DataType::UnsignedByte, false));
        framebuffer.attachRenderBuffer();
        framebuffer.finalize();

        // The second round asks for nothing again when the size is already 1 by 1, so the request
        // and the stored size differ although no change is due.
        for (int again = 0; again < 2; ++again) {
            framebuffer.resize({0, 0});
            EXPECT_EQ(gl().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            EXPECT_EQ(framebuffer.getResolution(), glm::ivec2(1, 1));
            EXPECT_TRUE(framebuffer.checkReadiness());
        }
        framebuffer.getColorAttachmentTexture(0)->bind();
        EXPECT_EQ(level0(target, GL_TEXTURE_WIDTH), 1);
        EXPECT_EQ(level0(target, GL_TEXTURE_HEIGHT), 1);

        // The smallest size must not be a dead end: growing again has to give the attachment real
        // storage and keep the framebuffer complete.
        framebuffer.resize({40, 20});
        framebuffer.getColorAttachmentTexture(0)->bind();
        EXPECT_EQ(level0(target, GL_TEXTURE_WIDTH), 40);
        EXPECT_TRUE(framebuffer.checkReadiness());
        gl().glBindTexture(target, 0);
    }
}

// Uses a second texture as a marker in the binding: a resize that does any work displaces it, one
// that returns early does not.
TEST_F(RenderTargetTest, ResizeToTheSameSizeLeavesTheBindingAlone)
{
    RenderTexture texture(1, {8, 8}, texture2D, InternalFormat::RGBA8, DataType::UnsignedByte, false);
    GLuint other = 0;
    gl().glGenTextures(1, &other);
    gl().glBindTexture(GL_TEXTURE_2D, other);
    texture.resize({8, 8});
    GLint bound = 0;
    gl().glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(other));
    // A real change has to bind the texture to give it new storage, and it ends with nothing bound
    // instead of restoring the marker.
    texture.resize({4, 2});
    gl().glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    gl().glDeleteTextures(1, &other);
}

TEST_F(RenderTargetTest, WrapFilterAndAnisotropySettings)
{
    // No bind follows, so the first queries also rely on the constructor leaving the new texture
    // bound.
    RenderTexture mipmapped(1, {8, 8}, texture2D, InternalFormat::RGBA8, DataType::UnsignedByte, true);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    mipmapped.setTextureFilter(TextureFilter::Nearest, TextureFilter::Nearest);
    // With mipmaps, Nearest applies within a level while the blend between levels stays linear.
    // The texture without mipmaps below gets plain GL_NEAREST.
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    // The two filters are handled separately: the unknown first one keeps its old value while the
    // valid second one is still applied.
    mipmapped.setTextureFilter(static_cast<TextureFilter>(5), TextureFilter::Linear);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_LINEAR) << "unknown filters change nothing";
    EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);

    RenderTexture plain(1, {8, 8}, texture2D, InternalFormat::RGBA8, DataType::UnsignedByte, false);
    plain.setTextureFilter(TextureFilter::Nearest, TextureFilter::Linear);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    // With nothing bound, the queries below can only see the new modes if setTextureWrap binds the
    // texture itself.
    gl().glBindTexture(GL_TEXTURE_2D, 0);
    plain.setTextureWrap(WrapMode::ClampToEdge, WrapMode::MirroredRepeat, WrapMode::Repeat);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GL_MIRRORED_REPEAT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_R), GL_REPEAT);

    GLfloat largest = 0, set = 0;
    gl().glGetFloatv(0x84FF, &largest);
    // A limit below 2 would make the last check fail, as the requested 2 could not be set
    // unchanged.
    ASSERT_GE(largest, 2.f);
    plain.setMaxAnisotropy(1000.f);
    gl().glGetTexParameterfv(GL_TEXTURE_2D, 0x84FE, &set);
    // A request of 1000 is cut down to the limit of the context, while the 2 below lies within it
    // and is kept.
    EXPECT_EQ(set, largest);
    plain.setMaxAnisotropy(2.f);
    gl().glGetTexParameterfv(GL_TEXTURE_2D, 0x84FE, &set);
    EXPECT_EQ(set, 2.f);
}

// Attachment slot i must become draw buffer i, and the slots after the last attachment stay
// GL_NONE.
TEST_F(RenderTargetTest, ColourAttachmentsBecomeDrawBuffersInOrder)
{
    Framebuffer framebuffer(1, {8, 8});
    auto first = std::make_unique<RenderTexture>(1, glm::ivec2(8, 8), texture2D, InternalFormat::RGBA8,
                                                 DataType::UnsignedByte, false);
    auto second = std::make_unique<RenderTexture>(1, glm::ivec2(8, 8), texture2D, InternalFormat::R16F,
                                                  DataType::Float, false);
    // Ownership moves into the framebuffer, so the address is kept to recognise the texture later.
    RenderTexture* secondPointer = second.get();
    framebuffer.attachColorTexture(0, std::move(first));
    framebuffer.attachColorTexture(1, std::move(second));
    framebuffer.finalize();

    GLint buffers[3] = {};
    for (int i = 0; i < 3; ++i)
        gl().glGetIntegerv(GL_DRAW_BUFFER0 + i, &buffers[i]);
    EXPECT_EQ(buffers[0], GL_COLOR_ATTACHMENT0);
    EXPECT_EQ(buffers[1], GL_COLOR_ATTACHMENT1);
    EXPECT_EQ(buffers[2], GL_NONE);
    EXPECT_EQ(framebuffer.getColorAttachmentTexture(1), secondPointer);
    EXPECT_TRUE(framebuffer.checkReadiness());

    LogCapture log;
    // Four samples against a texture with one: the mismatch is reported in the log and does not
    // end the process.
    Framebuffer mixed(4, {8, 8});
    mixed.attachColorTexture(0, std::make_unique<RenderTexture>(1, glm::ivec2(8, 8), texture2D,
                                                                InternalFormat::RGBA8, DataType::UnsignedByte, false));
    EXPECT_TRUE(log.contains("error Insane: when using framebuffer all color attachment textures must have same "
                             "samples count as the framebuffer"));
    // OpenGL holds an error until it is read, so one raised by the mismatch would otherwise turn
    // up in a later check.
    gltest::clearErrors();
}

} // namespace
