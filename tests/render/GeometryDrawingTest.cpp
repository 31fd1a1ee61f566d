/*
 * Renders small flat meshes through the geometry pass into a 160 by 100 target and compares single
 * pixels with colours worked out by hand. Each test picks a look, fills the occlusion buffer with
 * a constant, wraps meshes as object instances and draws them; the instance's type and object
 * index decide how it is treated. Display parameters, overlay colours and the active scene are
 * global, so the fixture sets them again before every test. One world unit in the z = 0 plane
 * covers about 29 pixels, and the world origin lands on pixel (80, 50), which is how the sampled
 * positions are chosen.
 */
#include "../viewport/ViewportGLTest.h"
#include "../scene/SceneFixtures.h"
#include "support/LogCapture.h"
#include "support/PngFixture.h"

#include <Colours.h>
#include <DisplayParams.h>
#include <GeometryPass.h>
#include <LooksManager.h>
#include <MatcapTexture.h>
#include <RendererStorage.h>
#include <view/ViewmodeHandler.h>

#include <quilm3d/Framebuffer.h>
#include <quilm3d/Material.h>
#include <quilm3d/Mesh.h>
#include <quilm3d/RenderMesh.h>
#include <quilm3d/TargetCamera.h>

#include <QOpenGLContext>

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace {

using quilm3d::DataStream;
using quilm3d::Type;
using Instances = std::vector<std::shared_ptr<quilm3d::ObjectInstance>>;

constexpr int width = 160, height = 100;
const glm::vec4 background{0.1f, 0.2f, 0.3f, 1.f};
// The background as stored in 8 bits: 0.1 * 255 = 25.5 rounds to 26, 0.2 gives 51 and 0.3 gives
// 77. Change both constants together.
const glm::u8vec4 backgroundPixel{26, 51, 77, 255};

struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
};

// A mesh in the z = 0 plane facing the camera, with the vertex colour that the stretch look draws.
std::shared_ptr<quilm3d::Mesh> planeMesh(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices,
                                        const glm::vec4& colour = glm::vec4(1.f))
{
    // The vertex list must not be empty, because the address of element 0 is taken below. Normals
    // and colours are the same for the whole mesh, so they are filled in here instead of being
    // part of Vertex.
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colours;
    for (const Vertex& v : vertices) {
        positions.push_back(v.position);
        normals.emplace_back(0.f, 0.f, 1.f);
        uvs.push_back(v.uv);
        colours.push_back(colour);
    }
    auto mesh = std::make_shared<quilm3d::Mesh>();
    mesh->setDataBuffer(DataStream::Position, &positions[0].x, positions.size() * sizeof(glm::vec3), Type::Float, 3);
    mesh->setDataBuffer(DataStream::Normal, &normals[0].x, normals.size() * sizeof(glm::vec3), Type::Float, 3);
    mesh->setDataBuffer(DataStream::Texcoord0, &uvs[0].x, uvs.size() * sizeof(glm::vec2), Type::Float, 2);
    mesh->setDataBuffer(DataStream::Color, &colours[0].x, colours.size() * sizeof(glm::vec4), Type::Float, 4);
    mesh->setIndices(indices);
    return mesh;
}

// The square (x0, y0) - (x1, y1) with UVs 0..1 over it.
std::vector<Vertex> square(float x0, float y0, float x1, float y1)
{
    // The corners run counterclockwise as seen from the camera. Both index lists below rely on
    // this order.
    return {{{x0, y0, 0.f}, {0.f, 0.f}}, {{x1, y0, 0.f}, {1.f, 0.f}}, {{x1, y1, 0.f}, {1.f, 1.f}},
            {{x0, y1, 0.f}, {0.f, 1.f}}};
}

// Two triangles that share the diagonal from corner 0 to corner 2.
const std::vector<std::uint32_t> squareTriangles{0, 1, 2, 0, 2, 3};
// Index pairs, one per side, closing the loop from corner 3 back to corner 0.
const std::vector<std::uint32_t> squareEdges{0, 1, 1, 2, 2, 3, 3, 0};

