// The frame's camera navigation: the mouse intake's action for each view moves that view's camera.
#include <MouseInput.h>
#include <Navigation.h>
#include <Options.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int middle = 2, left = 0;
constexpr int shiftBit = 1 << 25, ctrlBit = 1 << 26;

struct Cameras {
    GeoCamera geo;
    UVCamera uv;
    Cameras()
    {
        // Known start values let the tests compare against fixed numbers. The UV limits are needed
        // because a camera without them is pulled to (0, 0) by its first pan.
        geo.setCenter({0.f, 0.f, 0.f});
        geo.setRadius(300.f);
        uv.setPanLimits({4.f, 4.f});
    }
    // One frame: both views asked, as if each were the active one.
    void frame(std::int32_t viewHeight = 400)
    {
        gl::updateCamera(geo);
        gl::updateUVCamera(uv, viewHeight);
        // This closes the mouse frame, so it comes after both cameras have read the same input.
        MouseInput::get().endFrame();
    }
};

class ViewNavigation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Options and mouse input are shared by the whole process; without this a preset or a held
        // button from an earlier test would change what a gesture means.
        Options::get().setOption("navigationPreset", 0);
        MouseInput::get().mouseResetEvent();
    }
    // A drag over two frames: the first records its start, the second moves.
    static void drag(Cameras& cameras, int button, int modifiers, glm::ivec2 by, std::int32_t viewHeight = 400)
    {
        MouseInput& mouse = MouseInput::get();
        mouse.mousePressedEvent(button, 100, 100, modifiers);
        // One pixel of movement makes the first frame see a drag. The later position counts from
        // the press at (100, 100), so this pixel is not added to the distance.
        mouse.mouseMovedEvent(101, 101);
        cameras.frame(viewHeight);
        mouse.mouseMovedEvent(100 + by.x, 100 + by.y);
        cameras.frame(viewHeight);
        mouse.mouseReleasedEvent(button, modifiers);
        // One more frame lets the release be taken in before the cameras are checked.
        cameras.frame(viewHeight);
    }
};

TEST_F(ViewNavigation, EachViewGetsItsOwnMeaningOfAGesture)
{
    const Cameras before;
    {
        SCOPED_TRACE("middle drag: rotate in 3D, pan in UV");
        Cameras c;
        drag(c, middle, 0, {0, -100});
        EXPECT_NE(c.geo.getAngles(), before.geo.getAngles());
        EXPECT_EQ(c.geo.getCenter(), before.geo.getCenter());
        // A quarter view height upwards moves the view centre down by a quarter of the visible height.
        const float k = 2.f * std::tan(60.f * 3.14159265f / 360.f);
        // 100 of 400 pixels is 0.25 of the height, and k is about 1.155, so the offset becomes
        // about -0.289. That is still inside the lower limit of -0.5, so the clamp does not hide a
        // wrong scale.
        EXPECT_NEAR(c.uv.getOffset().y, -0.25f * k, 1e-4f);
        EXPECT_FLOAT_EQ(c.uv.getFovDegrees(), 60.f);
    }
    {
        SCOPED_TRACE("shift + middle drag: pan in both");
        Cameras c;
        drag(c, middle, shiftBit, {50, 0});
        EXPECT_NE(c.geo.getCenter(), before.geo.getCenter());
        EXPECT_EQ(c.geo.getAngles(), before.geo.getAngles());
        EXPECT_LT(c.uv.getOffset().x, 0.f);
    }
    {
        SCOPED_TRACE("ctrl + middle drag: zoom in both");
        Cameras c;
        drag(c, middle, ctrlBit, {0, 40});
        EXPECT_GT(c.geo.getRadius(), 300.f);
        // Zoom takes the pixels as they are, without the view height: 40 / 16 = 2.5 degrees on top
        // of 60. Dragging down zooms out.
        EXPECT_FLOAT_EQ(c.uv.getFovDegrees(), 62.5f);
        EXPECT_EQ(c.uv.getOffset(), glm::vec3(0.f));
    }
    {
        SCOPED_TRACE("wheel step: zoom in both");
        Cameras c;
        // The wheel's sign is the opposite of a drag's: 120 forward takes 7.5 degrees off the 60
        // and so zooms in.
        MouseInput::get().mouseWheelEvent(0, 120);
        c.frame();
        EXPECT_LT(c.geo.getRadius(), 300.f);
        EXPECT_FLOAT_EQ(c.uv.getFovDegrees(), 52.5f);
    }
    {
        SCOPED_TRACE("left click: selects, moves nothing");
        Cameras c;
        MouseInput::get().mousePressedEvent(left, 10, 10, 0);
        // Press and release fall into the same frame with no movement between them, so the gesture
        // is a click and not a drag.
        MouseInput::get().mouseReleasedEvent(left, 0);
        c.frame();
        EXPECT_EQ(c.geo.getRadius(), 300.f);
        EXPECT_EQ(c.geo.getAngles(), before.geo.getAngles());
        EXPECT_EQ(c.uv.getOffset(), glm::vec3(0.f));
        EXPECT_FLOAT_EQ(c.uv.getFovDegrees(), 60.f);
    }
}

TEST_F(ViewNavigation, UVPanIsSkippedForAViewWithoutHeight)
{
    Cameras c;
    // A pan divides the mouse distance by the view height. With a height of 0 that would give
    // infinity or NaN, which would stay in the offset and spoil every later view matrix.
    drag(c, middle, 0, {0, -200}, 0);
    EXPECT_EQ(c.uv.getOffset(), glm::vec3(0.f));
    EXPECT_TRUE(std::isfinite(c.uv.getLookAt()[3][0]));
}

} // namespace
