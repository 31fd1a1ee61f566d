// Whole frames of the viewport drawn into a plain target: background, margins, the mirrored copy, the
// fade, the depth clear between the views, picking, the UV icons and the offscreen framebuffer.
#include "../viewport/ViewportGLTest.h"
#include "support/DocumentFixture.h"
#include "support/LogCapture.h"

#include <Colours.h>
#include <DisplayParams.h>
#include <FrameState.h>
#include <GeometryPass.h>
#include <MouseInput.h>
#include <RendererStorage.h>
#include <SceneLoading.h>
#include <SceneStorage.h>
#include <Signaling.h>
#include <ChannelDisplay.h>
#include <UVLoader.h>
#include <ViewportFrame.h>
#include <view/ViewmodeHandler.h>

#include <quilm3d/Scene.h>

#include <QSignalSpy>

#include <glm/gtc/matrix_transform.hpp>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using docfixture::Object;

constexpr int width = 160, height = 100;
// The byte and float forms must stay the same colour. Nothing the tests draw is magenta, so a
// pixel that still has it was not written by the frame.
const glm::u8vec4 marker{255, 0, 255, 255};
const glm::vec4 markerColour{1.f, 0.f, 1.f, 1.f};
const glm::vec4 centreColour{0.2f, 0.9f, 0.4f, 1.f};
const glm::vec4 borderColour{0.f, 0.f, 0.1f, 1.f};

glm::u8vec4 toBytes(const glm::vec4& c)
{
    // Rounds the way a colour is stored in an 8-bit target: 0.2 becomes 51 and 0.4 becomes 102.
    return glm::u8vec4(glm::round(glm::clamp(c, 0.f, 1.f) * 255.f));
}

// A frame that comes after this is more than 0.1 s after the previous one: its time counts as 0.
void stall()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

// A quad of the given corners (counter-clockwise, facing +z when flat) with a channel 0 of the UVs.
Object quadAt(const std::string& name, std::vector<glm::vec3> corners, std::vector<glm::vec2> uvs)
{
    Object object;
    object.name = name;
    object.corners = std::move(corners);
    object.polygonSizes = {4};
    // Both lists must have four entries: the triangles split the quad along the diagonal 0-2, and
    // the loop below reads uvs[0] to uvs[3], one per corner.
    object.triangles = {0, 1, 2, 0, 2, 3};
    docfixture::Channel channel;
    channel.number = 0;
    for (std::uint32_t k = 0; k < 4; ++k) {
        channel.uvs.insert(channel.uvs.end(), {uvs[k].x, uvs[k].y, 0.f});
        channel.indices.push_back(k);
    }
    object.channels = {channel};
    return object;
}

std::vector<glm::vec2> uvRect(float u0, float v0, float u1, float v1)
{
    // Counter-clockwise from the lower left, the order in which quadAt pairs UVs with corners.
    return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
}

class ViewportFrame : public ViewportGLTest {
protected:
    void SetUp() override
    {
        ViewportGLTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be checked
        // here before any GL call is made.
        if (HasFatalFailure())
            return;
        // The pipeline is global and is set up once per process, by the first test that gets here.
        // A test that takes part of it away must therefore put it back.
        static const bool pipeline = [] {
            gl::initPipeline();
            return true;
        }();
        (void)pipeline;
        // All of these settings are global and outlive a test, so each test starts by setting them
        // again.
        gl::setViewportMargins(0, 0, 0, 0);
        gl::setBackgroundColors(centreColour, borderColour);
        gl::setAntiAliasing(true, true);
        gl::getDisplayParams() = {24, 1.f};
        // Invisible guides leave the UV lines as the only red pixels that redRows can find.
        gl::setUVGuideColor({0.f, 0.f, 0.f, 0.f});
        gl::setUVLineColor({1.f, 0.f, 0.f, 1.f});
        gl::viewmodeHandler.enable3DView(true);
    }

