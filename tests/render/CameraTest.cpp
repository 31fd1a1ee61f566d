/*
 * Checks the projections, eye placement and picking rays of the two camera types against values
 * worked out by hand or with glm. The orbit camera derives its eye from a centre, radius and
 * angles, and its setters take effect on update. The target camera is given its eye and centre
 * directly and moves the eye relative to that centre. Angles are in radians throughout.
 */
#include "support/MatrixChecks.h"

#include <quilm3d/OrbitCamera.h>
#include <quilm3d/TargetCamera.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

using namespace quilm3d;

// Measures the distance between the points, so the tolerance applies to the whole vector rather
// than to each axis.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(glm::length(actual - expected), 0.f, tolerance)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST(CameraProjection, NewCamerasAre60DegreePerspectiveOf640By400)
{
    const glm::mat4 expected = glm::perspective(glm::radians(60.f), 640.f / 400.f, 0.1f, 100.f);
    OrbitCamera orbit;
    TargetCamera target({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
    expectMatrixNear(orbit.getProjection(), expected, 1e-6f);
    expectMatrixNear(target.getProjection(), expected, 1e-6f);
    // The half angle is 30 degrees, with a tangent of about 0.577. The y scale is therefore about
    // 1.732, and the x scale is that divided by the aspect 640 / 400 = 1.6, about 1.083.
    const float t = std::tan(glm::radians(30.f));
    EXPECT_NEAR(orbit.getProjection()[1][1], 1.f / t, 1e-5f);
    EXPECT_NEAR(orbit.getProjection()[0][0], 1.f / (1.6f * t), 1e-5f);
    // glm indexes column first, so this entry puts -z into clip w, which drives the perspective
    // divide.
    EXPECT_EQ(orbit.getProjection()[2][3], -1.f);
}

TEST(CameraProjection, OrthographicIsInPixelsFromTheTopLeft)
{
    OrbitCamera camera;
    camera.setOrtho(true);
    // Switching to orthographic also replaces the perspective near and far distances.
    EXPECT_EQ(camera.getNearFar(), glm::vec2(-1, 1));
    const glm::mat4& m = camera.getProjection();
    // 640 pixels span the clip width of 2, so x = 320 lands at 320 * 2 / 640 - 1 = 0. The y scale
    // is negative because pixel rows count downwards.
    EXPECT_FLOAT_EQ(m[0][0], 2.f / 640);
    EXPECT_FLOAT_EQ(m[1][1], -2.f / 400);
    // The depth range from -1 to 1 is 2 long, and -2 / 2 gives -1.
    EXPECT_FLOAT_EQ(m[2][2], -1.f);
    EXPECT_EQ(m[3], glm::vec4(-1, 1, 0, 1));
    // Pixel (0, 0) is the top-left corner of clip space, (640, 400) the bottom-right.
    EXPECT_EQ(m * glm::vec4(0, 0, 0, 1), glm::vec4(-1, 1, 0, 1));
    EXPECT_EQ(m * glm::vec4(640, 400, 0, 1), glm::vec4(1, -1, 0, 1));
}

struct OrbitCase {
    float pitch, yaw, radius;
    glm::vec3 up;
    glm::vec3 eye;
};

TEST(OrbitCameras, PlaceTheEyeFromAnglesAndRadius)
{
    const glm::vec3 center(1, 2, 3);
    // At zero angles the eye sits on the +z side of the centre: 3 + 5 = 8. Positive pitch raises
    // it and positive yaw swings it towards -x.
    const OrbitCase cases[] = {
        {0.f, 0.f, 5.f, {0, 1, 0}, {1, 2, 8}},
        {0.5f, 0.f, 5.f, {0, 1, 0}, {1, 2 + 5 * std::sin(0.5f), 3 + 5 * std::cos(0.5f)}},
        {0.3f, 1.2f, 4.f, {0, 1, 0},
         center + 4.f * glm::vec3(-std::cos(0.3f) * std::sin(1.2f), std::sin(0.3f), std::cos(0.3f) * std::cos(1.2f))},
        {0.f, 0.f, -5.f, {0, 1, 0}, {1, 2, 8}},      // a negative radius places the eye like its size
        {0.f, 0.9f, 5.f, {0, 2, 0}, center + 5.f * glm::vec3(-std::sin(0.9f), 0, std::cos(0.9f))}, // up normalised
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " yaw " << c.yaw << " radius " << c.radius);
        OrbitCamera camera;
        camera.setCenter(center);
        camera.setRadius(c.radius);
        camera.setUp(c.up);
        camera.setAngles({c.pitch, c.yaw, 0});
        EXPECT_EQ(camera.getEye(), glm::vec3(0.f)) << "the eye moves only when updated";
        camera.update();
        expectNear(camera.getEye(), c.eye);
        EXPECT_FALSE(camera.testDirty());
        // The view looks from the eye at the centre.
        expectNear(glm::vec3(camera.getLookAt() * glm::vec4(center, 1)), {0, 0, -glm::length(c.eye - center)});
    }
}

// An up vector 0.0005 too long is left alone, while the one of length 2 in the test above gets
// normalised.
TEST(OrbitCameras, UpOfNearlyUnitLengthIsUsedAsItIs)
{
    OrbitCamera exact, slightlyLong;
    exact.setAngles({0, 0.9f, 0});
    slightlyLong.setAngles({0, 0.9f, 0});
    slightlyLong.setUp({0, 1.0005f, 0});
    exact.update();
    slightlyLong.update();
    // A rotation about an axis 1.0005 long is slightly off the unit rotation, so the eye moves a little.
    EXPECT_NE(exact.getEye(), slightlyLong.getEye());
    expectNear(exact.getEye(), slightlyLong.getEye(), 1e-2f);
}

TEST(OrbitCameras, PitchStopsShortOfTheUpAxisYawDoesNotWrap)
{
    OrbitCamera camera;
    camera.rotate(10.f, 0.f);
    camera.update();
    // 10 rad is held at 1.5550884, about 0.0157 short of a quarter turn, so the view never lines
    // up with the up axis. The factor 2 is the radius of a new camera.
    expectNear(camera.getEye(), 2.f * glm::vec3(0, std::sin(1.5550884f), std::cos(1.5550884f)));
    camera.rotate(-20.f, 7.f);
    camera.rotate(0.f, 7.f);
    camera.setRadius(1.f);
    camera.update();
    // The pitch is now held at the same limit on the negative side, while the two yaw steps add up
    // to 14 rad, more than two full turns.
    expectNear(camera.getEye(), glm::vec3(-std::cos(1.5550884f) * std::sin(14.f), -std::sin(1.5550884f),
                                          std::cos(1.5550884f) * std::cos(14.f)));
}

TEST(CameraRays, CentrePixelLooksAlongTheViewDirection)
{
    OrbitCamera orbit;
    orbit.setCenter({1, -2, 0.5f});
    orbit.setRadius(6.f);
    orbit.setAngles({0.4f, -2.f, 0});
    // (320, 200) is the middle of the default 640 by 400 viewport. The ray is requested straight
    // after the setters, with no update() in between.
    const ray centre = orbit.raycast2dPoint({320, 200});
    expectNear(centre.origin, orbit.getEye());
    // getForward points from the centre back to the eye, hence the minus sign.
    expectNear(centre.direction, -orbit.getForward());
    expectNear(centre.direction, glm::normalize(orbit.getCenter() - orbit.getEye()));

    TargetCamera target({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
    target.setViewport({0, 0, 200, 100});
    // In a 200 by 100 viewport this is the top right corner.
    const ray corner = target.raycast2dPoint({200, 0});
    EXPECT_GT(corner.direction.x, 0.f) << "right edge";
    EXPECT_GT(corner.direction.y, 0.f) << "window y grows downwards, so row 0 is the top";
    EXPECT_NEAR(glm::length(corner.direction), 1.f, 1e-6f);
    expectNear(target.getRight(), {1, 0, 0});
    expectNear(target.getUp(), {0, 1, 0});
    expectNear(target.getForward(), {0, 0, 1});
}

TEST(TargetCameras, EyeMovesKeepTheDistanceOrChangeItByTheDelta)
{
    // The eye starts 4 from the centre. Adding 2 makes 6, so z becomes 1 + 6 = 7; a quarter turn
    // about the centre then carries the offset (0, 0, 6) to (6, 0, 0).
    TargetCamera camera({0, 0, 5}, {0, 0, 1}, {0, 1, 0});
    camera.addEyeDistance(2.f);
    expectNear(camera.getEye(), {0, 0, 7});
    camera.rotateEyeAroundYAxis(glm::half_pi<float>());
    expectNear(camera.getEye(), {6, 0, 1});
    camera.rotateEyeAroundXAxis(0.3f);
    EXPECT_NEAR(camera.getEyeDistance(), 6.f, 1e-5f);
    camera.setCenter({0, 0, 0});
    // The small z keeps the view direction from running exactly along up, where no sideways axis
    // could be derived.
    camera.setEye({0, 3, 0.001f});
    EXPECT_TRUE(camera.testDirty());
    // Asking for the view matrix brings it up to date, which clears the dirty mark.
    camera.getLookAt();
    EXPECT_FALSE(camera.testDirty());
}

} // namespace
