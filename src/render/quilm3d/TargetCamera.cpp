/*
 * Describes a camera by eye, centre and up vector. Setters and movements change these and mark the
 * camera dirty; getLookAt then derives the view matrix from them. The movements work on the offset
 * from centre to eye, so the centre stays fixed, and the two points must differ for a direction to
 * exist.
 */
#include "TargetCamera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace quilm3d {

TargetCamera::TargetCamera(const glm::vec3& eye_, const glm::vec3& center_, const glm::vec3& up_)
    : eye(eye_), center(center_), up(up_)
{
}

void TargetCamera::setEye(const glm::vec3& value)
{
    eye = value;
    dirty = true;
}

void TargetCamera::setCenter(const glm::vec3& value)
{
    center = value;
    dirty = true;
}

void TargetCamera::setUp(const glm::vec3& value)
{
    up = value;
    dirty = true;
}

const glm::mat4& TargetCamera::getLookAt() const
{
    update();
    return view;
}

void TargetCamera::update() const
{
    BaseCamera::update();
    view = glm::lookAt(eye, center, up);
    dirty = false;
}

void TargetCamera::addEyeDistance(float delta)
{
    const glm::vec3 d = eye - center;
    const float distance = glm::length(d);
    // Scales the unit direction to the new length: distance 5 with delta -2 gives 3.
    eye = center + d / distance * (distance + delta);
    dirty = true;
}

void TargetCamera::rotateEyeAroundYAxis(float angle)
{
    const glm::vec3 d = eye - center;
    const float c = std::cos(angle), s = std::sin(angle);
    // The angle is in radians. A quarter turn takes the offset (0, 0, 1) to (1, 0, 0).
    const glm::vec3 turned(d.x * c + d.z * s, d.y, -d.x * s + d.z * c);
    // Restoring the old length keeps rounding errors from changing the distance over many turns.
    eye = center + glm::normalize(turned) * glm::length(d);
    dirty = true;
}

void TargetCamera::rotateEyeAroundXAxis(float angle)
{
    const glm::vec3 d = eye - center;
    const float c = std::cos(angle), s = std::sin(angle);
    // Turns about the fixed x axis, not the camera's own: a quarter turn takes (0, 0, 1) to (0,
    // -1, 0).
    const glm::vec3 turned(d.x, d.y * c - d.z * s, d.y * s + d.z * c);
    eye = center + glm::normalize(turned) * glm::length(d);
    dirty = true;
}

float TargetCamera::getEyeDistance() const
{
    return glm::length(eye - center);
}

} // namespace quilm3d