    void TearDown() override
    {
        // A click or drag left over from a failed test would otherwise act in the next test's
        // first frame.
        MouseInput::get().mouseResetEvent();
        MouseInput::get().endFrame();
        gl::viewmodeHandler.enable3DView(true);
        gl::setViewportMargins(0, 0, 0, 0);
        getRendererStorage().setActiveUVMap(0);
        // The id stays nil in tests that never load a scene. The scene is unloaded before the base
        // fixture is torn down.
        if (!sceneId.is_nil())
            gl::unloadScene(sceneId);
        ViewportGLTest::TearDown();
    }

    // Loads the objects as the active scene with the UV view of channel 0 on display.
    void load(const std::vector<Object>& objects)
    {
        sceneId = docfixture::makeDocument(objects);
        // In a helper this ASSERT returns only from load(); the calling test goes on.
        ASSERT_TRUE(gl::loadScene(sceneId, "/models/frame.fbx"));
        getRendererStorage().setActiveScene(sceneId);
        quilm3d::Scene& scene = *getRendererStorage().getActiveScene();
        // The UV instances are added to the active scene's render data, so this has to follow
        // loadScene and setActiveScene.
        for (unsigned object = 0; object < objects.size(); ++object)
            UVLoader::addUV(&scene, object, 0, {});
        gl::setActiveUVMap(0);
    }

    // One frame into the target, which is first filled with the marker colour.
    bool frame()
    {
        target.bind();
        target.clear(markerColour);
        // The result says whether the view is still moving: true during a fade, false at rest,
        // without an active scene or without a pipeline.
        return gl::render(target.id(), width, height);
    }

    // Window position (mouse pixels, y down, in the item) of an object's centre through the 3D camera.
    glm::vec2 mousePositionOf(std::uint32_t objectIndex) const
    {
        std::int32_t top = 0, right = 0, bottom = 0, left = 0;
        gl::getViewportMargins(top, right, bottom, left);
        GeoCamera& camera = getRendererStorage().getActiveCamera();
        for (const auto& instance : getRendererStorage().getActiveScene()->getOIs())
            if (instance->getTypeTag() == 1u && instance->getObjectIndexTag() == objectIndex) {
                // glm::project gives window coordinates with y up, inside the view. The mouse
                // counts y down from the item's top, so y is flipped and the margins are added.
                // With a top margin of 10 and a view height of 90, window y 30 becomes 90 - 30 +
                // 10 = 70. The camera's current viewport and matrices are used, so draw a frame
                // before calling this.
                const glm::vec3 window = glm::project(instance->getBoundingSphere().center, camera.getLookAt(),
                                                      camera.getProjection(), glm::vec4(camera.getViewport()));
                return {window.x + static_cast<float>(left),
                        static_cast<float>(camera.getViewport().w) - window.y + static_cast<float>(top)};
            }
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded and a dummy position returned.
        ADD_FAILURE() << "no object " << objectIndex;
        return {};
    }

    void click(glm::vec2 position, int modifiers = 0)
    {
        MouseInput& mouse = MouseInput::get();
        // Only queues the click, cut to whole pixels; the selection changes in the next frame().
        mouse.mousePressedEvent(0, static_cast<int>(position.x), static_cast<int>(position.y), modifiers);
        mouse.mouseReleasedEvent(0, modifiers);
    }

    std::vector<std::uint8_t> selection() const
    {
        return SceneStorage::get().getObjectSelectionList(sceneId, false);
    }

    uuids::uuid sceneId;
    gltest::TestTarget target{width, height};
};

// Rows of the target (GL rows, bottom up) in which any pixel is mostly red: the UV line colour.
std::vector<int> redRows(const gltest::TestTarget& target)
{
    std::vector<int> rows;
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            const glm::u8vec4 p = target.pixel(x, y);
            // The limits let antialiased lines count: a pixel half covered by red over black has a
            // red value of about 128.
            if (p.r > 120 && p.g < 60 && p.b < 60) {
                rows.push_back(y);
                // One hit per row is enough, so the list is ascending without duplicates, and
                // front() and back() are the lowest and highest red rows.
                break;
            }
        }
    return rows;
}

