/*
 * Turns pitch, yaw, radius and centre into an eye position and a view matrix. The setters only
 * store values and raise the dirty flag; the work is done once, at the next request for the view
 * or call of update.
 */
#include "OrbitCamera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace quilm3d {

namespace {

constexpr float pitchLimit = 1.5550884f; // 89.1 degrees: the view never looks straight along the up axis

} // namespace

void OrbitCamera::rotate(float dPitch, float dYaw)
{
    angles.y += dYaw;
    // The sum is clamped, so a large step stops at the limit: 1.5 plus 0.2 gives 1.5550884.
    angles.x = glm::clamp(angles.x + dPitch, -pitchLimit, pitchLimit);
    dirty = true;
}

void OrbitCamera::setAngles(const glm::vec3& value)
{
    angles = value;
    dirty = true;
}

void OrbitCamera::setUp(const glm::vec3& value)
{
    up = value;
    dirty = true;
}

void OrbitCamera::setRadius(float value)
{
    radius = value;
    dirty = true;
}

void OrbitCamera::setCenter(const glm::vec3& value)
{
    center = value;
    dirty = true;
}

const glm::mat4& OrbitCamera::getLookAt() const
{
    update();
    return view;
}

void OrbitCamera::update() const
{
    if (!dirty)
        return;
    BaseCamera::update();
    glm::vec3 yawAxis = up;
    if (std::abs(glm::length(up) - 1.f) > 0.001f)
        yawAxis = glm::normalize(up);
    const glm::quat q = glm::angleAxis(angles.x, glm::vec3(1, 0, 0)) * glm::angleAxis(angles.y, yawAxis);
    // The inverse view rotation carries the camera's +Z axis into the world. With both angles 0
    // and radius 2, the eye sits at center + (0, 0, 2).
    const glm::vec3 offset = glm::inverse(q) * glm::vec3(0.f, 0.f, radius);
    eye = center + glm::normalize(offset) * radius;
    view = glm::lookAt(eye, center, up);
    dirty = false;
}

} // namespace quilm3d