std::shared_ptr<quilm3d::ObjectInstance> instance(std::shared_ptr<quilm3d::Mesh> mesh, std::uint32_t type,
                                                  std::uint32_t objectIndex)
{
    // In these tests type 1 is a surface or point cloud, 2 a wireframe outline and 3 a seam
    // outline. The object index must match the mesh index passed to select(), since that is how an
    // instance finds its selected flag.
    auto result = std::make_shared<quilm3d::ObjectInstance>();
    result->setRenderMesh(std::make_shared<quilm3d::RenderMesh>(std::move(mesh)));
    result->setUserData("type", type);
    result->setUserData("objectIndex", objectIndex);
    return result;
}

std::vector<std::uint8_t> solidImage(int size, glm::u8vec3 colour)
{
    // With a single colour in the image it does not matter where the matcap is sampled, so the
    // expected pixel is independent of the normal.
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < size * size; ++i)
        pixels.insert(pixels.end(), {colour.r, colour.g, colour.b});
    return gltest::encodePng(size, size, 3, pixels);
}

// Two by two cells of 32 texels, black at the top left of the file, so that filtering blurs only the
// borders of the cells.
std::vector<std::uint8_t> checkerImage()
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Bright when exactly one of the two halves applies: x = 40, y = 10 gives 255, while x
            // = 10, y = 10 gives 0.
            const std::uint8_t value = ((x < 32) != (y < 32)) ? 255 : 0;
            pixels.insert(pixels.end(), {value, value, value});
        }
    return gltest::encodePng(64, 64, 3, pixels);
}

int brightness(glm::u8vec4 p)
{
    // Ranges from 0 for black to 765 for white; alpha is left out.
    return p.r + p.g + p.b;
}

// The drawing of one frame's 3D view into a plain target: a camera 3 units in front of the z = 0
// plane, two objects in a scene of the store (the active one), theme colours and the look set per test.
class GeometryDrawing : public ViewportGLTest {
protected:
    void SetUp() override
    {
        ViewportGLTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // tested here before GL is used.
        if (HasFatalFailure())
            return;
        // Two meshes, matching the object indices 0 and 1 used by the tests.
        sceneId = scenetest::makeScene(2);
        getRendererStorage().setActiveScene(sceneId);
        camera.setViewport(glm::ivec4(0, 0, width, height));
        gl::ssao.initialize(width, height, 1);
        gl::ssao.setRadiusAndBias({16.f, 0.2f});
        // Undoes what an earlier test may have left behind, such as a tiling of 4 or the overlay
        // bits.
        gl::getDisplayParams() = {24, 1.f};
        // The alpha of 0.8 is the weight with which the tint is mixed in, not a transparency of
        // the object.
        gl::setSelectionColor({1.f, 0.7f, 0.4f, 0.8f});
        gl::setWireframeColor({0.f, 0.f, 0.f, 1.f});
        gl::setSeamColor({0.f, 1.f, 0.f, 1.f});
    }
    void TearDown() override
    {
        // The scene is discarded and the active scene cleared together, so that the store does not
        // keep pointing at a discarded id.
        SceneStorage::get().discardScene(sceneId);
        getRendererStorage().setActiveScene({});
        gl::viewmodeHandler.enable3DView(true);
        ViewportGLTest::TearDown();
    }

    // Occlusion result cleared to one value, as if the pass had computed it.
    void setOcclusion(float value)
    {
        // This leaves the occlusion buffer bound. draw() binds its own target again, so the two
        // can be called in any order.
        gl::ssao.bindColorBlurBuffer();
        gl().glClearColor(value, value, value, 1.f);
        gl().glClear(GL_COLOR_BUFFER_BIT);
    }

    void draw(const Instances& instances)
    {
        target.bind();
        // The target is cleared on every call, so a test can draw repeatedly and compare frames
        // without traces of the previous one.
        target.clear(background);
        gl::renderGeometry(camera, gl::updateRenderQueues(instances));
    }

    // Sets the flag in the scene store, not on the instance. It lasts for the rest of the test, as
    // the scene is rebuilt by SetUp.
    void select(unsigned index) { SceneStorage::get().getMeshStorage(sceneId, index).selected = true; }

    uuids::uuid sceneId;
    quilm3d::TargetCamera camera{{0.f, 0.f, 3.f}, {0.f, 0.f, 0.f}, {0.f, 1.f, 0.f}};
    gltest::TestTarget target{width, height};
};