TEST_F(ViewportFrame, BackgroundFillsTheViewInsideTheMarginsOnly)
{
    struct Case {
        const char* name;
        int top, right, bottom, left;
    };
    // Two quads far apart: the view's centre and corners show the background between them.
    load({docfixture::quad("A"), docfixture::quad("B", 10.f)});
    for (const Case& c : {Case{"no margins", 0, 0, 0, 0}, Case{"channel list on the right", 0, 40, 0, 0},
                          Case{"all four", 10, 20, 30, 40}}) {
        SCOPED_TRACE(c.name);
        gl::setViewportMargins(c.top, c.right, c.bottom, c.left);
        frame();
        // The item shows GL row 0 at its top: the top margin is the lowest GL rows.
        const int x0 = c.left, x1 = width - c.right, y0 = c.top, y1 = height - c.bottom;
        // For the last case the view spans x 40..139 and y 10..69, so the centre is read at (90,
        // 40). The far bounds are exclusive, hence the - 1 at the opposite corner.
        EXPECT_PIXEL_NEAR("view centre", target.pixel((x0 + x1) / 2, (y0 + y1) / 2), toBytes(centreColour), 2);
        // The tolerance is wider here because the background changes towards the corners and a
        // pixel's centre lies slightly inside the exact corner.
        EXPECT_PIXEL_NEAR("view corner", target.pixel(x0, y0), toBytes(borderColour), 8);
        EXPECT_PIXEL_NEAR("opposite view corner", target.pixel(x1 - 1, y1 - 1), toBytes(borderColour), 8);
        EXPECT_NE(target.pixel(x0 + (x1 - x0) / 10, (y0 + y1) / 2), target.pixel((x0 + x1) / 2, (y0 + y1) / 2))
            << "an object is drawn left of the centre";
        // Every pixel in the margins must still be the marker: the item draws its own content
        // there, and the copy must not touch it.
        int drawnOutside = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((x < x0 || x >= x1 || y < y0 || y >= y1) && target.pixel(x, y) != marker)
                    ++drawnOutside;
        EXPECT_EQ(drawnOutside, 0);
    }
}

TEST_F(ViewportFrame, MarginsLargerThanTheItemDrawNothingAndNegativeOnesCountAsZero)
{
    load({docfixture::quad("Q")});
    // 100 + 100 leaves no width of the 160 pixels, and 80 + 80 below leaves no height of the 100.
    gl::setViewportMargins(0, 100, 0, 100);
    frame();
    gl::setViewportMargins(80, 0, 80, 0);
    frame();
    int drawn = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            drawn += target.pixel(x, y) != marker;
    EXPECT_EQ(drawn, 0);
    // The last frame had the full width of 160 and a height of 0, raised to 1 for the framebuffer
    // only; the target still gets nothing.
    EXPECT_EQ(gl::framebufferMainMSAA->getResolution(), glm::ivec2(160, 1)) << "a side of 0 keeps one pixel";

    gl::setViewportMargins(-5, 7, -1, 3);
    // Values that none of the margins have show that the getter writes all four.
    std::int32_t top = 9, right = 9, bottom = 9, left = 9;
    gl::getViewportMargins(top, right, bottom, left);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(right, 7);
    EXPECT_EQ(bottom, 0);
    EXPECT_EQ(left, 3);
}

TEST_F(ViewportFrame, WithoutAnActiveSceneOnlyTheBackgroundIsCopied)
{
    gl::setViewportMargins(0, 40, 0, 0);
    EXPECT_FALSE(frame());
    // The right margin leaves 120 columns, so the centre is at x = 60, and x = 140 lies in the
    // margin.
    EXPECT_PIXEL_NEAR("view centre", target.pixel(60, 50), toBytes(centreColour), 1);
    EXPECT_EQ(target.pixel(140, 50), marker);
}

// The item shows GL row 0 at its top and the image read back from it starts with row 0: a chart at high
// v must land in the low GL rows.
TEST_F(ViewportFrame, ChartAtHighVIsInTheTopHalfOfTheCopiedImage)
{
    // On black a partly covered line pixel stays red; the usual green centre would mix into it.
    gl::setBackgroundColors({0.f, 0.f, 0.f, 1.f}, {0.f, 0.f, 0.f, 1.f});
    load({quadAt("High", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, uvRect(0.2f, 0.75f, 0.8f, 0.95f))});
    gl::viewmodeHandler.enableUVView(true);
    frame();
    const std::vector<int> rows = redRows(target);
    ASSERT_FALSE(rows.empty()) << "the chart was drawn";
    // The UV camera looks at v = 0.5, so a chart from 0.75 to 0.95 lies above the centre and must
    // come out below row 50 in the target.
    EXPECT_LT(rows.back(), height / 2) << "rows " << rows.front() << " to " << rows.back();
}

