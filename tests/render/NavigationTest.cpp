/*
 * Checks how mouse input becomes camera movement, in two halves. The first feeds presses, moves,
 * releases and wheel steps to a MouseInput, asks it once or twice per frame for an action with a
 * start point and a delta, and ends the frame so that one-frame events expire. The second drives a
 * GeoCamera directly with the same start and delta pairs. The start point links the halves: the
 * camera takes it as the identity of a drag, so a repeated start continues a movement and a new
 * one begins another. The active preset is a global option, which the fixture puts back after its
 * tests.
 */
#include <MouseInput.h>
#include <Options.h>
#include <RendererStorage.h>
#include <navigation/GeoCamera.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr int none = 0;
// The four modifiers are single bits, so a row can join them with | and a gesture can hold any
// combination.
constexpr int shift = 1 << 25;
constexpr int ctrl = 1 << 26;
constexpr int alt = 1 << 27;
constexpr int meta = 1 << 28;

// Marks a gesture without a press, so that a wheel step can be tested on its own.
constexpr int noPress = -1;
constexpr int left = 0, right = 1, middle = 2, touch = 3;

// The order is part of the test: a value is stored as the navigationPreset option and also indexes
// presetNames, so both lists must keep the order that getNavPresets returns.
enum Preset { Blender, Maya, Max, Lightwave };
const char* const presetNames[] = {"Blender", "Maya", "3ds Max", "Lightwave"};

using A = MouseAction;
using C = MouseContext;

// One gesture between two frames: a press at (100, 100) with modifiers, a move by drag, then optionally
// a release (with releaseModifiers) and a wheel step.
struct Gesture {
    Preset preset;
    int button;
    int modifiers;
    glm::ivec2 drag;
    bool release;
    int wheel;
    C context;
    A action;
    // Only compared for Select rows. For other actions the test expects the flag to come back
    // false whatever the row says.
    bool additive = false;
    int releaseModifiers = none;
};

// Names the failing row. The shift by 25 moves the modifier bits down to 1, 2, 4 and 8, so Alt
// with Ctrl prints as 6 (4 + 2).
std::string describe(const Gesture& g)
{
    return std::string(presetNames[g.preset]) + " button " + std::to_string(g.button) + " modifiers " +
           std::to_string(g.modifiers >> 25) + " drag " + std::to_string(g.drag.x) + "," + std::to_string(g.drag.y) +
           (g.release ? " released" : "") + " wheel " + std::to_string(g.wheel) + " context " +
           std::to_string(static_cast<int>(g.context));
}

class Navigation : public ::testing::Test {
protected:
    // Options is shared by the whole process. Index 0 is Blender, which the wheel and drag tests
    // below rely on without setting it.
    void TearDown() override { Options::get().setOption("navigationPreset", 0); }
};