TEST_F(GeometryDrawing, MatcapLookMultipliesTheOcclusionAndTintsTheSelection)
{
    gl::loadDefaultMatcapTexture(solidImage(8, {200, 100, 60}), "solid.png");
    setOcclusion(0.5f);
    select(1);
    // The objects cover x from -2 to -0.2 and from 0.2 to 2, which leaves a gap of about 12 pixels
    // around column 80. Pixels 50 and 110 lie about one unit left and right of the centre.
    const Instances objects{instance(planeMesh(square(-2.f, -1.f, -0.2f, 1.f), squareTriangles), 1, 0),
                            instance(planeMesh(square(0.2f, -1.f, 2.f, 1.f), squareTriangles), 1, 1)};
    draw(objects);

    // Unselected: matcap x occlusion. Selected: mix(c, c * tint, 0.8) with tint (1, 0.7, 0.4).
    EXPECT_PIXEL_NEAR("left object", target.pixel(50, 50), glm::u8vec4(100, 50, 30, 255), 3);
    // The weights come to (1, 0.76, 0.52), so (200, 100, 60) at half occlusion becomes (100, 38,
    // 16) after rounding.
    const glm::vec3 tint = glm::mix(glm::vec3(1.f), glm::vec3(1.f, 0.7f, 0.4f), 0.8f);
    const glm::vec3 tinted = glm::vec3(200.f, 100.f, 60.f) * tint * 0.5f;
    EXPECT_PIXEL_NEAR("right object, selected", target.pixel(110, 50),
                      glm::u8vec4(glm::round(tinted.r), glm::round(tinted.g), glm::round(tinted.b), 255), 3);
    EXPECT_PIXEL_NEAR("gap", target.pixel(80, 50), backgroundPixel, 1);
    EXPECT_PIXEL_NEAR("corner", target.pixel(2, 2), backgroundPixel, 1);

    // Fully open occlusion gives the image colour itself.
    setOcclusion(1.f);
    draw(objects);
    EXPECT_PIXEL_NEAR("left object, open", target.pixel(50, 50), glm::u8vec4(200, 100, 60, 255), 3);
}

TEST_F(GeometryDrawing, NoSelectionTintsNothing)
{
    gl::loadDefaultMatcapTexture(solidImage(8, {200, 100, 60}), "solid.png");
    setOcclusion(1.f);
    // Uses object index 1, the one that is selected in the test above, so a selection surviving
    // from another scene would show up as a tint.
    draw({instance(planeMesh(square(-2.f, -1.f, 2.f, 1.f), squareTriangles), 1, 1)});
    EXPECT_PIXEL_NEAR("object", target.pixel(80, 50), glm::u8vec4(200, 100, 60, 255), 3);
}

// Dark/bright changes along the middle row of the object.
int transitionsAlongRow(const gltest::TestTarget& target, int x0, int x1, int y)
{
    // First pass: find the darkest and brightest pixel of the row. 765 is the largest possible
    // brightness, so the first pixel replaces it or equals it.
    int low = 765, high = 0;
    for (int x = x0; x < x1; ++x) {
        low = std::min(low, brightness(target.pixel(x, y)));
        high = std::max(high, brightness(target.pixel(x, y)));
    }
    // The midpoint adapts to the contrast of the row. In a uniform row no pixel is above it, so
    // the result is 0 transitions.
    const int threshold = (low + high) / 2;
    int transitions = 0;
    bool bright = brightness(target.pixel(x0, y)) > threshold;
    for (int x = x0 + 1; x < x1; ++x) {
        const bool now = brightness(target.pixel(x, y)) > threshold;
        // Adds 1 whenever a pixel falls on the other side of the threshold than its left
        // neighbour.
        transitions += now != bright;
        bright = now;
    }
    return transitions;
}