TEST_F(ViewportFrame, UVIconIsMirroredLikeTheFrameOnATransparentBackground)
{
    gltest::TestTarget icon(144, 144);
    icon.bind();
    icon.clear(markerColour);
    // Even without a scene the icon is cleared, so the marker gives way to full transparency
    // instead of old content.
    EXPECT_TRUE(gl::uvScreenshot(icon.id(), 144, 144, 0).is_nil()) << "no scene";
    EXPECT_EQ(icon.pixel(72, 72), glm::u8vec4(0, 0, 0, 0));
    EXPECT_EQ(icon.pixel(0, 143), glm::u8vec4(0, 0, 0, 0));

    load({quadAt("High", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, uvRect(0.2f, 0.75f, 0.8f, 0.95f))});
    // A shown channel other than the one drawn makes the restore visible: had the call left
    // channel 0 active, the check below would fail.
    getRendererStorage().setActiveUVMap(3);
    EXPECT_EQ(gl::uvScreenshot(icon.id(), 144, 144, 0), sceneId);
    EXPECT_EQ(getRendererStorage().getActiveUVMap(), 3u) << "the shown channel is restored";
    const std::vector<int> rows = redRows(icon);
    ASSERT_FALSE(rows.empty());
    EXPECT_LT(rows.back(), 72);
    // Row 100 is on the other side of the centre from the mirrored chart, so only the cleared
    // background is there.
    EXPECT_EQ(icon.pixel(72, 100), glm::u8vec4(0, 0, 0, 0)) << "transparent around the chart";

    // The next frame takes the offscreen framebuffer back to the view's size.
    frame();
    EXPECT_EQ(gl::framebufferMainMSAA->getResolution(), glm::ivec2(width, height));
}

TEST_F(ViewportFrame, FadeAdvancesWithTheFrameTimeButNotAfterAStall)
{
    load({docfixture::quad("Q")});
    // Gives the frame clock a previous time, from which the length of the next frames is measured.
    frame();
    gl::viewmodeHandler.enableUVView(false);
    stall();
    EXPECT_TRUE(frame()) << "still moving";
    EXPECT_EQ(gl::viewmodeHandler.getBlendFactor(), 0.f) << "a stalled frame makes no progress";
    // 20 ms are 0.08 of the quarter-second fade, enough to see movement and far from its end.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(frame());
    EXPECT_GT(gl::viewmodeHandler.getBlendFactor(), 0.f);
    EXPECT_LT(gl::viewmodeHandler.getBlendFactor(), 1.f);

    // The immediate switch ends the running fade, so no further frame is asked for.
    gl::viewmodeHandler.enableUVView(true);
    EXPECT_FALSE(frame()) << "at rest";
}

TEST_F(ViewportFrame, WithoutItsPipelineAFrameDrawsNothingAndLeavesTheFadeAlone)
{
    load({docfixture::quad("Q")});
    frame();
    gl::viewmodeHandler.enableUVView(false);
    // Moving the pointer out leaves the global one null, which is how a frame sees that there is
    // no pipeline.
    std::unique_ptr<quilm3d::Framebuffer> pipeline = std::move(gl::framebufferMainMSAA);
    LogCapture log;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(frame());
    // Put back before the checks, because the fixture sets the pipeline up only once and every
    // later test needs it.
    gl::framebufferMainMSAA = std::move(pipeline);
    EXPECT_TRUE(log.contains("error The viewport frame was asked to draw before its pipeline was set up")) << log.text();
    EXPECT_EQ(gl::viewmodeHandler.getBlendFactor(), 0.f) << "the fade waits for a frame that is drawn";
    EXPECT_EQ(target.pixel(width / 2, height / 2), glm::u8vec4(255, 0, 255, 255)) << "nothing reaches the target";
    EXPECT_TRUE(frame()) << "drawn again once the pipeline is back";
}