// Plays one frame per row on a new MouseInput, checks action, flag, start and delta, then ends the
// frame and asks again to see what lasts.
TEST_F(Navigation, PresetsMapButtonsModifiersDragsAndWheelToActions)
{
    // The components differ in size and sign, so swapped axes or a lost sign would show in the
    // delta check.
    const glm::ivec2 d{12, -7};
    const glm::ivec2 still{0, 0};
    const Gesture table[] = {
        // Blender: the middle button (and a two-finger touch) navigates, Alt makes the left button do it.
        {Blender, middle, none, d, false, 0, C::View3D, A::Rotate},
        {Blender, middle, none, d, false, 0, C::ViewUV, A::Pan},
        {Blender, middle, ctrl, d, false, 0, C::ViewUV, A::Zoom},
        {Blender, middle, meta, d, false, 0, C::View3D, A::Zoom},
        {Blender, middle, shift, d, false, 0, C::View3D, A::Pan},
        {Blender, touch, none, d, false, 0, C::View3D, A::Rotate},
        {Blender, left, alt | ctrl, d, false, 0, C::View3D, A::Zoom},
        {Blender, left, alt | shift, d, false, 0, C::View3D, A::Pan},
        {Blender, left, alt, d, false, 0, C::View3D, A::Rotate},
        {Blender, left, alt, d, false, 0, C::ViewUV, A::Pan},
        {Blender, left, none, d, false, 0, C::View3D, A::None},
        {Blender, middle, none, d, false, 120, C::View3D, A::Rotate},
        {Blender, right, none, d, false, 120, C::View3D, A::Zoom},
        {Blender, noPress, none, still, false, 120, C::ViewUV, A::Zoom},
        {Blender, left, none, still, false, 0, C::None, A::None},
        {Blender, left, none, still, true, 0, C::None, A::Select},
        {Blender, left, shift, still, true, 0, C::None, A::Select, false, none},
        {Blender, left, none, still, true, 0, C::None, A::Select, true, shift},
        {Blender, touch, none, still, true, 0, C::None, A::None},
        // Maya: everything with Alt; a two-finger touch is the left button.
        {Maya, middle, alt, d, false, 0, C::View3D, A::Pan},
        {Maya, middle, none, d, false, 0, C::View3D, A::None},
        {Maya, right, alt, d, false, 0, C::View3D, A::Zoom},
        {Maya, left, alt | ctrl, d, false, 0, C::View3D, A::Pan},
        {Maya, left, alt | meta, d, false, 0, C::View3D, A::Zoom},
        {Maya, left, alt, d, false, 0, C::View3D, A::Rotate},
        {Maya, left, alt, d, false, 0, C::ViewUV, A::Pan},
        {Maya, touch, alt, d, false, 0, C::View3D, A::Rotate},
        {Maya, left, alt, d, false, -120, C::View3D, A::Rotate},
        {Maya, right, none, d, false, -120, C::View3D, A::Zoom},
        {Maya, touch, none, still, true, 0, C::None, A::Select},
        {Maya, left, none, still, true, 0, C::None, A::Select, true, ctrl},
        // 3ds Max: the middle button pans, with Alt rotates, with Ctrl and Alt zooms.
        {Max, middle, none, d, false, 0, C::View3D, A::Pan},
        {Max, touch, none, d, false, 0, C::ViewUV, A::Pan},
        {Max, middle, alt, d, false, 0, C::View3D, A::Rotate},
        {Max, middle, alt, d, false, 0, C::ViewUV, A::Pan},
        {Max, middle, ctrl | alt, d, false, 0, C::View3D, A::Zoom},
        {Max, middle, none, d, false, 120, C::View3D, A::Pan},
        {Max, left, alt, d, false, 120, C::View3D, A::Zoom},
        {Max, left, none, still, true, 0, C::None, A::Select},
        {Max, right, none, still, true, 0, C::None, A::None},
        // Lightwave: any button with Alt.
        {Lightwave, right, alt, d, false, 0, C::View3D, A::Rotate},
        {Lightwave, right, alt, d, false, 0, C::ViewUV, A::Pan},
        {Lightwave, touch, alt | shift, d, false, 0, C::View3D, A::Pan},
        {Lightwave, middle, alt | ctrl, d, false, 0, C::View3D, A::Zoom},
        {Lightwave, left, alt | shift | ctrl, d, false, 0, C::View3D, A::Pan},
        {Lightwave, left, none, d, false, 0, C::View3D, A::None},
        {Lightwave, right, alt, d, false, 120, C::View3D, A::Rotate},
        {Lightwave, left, none, d, false, 120, C::View3D, A::Zoom},
        {Lightwave, left, none, still, true, 0, C::None, A::Select},
        {Lightwave, touch, none, still, true, 0, C::None, A::None},
    };
    const glm::vec2 press{100.f, 100.f};
    for (const Gesture& g : table) {
        SCOPED_TRACE(describe(g));
        // The preset is set before the MouseInput exists, so the whole gesture runs under it.
        Options::get().setOption("navigationPreset", g.preset);
        MouseInput mouse;
        if (g.button != noPress) {
            mouse.mousePressedEvent(g.button, 100, 100, g.modifiers);
            mouse.mouseMovedEvent(100 + g.drag.x, 100 + g.drag.y);
            if (g.release)
                mouse.mouseReleasedEvent(g.button, g.releaseModifiers);
        }
        if (g.wheel != 0)
            mouse.mouseWheelEvent(0, g.wheel);

        // Neither value is a valid result here, so the zeros expected for None and Select prove
        // that the call wrote both outputs.
        glm::vec2 start{-5.f}, delta{-5.f};
        // Starts as the opposite of the expected flag, so a call that leaves it untouched fails.
        bool additive = !g.additive;
        EXPECT_EQ(mouse.getMouseAction(start, delta, additive, g.context), g.action);
        if (g.action == A::Select)
            EXPECT_EQ(additive, g.additive);
        else
            EXPECT_FALSE(additive);
        // In the table a zoom with a wheel step always comes from the wheel: where a drag wins, it rotates or pans.
        const bool fromWheel = g.action == A::Zoom && g.wheel != 0;
        // What remains is Rotate, Pan, or a Zoom in a row without a wheel step. These must report
        // the press point and the full drag.
        const bool fromDrag = !fromWheel && g.action != A::None && g.action != A::Select;
        if (fromDrag) {
            EXPECT_EQ(start, press);
            EXPECT_EQ(delta, glm::vec2(g.drag));
        } else if (fromWheel) {
            // The sign is turned round: a wheel step of 120 gives a delta of -120, which makes the
            // camera's radius smaller.
            EXPECT_FLOAT_EQ(delta.y, static_cast<float>(-g.wheel));
            EXPECT_NE(start, press) << "a wheel step never continues a drag";
        } else {
            EXPECT_EQ(start, glm::vec2(0.f));
            EXPECT_EQ(delta, glm::vec2(0.f));
        }

        // The click and the wheel step last one frame; a drag goes on.
        mouse.endFrame();
        // Drag rows never release the button, so the same action must come back in the next frame.
        const A next = mouse.getMouseAction(start, delta, additive, g.context);
        EXPECT_EQ(next, fromDrag ? g.action : A::None);
    }
}