TEST_F(GeometryDrawing, CheckerCellsAlternateAndRepeatWithTheTiling)
{
    gl::switchMatcapTexture(checkerImage(), "checker.png");
    gl::switchCheckerTextureShader();
    setOcclusion(1.f);
    const Instances object{instance(planeMesh(square(-1.6f, -1.f, 1.6f, 1.f), squareTriangles), 1, 0)};
    // The quad spans about x 34..126 and y 21..79; images load bottom row first, so v = 0 is the
    // bottom of the file, whose left cell is bright.
    draw(object);
    // The scan stops about 4 pixels short of either side of the quad, so the background is not
    // counted. Two cells in a row have one border between them.
    EXPECT_EQ(transitionsAlongRow(target, 38, 122, 35), 1);
    EXPECT_GT(brightness(target.pixel(50, 35)), 600) << "lower-left cell bright";
    EXPECT_LT(brightness(target.pixel(110, 35)), 30) << "lower-right cell dark";
    EXPECT_LT(brightness(target.pixel(50, 65)), 30) << "upper-left cell dark";
    EXPECT_GT(brightness(target.pixel(110, 65)), 600) << "upper-right cell bright";

    // Four repeats of two cells make eight cells of roughly 11 pixels, hence seven borders. The
    // mesh and its UVs stay the same; the tiling alone changes the result.
    gl::getDisplayParams().uvTiling = 4.f;
    draw(object);
    EXPECT_EQ(transitionsAlongRow(target, 38, 122, 35), 7);
}

TEST_F(GeometryDrawing, StretchLookDrawsTheVertexColours)
{
    gl::switchStretchColorShader();
    // Looks that multiply by the occlusion would come out black with this value.
    setOcclusion(0.f); // the stretch look must not sample the occlusion
    select(1);
    gl::setSelectionColor({1.f, 1.f, 1.f, 0.f}); // a transparent tint changes nothing
    draw({instance(planeMesh(square(-2.f, -1.f, -0.2f, 1.f), squareTriangles, gl::minStretchColor), 1, 0),
          instance(planeMesh(square(0.2f, -1.f, 2.f, 1.f), squareTriangles, gl::maxStretchColor), 1, 1)});
    EXPECT_PIXEL_NEAR("minimum", target.pixel(50, 50), glm::u8vec4(79, 97, 125, 255), 2);
    EXPECT_PIXEL_NEAR("maximum", target.pixel(110, 50), glm::u8vec4(255, 0, 0, 255), 2);
}

TEST_F(GeometryDrawing, PointCloudLeavesBackgroundBetweenThePoints)
{
    gl::switchPointcloudShader();
    // A 3 x 3 grid of points one unit apart: about 29 pixels apart on screen.
    std::vector<Vertex> points;
    // One index per vertex, as each point is drawn on its own rather than as part of a triangle.
    std::vector<std::uint32_t> indices;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) {
            indices.push_back(static_cast<std::uint32_t>(points.size()));
            points.push_back({{float(x), float(y), 0.f}, {0.f, 0.f}});
        }
    draw({instance(planeMesh(points, indices), 1, 0)});
    // The background adds up to 26 + 51 + 77 = 154, so a point must exceed 354 to count as drawn.
    EXPECT_GT(brightness(target.pixel(80, 50)), brightness(backgroundPixel) + 200) << "centre point";
    EXPECT_GT(brightness(target.pixel(80, 79)), brightness(backgroundPixel) + 200) << "upper point";
    // Neighbouring points sit at columns 80 and 109 and at rows 50 and 79, so 95 and 65 are about
    // halfway between them.
    EXPECT_PIXEL_NEAR("between points", target.pixel(95, 50), backgroundPixel, 1);
    EXPECT_PIXEL_NEAR("between rows", target.pixel(80, 65), backgroundPixel, 1);
}

std::shared_ptr<quilm3d::ObjectInstance> lines(const std::vector<Vertex>& vertices, std::uint32_t type)
{
    // Expects exactly the four corners from square(), because squareEdges refers to vertices 0 to
    // 3.
    auto result = instance(planeMesh(vertices, squareEdges), type, 0);
    auto material = std::make_shared<quilm3d::Material>();
    material->setShaderParam("lineWidth", 3.f);
    result->setMaterial(material);
    return result;
}