// A large quad far behind the scene centre (deeper than the UV lines' depth) and a small one in front,
// off the centre, to give the scene its depth. Channel 0 of the far quad has an edge at u = 0.5 from
// v = 0.2 to 0.8, through the middle of the UV view.
std::vector<Object> depthScene()
{
    // The far quad's right edge at u = 0.5 is where the UV camera looks, so it runs through the
    // middle columns. All UVs of the near quad are one point, so it adds no line there.
    return {quadAt("Far", {{-2, -2, -5}, {3, -2, -5}, {3, 3, -5}, {-2, 3, -5}}, uvRect(0.2f, 0.2f, 0.5f, 0.8f)),
            quadAt("Near", {{2, 2, 5}, {3, 2, 5}, {3, 3, 5}, {2, 3, 5}}, uvRect(0.f, 0.f, 0.f, 0.f))};
}

TEST_F(ViewportFrame, DepthIsClearedBeforeTheGeometryUnlessTheUVViewIsFullyInFront)
{
    // Without antialiasing the line keeps its full brightness, and the limits below can be tight.
    gl::setAntiAliasing(false, false);
    gl::setUVLineColor({1.f, 1.f, 1.f, 1.f});
    load(depthScene());
    const auto brightestOnTheEdge = [this] {
        int best = 0;
        // The line falls on the border between columns 79 and 80, so two columns on each side are
        // searched. White lines make the red channel a measure of brightness.
        for (int x = width / 2 - 2; x <= width / 2 + 1; ++x)
            best = std::max(best, static_cast<int>(target.pixel(x, height / 2).r));
        return best;
    };

    gl::viewmodeHandler.enableUVView(true);
    frame();
    const int fullyUV = brightestOnTheEdge();

    // Starts again from a blend of 0, since the fade would otherwise already be at its end. 0.99
    // of the 0.25 s then leaves it just short of full UV view.
    gl::viewmodeHandler.enable3DView(true);
    gl::viewmodeHandler.enableUVView(false);
    gl::viewmodeHandler.update(0.99f * 0.25f);
    ASSERT_NEAR(gl::viewmodeHandler.getBlendFactor(), 0.99f, 1e-6f);
    // The frame below must not advance the fade, or it would reach 1.0 and the case would be lost.
    stall();
    frame();
    ASSERT_NEAR(gl::viewmodeHandler.getBlendFactor(), 0.99f, 1e-6f);
    const int almostUV = brightestOnTheEdge();

    // At 1.0 the faint black geometry behind the edge fails the depth test; at 0.99 it covers it.
    EXPECT_GE(fullyUV, 250);
    // At a blend of 0.99 the geometry has an opacity of about 1 - 0.9 * 0.99 = 0.109. Black at
    // that strength takes white from 255 down to about 227.
    EXPECT_LE(almostUV, 235);
}

TEST_F(ViewportFrame, ClickInThe3DViewSelectsThroughTheSignalHub)
{
    gl::setViewportMargins(10, 20, 0, 30); // the click is in item pixels
    load({docfixture::quad("A"), docfixture::quad("B", 2.f)});
    frame();
    // Created after the first frame, so only signals caused by the clicks are counted.
    QSignalSpy listed(&signaling, &Signaling::objectSelectionChanged);

    click(mousePositionOf(1));
    frame();
    EXPECT_EQ(selection(), (std::vector<std::uint8_t>{0, 1}));
    EXPECT_EQ(listed.count(), 1);

    click(mousePositionOf(0));
    frame();
    EXPECT_EQ(selection(), (std::vector<std::uint8_t>{1, 0})) << "a plain click replaces the selection";

    click({1.f, 1.f}); // the margin's corner: nothing there
    frame();
    EXPECT_EQ(selection(), (std::vector<std::uint8_t>{0, 0})) << "a click on nothing deselects all";
    // One signal for each of the three clicks, the deselecting one included.
    EXPECT_EQ(listed.count(), 3);
}