// A missing option selects the first preset, and a number outside 0 to 3 selects the last: 4, 1000
// and -1 all give 3.
TEST_F(Navigation, PresetOptionIsLimitedToTheList)
{
    struct Case {
        std::optional<int> option;
        std::size_t index;
    };
    const Case cases[] = {{std::nullopt, 0}, {0, 0}, {2, 2}, {3, 3}, {4, 3}, {1000, 3}, {-1, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(MouseInput::presetIndex(c.option), c.index) << c.option.value_or(12345);
    EXPECT_EQ(MouseInput::get().getNavPresets(), (std::vector<std::string>{"Blender", "Maya", "3ds Max", "Lightwave"}));
}

// Sets the border between a click and a drag, and shows that the modifiers held at release, not at
// the press, decide whether a selection is additive.
TEST_F(Navigation, ReleaseIsAClickUpToFivePixelsOfDragWithTheModifiersOfTheRelease)
{
    struct Case {
        glm::ivec2 drag;
        int pressModifiers;
        int releaseModifiers;
        A action;
        bool additive;
    };
    // The limit is on the straight distance. A drag of (3, 4) is exactly 5 pixels and still
    // clicks, while (5, 1) is about 5.1 and does not, although its components add up to less.
    const Case cases[] = {
        {{5, 0}, none, none, A::Select, false},   {{3, 4}, none, shift, A::Select, true},
        {{5, 1}, none, none, A::None, false},     {{0, -6}, none, ctrl, A::None, false},
        {{0, 0}, shift | ctrl, none, A::Select, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.drag.x) + "," + std::to_string(c.drag.y));
        MouseInput mouse;
        mouse.mousePressedEvent(left, 40, 40, c.pressModifiers);
        mouse.mouseMovedEvent(40 + c.drag.x, 40 + c.drag.y);
        mouse.mouseReleasedEvent(left, c.releaseModifiers);
        bool additive = false;
        EXPECT_EQ(mouse.getMouseAction(additive, C::None), c.action);
        EXPECT_EQ(additive, c.additive);
        // The release ends the drag even when it was too long for a click, so no delta may be left
        // for a later query.
        EXPECT_FALSE(mouse.isDragging());
        glm::vec2 pressPosition;
        EXPECT_EQ(mouse.getDragDelta(pressPosition), glm::vec2(0.f));
    }
}

// The frame's 3D navigation: query, then hand the action to the camera.
void navigate(MouseInput& mouse, GeoCamera& camera)
{
    glm::vec2 start, delta;
    switch (mouse.getMouseAction(start, delta, C::View3D)) {
    case A::Pan: camera.pan(delta, start); break;
    case A::Rotate: camera.rotate(delta, start); break;
    case A::Zoom: camera.zoom(delta, start); break;
    default: break;
    }
}

// The centre and radius set here are also the home view that recenter returns to in the tests
// below.
GeoCamera cameraAt(float radius)
{
    GeoCamera camera;
    camera.setCenter(glm::vec3(0.f));
    camera.setRadius(radius);
    camera.updateClipPlanes();
    return camera;
}

TEST_F(Navigation, EveryWheelStepBetweenFramesZoomsAndEveryFrameIsAZoomOfItsOwn)
{
    MouseInput mouse;
    GeoCamera camera = cameraAt(300.f);
    const float speed = 300.f * 0.0025f;

    // Two steps in one frame, and the frame asking twice (as it does for several views), zoom once by both.
    mouse.mouseWheelEvent(0, 120);
    mouse.mouseWheelEvent(0, 120);
    navigate(mouse, camera);
    // Gets the same start and delta as the call before, so the camera must not apply them a second
    // time.
    navigate(mouse, camera);
    mouse.endFrame();
    // Both steps add up to 240. At a speed of 0.75 the radius drops by 180, from 300 to 120.
    EXPECT_NEAR(camera.getRadius(), 300.f - 240.f * speed, 1e-3f);
    EXPECT_FLOAT_EQ(camera.getZoomSpeed(), speed);

    // Many frames with a step each: every one adds to the last, none is taken for a repeat.
    for (int frame = 0; frame < 2000; ++frame) {
        mouse.mouseWheelEvent(0, -1);
        navigate(mouse, camera);
        mouse.endFrame();
    }
    // Each step of -1 adds 0.75 although the radius is now 120, so the speed is not worked out
    // again from the current radius. 2000 steps lead from 120 to 1620, and the wide tolerance
    // takes up the rounding of that many additions.
    EXPECT_NEAR(camera.getRadius(), 300.f - 240.f * speed + 2000.f * speed, 0.5f);

    // A horizontal step alone does nothing.
    const float radius = camera.getRadius();
    mouse.mouseWheelEvent(120, 0);
    navigate(mouse, camera);
    EXPECT_FLOAT_EQ(camera.getRadius(), radius);
}

TEST_F(Navigation, WheelStepAfterAZoomDragStartsFromTheDraggedRadius)
{
    // Blender Ctrl + middle drag zooms; the wheel step right after it must not continue that drag.
    MouseInput mouse;
    GeoCamera camera = cameraAt(300.f);
    mouse.mousePressedEvent(middle, 0, 0, ctrl);
    mouse.mouseMovedEvent(0, 40);
    navigate(mouse, camera);
    mouse.mouseReleasedEvent(middle, none);
    mouse.endFrame();
    const float dragged = camera.getRadius();
    // Dragging down by 40 pixels moves away: 300 + 30 = 330.
    EXPECT_NEAR(dragged, 300.f + 40.f * 0.75f, 1e-3f);
    mouse.mouseWheelEvent(0, 1);
    navigate(mouse, camera);
    // The step counts from 330 and gives 329.25. Taken as part of the old drag it would count from
    // 300 and give 299.25.
    EXPECT_NEAR(camera.getRadius(), dragged - 0.75f, 1e-3f);
}

// Pan and rotate measure from the state at the start of a drag, so their first call has to store
// that state and move nothing, even with a large delta.
TEST(GeoCameraNavigation, FirstCallOfADragOnlyRecordsItsStart)
{
    GeoCamera camera = cameraAt(300.f);
    const glm::vec3 eye = camera.getEye();
    camera.pan({500.f, 500.f}, {1.f, 1.f});
    // Uses the same start point as the pan but is still a first call, because the two movements
    // keep their starts apart.
    camera.rotate({500.f, 500.f}, {1.f, 1.f});
    camera.update();
    EXPECT_EQ(camera.getEye(), eye);

    // Pan: 0.001 x radius per pixel, right with the drag's x, up against its y (pixels run down).
    const glm::vec3 right = camera.getRight(), up = camera.getUp();
    camera.pan({100.f, 20.f}, {1.f, 1.f});
    // At radius 300 a pixel is 0.3 units, so the centre moves 30 against the right vector and 6
    // along the up vector. Moving the centre left makes the scene follow the pointer to the right.
    const glm::vec3 expected = -right * (100.f * 0.3f) + up * (20.f * 0.3f);
    EXPECT_NEAR(glm::distance(camera.getCenter(), expected), 0.f, 1e-3f);
    // The delta counts from the drag's start, not from the last call.
    camera.pan({100.f, 20.f}, {1.f, 1.f});
    EXPECT_NEAR(glm::distance(camera.getCenter(), expected), 0.f, 1e-3f);

    camera.recenter();
    EXPECT_EQ(camera.getCenter(), glm::vec3(0.f));
}

TEST(GeoCameraNavigation, PitchStopsShortOfTheUpAxisYawIsUnbounded)
{
    GeoCamera camera = cameraAt(300.f);
    camera.rotate({0.f, 0.f}, {7.f, 7.f});
    camera.rotate({0.f, -1000.f}, {7.f, 7.f});
    // The limit is 0.99 of a quarter turn: 1.5707963 x 0.99 is about 1.5550884. At the full
    // quarter turn the view direction would be parallel to the up axis.
    EXPECT_FLOAT_EQ(camera.getAngles().x, -1.5550884f);
    camera.rotate({0.f, 1000.f}, {7.f, 7.f});
    EXPECT_FLOAT_EQ(camera.getAngles().x, 1.5550884f);
    camera.rotate({100000.f, 0.f}, {7.f, 7.f});
    // Yaw turns by 0.005 radians per pixel and is not wrapped: 100000 x 0.005 = 500.
    EXPECT_FLOAT_EQ(camera.getAngles().y, 500.f);
    // This delta has no vertical part. As it counts from the drag's start, the pitch goes back to
    // 0 instead of staying at the limit.
    EXPECT_FLOAT_EQ(camera.getAngles().x, 0.f);
}

TEST(GeoCameraNavigation, ZoomStopsAtTheFloorAndKeepsItsFirstSpeed)
{
    GeoCamera camera = cameraAt(300.f);
    // Zoom has no recording call: the first one already acts. The step would take the radius far
    // below zero, so it ends at minRadius.
    camera.zoom({0.f, -1e6f}, {3.f, 3.f});
    EXPECT_FLOAT_EQ(camera.getRadius(), GeoCamera::minRadius);
    EXPECT_GE(camera.getNearFar().x, 0.1f);
    camera.recenter();
    EXPECT_FLOAT_EQ(camera.getRadius(), 300.f);
    // The new start point makes this a zoom of its own, counted from the restored radius: 300 + 10
    // x 0.75 = 307.5.
    camera.zoom({0.f, 10.f}, {4.f, 4.f});
    EXPECT_FLOAT_EQ(camera.getZoomSpeed(), 0.75f);
    EXPECT_NEAR(camera.getRadius(), 307.5f, 1e-3f);
}

// The planes lie 100 before and behind the centre's distance. Radius 300 gives 200 and 400, while
// radius 50 would put the near plane at -50, so it is held at 0.1. A sideways pan leaves the
// distance along the view axis, and with it both planes, as they are.
TEST(GeoCameraNavigation, ClipPlanesSpanTheSceneAlongTheViewAxis)
{
    struct Case {
        float radius;
        glm::vec2 pan; // a pan drag moves the centre off the home centre, sideways to the view
        float nearZ, farZ;
    };
    const Case cases[] = {
        {300.f, {0.f, 0.f}, 200.f, 400.f},
        {300.f, {400.f, -300.f}, 200.f, 400.f},
        {50.f, {0.f, 0.f}, 0.1f, 150.f},
    };
    for (const Case& c : cases) {
        GeoCamera camera = cameraAt(c.radius);
        // The zero delta only records the start, and the next call turns the view, so the planes
        // are tested off the world axes. The pan below uses the same pair of calls.
        camera.rotate({0.f, 0.f}, {1.f, 0.f});
        camera.rotate({80.f, -30.f}, {1.f, 0.f});
        camera.pan({0.f, 0.f}, {2.f, 0.f});
        camera.pan(c.pan, {2.f, 0.f});
        EXPECT_NEAR(camera.getNearFar().x, c.nearZ, 1e-2f) << c.radius;
        EXPECT_NEAR(camera.getNearFar().y, c.farZ, 1e-2f) << c.radius;
    }
}

TEST(GeoCameraNavigation, ScenesWithoutExtentGiveFiniteMatrices)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        glm::vec3 center;
        float radius;
    };
    const Case cases[] = {{glm::vec3(0.f), 0.f}, {glm::vec3(inf), inf}, {glm::vec3(nan), nan},
                          {glm::vec3(-inf, 0.f, inf), -inf}, {glm::vec3(2.f), -1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        GeoCamera camera;
        camera.setUp({0.f, 1.f, 0.f});
        camera.setCenter(c.center);
        // The divisor is the sine of 20 degrees, half the field of view set below: at that
        // distance a sphere of the case's radius just fills the view.
        camera.setRadius(c.radius / 0.34202012f);
        camera.setFov(40.f);
        // std::max returns its first argument when the comparison is false, so a NaN radius passes
        // through as a NaN far plane, while zero and negative radii give 100.
        camera.setFarZ(std::max(c.radius * 20.f, 100.f));
        camera.updateClipPlanes();
        camera.zoom({0.f, 120.f}, {1.f, 1.f});
        camera.rotate({0.f, 0.f}, {1.f, 1.f});
        camera.rotate({30.f, 30.f}, {1.f, 1.f});
        camera.pan({0.f, 0.f}, {1.f, 1.f});
        camera.pan({30.f, 30.f}, {1.f, 1.f});
        // A NaN radius fails here too, since comparing it is false. An infinite one would pass and
        // has to show up in the matrices.
        EXPECT_GT(camera.getRadius(), 0.f);
        for (const glm::mat4& m : {camera.getLookAt(), camera.getProjection()})
            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 4; ++row)
                    ASSERT_TRUE(std::isfinite(m[col][row])) << col << " " << row;
    }
}

} // namespace