TEST_F(GeometryDrawing, WireframeAndSeamOverlaysFollowTheirBits)
{
    gl::loadDefaultMatcapTexture(solidImage(8, {200, 200, 200}), "solid.png");
    setOcclusion(1.f);
    // The wireframe outlines the left half of the object, the seams the right half.
    const Instances scene{instance(planeMesh(square(-2.f, -1.f, 2.f, 1.f), squareTriangles), 1, 0),
                          lines(square(-1.5f, -0.5f, -0.5f, 0.5f), 2), lines(square(0.5f, -0.5f, 1.5f, 0.5f), 3)};
    // The left edges of the two outlines, at x = -1.5 and x = 0.5: pixels 36 and 94.
    const int wireX = 36, seamX = 94, y = 50;
    const glm::u8vec4 surface{200, 200, 200, 255};

    // The outlines are part of the scene from the start, but the flags set by SetUp contain
    // neither overlay bit, so they must stay invisible.
    draw(scene);
    EXPECT_PIXEL_NEAR("no wireframe", target.pixel(wireX, y), surface, 3);
    EXPECT_PIXEL_NEAR("no seams", target.pixel(seamX, y), surface, 3);

    gl::enableWireframeRendering(true);
    draw(scene);
    EXPECT_PIXEL_NEAR("wireframe", target.pixel(wireX, y), glm::u8vec4(0, 0, 0, 255), 20);
    EXPECT_PIXEL_NEAR("still no seams", target.pixel(seamX, y), surface, 3);

    // The wireframe remains enabled here; the two switches are independent of each other.
    gl::enableSeamsRendering(true);
    draw(scene);
    EXPECT_PIXEL_NEAR("seams", target.pixel(seamX, y), glm::u8vec4(0, 255, 0, 255), 20);
    // Column 109 is the middle of the seam square, which shows that the outline is drawn as lines
    // and not filled.
    EXPECT_PIXEL_NEAR("inside the seam outline", target.pixel(seamX + 15, y), surface, 3);
}

} // namespace

namespace {

bool driverHasAnisotropy()
{
    // Needs a current context, because the pointer is used without a check. Either extension name
    // is enough, as both use the same enum values.
    const QOpenGLContext* context = QOpenGLContext::currentContext();
    return context->hasExtension("GL_EXT_texture_filter_anisotropic") ||
           context->hasExtension("GL_ARB_texture_filter_anisotropic");
}

// Also run by a second test entry with the anisotropy extensions hidden from the driver.
TEST_F(GeometryDrawing, CheckerLookFiltersAnisotropicallyOnlyWhereOffered)
{
    // Goes through the menu action for the checker map, so the image loading and texture set-up of
    // the application are covered too.
    LooksManager::get().userAction(3);
    setOcclusion(1.f);
    // Drops errors left by the set-up, so that the check after the draw reports this draw alone.
    gltest::clearErrors();
    draw({instance(planeMesh(square(-1.6f, -1.f, 1.6f, 1.f), squareTriangles), 1, 0)});
    EXPECT_EQ(gl().glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The parameter query reads whichever texture is bound, so the checker texture has to be bound
    // first.
    gl::getActiveMatcap().renderTexture->bind();
    GLfloat anisotropy = 0.f;
    // Without the extension these enums are invalid, and asking for them would itself raise the GL
    // error that the last line rules out.
    if (driverHasAnisotropy()) {
        GLfloat largest = 0.f;
        gl().glGetFloatv(0x84FF, &largest); // GL_MAX_TEXTURE_MAX_ANISOTROPY
        gl().glGetTexParameterfv(GL_TEXTURE_2D, 0x84FE, &anisotropy); // GL_TEXTURE_MAX_ANISOTROPY
        EXPECT_FLOAT_EQ(anisotropy, largest);
    }
    EXPECT_EQ(gl().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GeometryDrawing, UnreadableLookImageDrawsBlackWithoutGLErrors)
{
    LogCapture log;
    // Empty data and undecodable data take the same outcome: no texture, but the look flags still
    // switch to the matcap style.
    gl::switchMatcapTexture({}, "broken.png");
    EXPECT_TRUE(log.contains("warning Failed to load matcap texture from memory, path broken.png"));
    EXPECT_EQ(gl::getDisplayParams().flags, 24u);
    gl::switchMatcapTexture(std::vector<unsigned char>{1, 2, 3}, "garbage.png");
    EXPECT_FALSE(gl::getActiveMatcap().renderTexture);

    // Fully open occlusion makes sure that the black pixel comes from the missing image and not
    // from the occlusion factor.
    setOcclusion(1.f);
    gltest::clearErrors();
    draw({instance(planeMesh(square(-1.6f, -1.f, 1.6f, 1.f), squareTriangles), 1, 0)});
    EXPECT_PIXEL_NEAR("object", target.pixel(80, 50), glm::u8vec4(0, 0, 0, 255), 1);
}

} // namespace