TEST_F(ViewportFrame, ClickInTheUVViewIsDroppedWithItsFrame)
{
    load({docfixture::quad("A"), docfixture::quad("B", 2.f)});
    // Written straight into the record, so no signal is sent and any change by the click would
    // show.
    docfixture::record(sceneId, 0).selected = true;
    frame();
    QSignalSpy listed(&signaling, &Signaling::objectSelectionChanged);

    gl::viewmodeHandler.enableUVView(true);
    // The position is where B lies in the 3D view, so a click kept until the 3D view is back would
    // turn the selection into {0, 1}.
    click(mousePositionOf(1));
    frame();
    gl::viewmodeHandler.enable3DView(true);
    frame(); // an unrelated frame later, with the 3D view active
    frame();
    EXPECT_EQ(selection(), (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(listed.count(), 0);
}

TEST_F(ViewportFrame, OcclusionRunsOnlyForLooksThatSampleIt)
{
    load({docfixture::quad("Q")});
    const auto occlusionAt = [this](int x, int y) {
        // Binding the occlusion result makes it the buffer that glReadPixels reads from.
        gl::ssao.bindColorBlurBuffer();
        glm::vec4 value(0.f);
        gl().glReadPixels(x, y, 1, 1, GL_RGBA, GL_FLOAT, &value.x);
        return value.r;
    };
    // Fills the occlusion result with a known 0.25. If the passes are skipped the value survives
    // the frame; if they run, they overwrite it.
    const auto presetOcclusion = [this] {
        gl::ssao.bindColorBlurBuffer();
        gl().glClearColor(0.25f, 0.25f, 0.25f, 1.f);
        gl().glClear(GL_COLOR_BUFFER_BIT);
    };

    gl::switchStretchColorShader();
    presetOcclusion();
    frame();
    EXPECT_NEAR(occlusionAt(5, 5), 0.25f, 1e-3f) << "stretch look: the passes were skipped";
    gl::switchPointcloudShader();
    frame();
    EXPECT_NEAR(occlusionAt(5, 5), 0.25f, 1e-3f) << "point cloud: skipped";

    gl::switchMatcapSSAOShader();
    // The 0.25 from above is still in the buffer, so a clear difference now can only come from
    // this frame.
    frame();
    EXPECT_GT(std::abs(occlusionAt(5, 5) - 0.25f), 0.05f) << "matcap look: computed";
}

TEST_F(ViewportFrame, OffscreenFramebufferHasTheMostSamplesTheDriverGrants)
{
    GLint maxSamples = 0;
    gl().glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    ASSERT_TRUE(gl::framebufferMainMSAA);
    // Allocation starts at four samples, so a driver that grants more still gives 4, and one
    // limited to 2 gives 2.
    EXPECT_EQ(gl::framebufferMainMSAA->getSamples(), std::min(4, static_cast<int>(maxSamples)));
    EXPECT_TRUE(gl::framebufferMainMSAA->checkReadiness());
}

TEST(SampleFallback, HalvesDownToOneSampleThenTellsTheUser)
{
    struct Case {
        const char* name;
        int firstWorking; // 0: none
        std::vector<int> tried;
        int result;
    };
    const std::vector<Case> cases{{"four", 4, {4}, 4},
                                  {"two", 2, {4, 2}, 2},
                                  {"one", 1, {4, 2, 1}, 1},
                                  {"none", 0, {4, 2, 1}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy told(&signaling, &Signaling::userNotification);
        LogCapture log;
        std::vector<int> tried;
        const int result = gl::allocateWithSampleFallback([&](int samples) {
            tried.push_back(samples);
            return c.firstWorking != 0 && samples <= c.firstWorking;
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(tried, c.tried);
        // Falling back to fewer samples is silent. Only when even one sample fails is an error
        // logged and the user told, once.
        EXPECT_EQ(log.contains("error "), c.result == 0);
        // An ASSERT, because takeFirst() below must not be called on an empty list.
        ASSERT_EQ(told.count(), c.result == 0 ? 1 : 0);
        if (c.result == 0) {
            EXPECT_EQ(told.takeFirst().at(0).toInt(), 0) << "an error notification";
        }
    }
}

} // namespace
