/*
 * Keeps projection settings and derives the matrix, the view axes and pick rays from them. Setters
 * only mark the camera dirty; the getters call the virtual update when they find the mark. The
 * base update does not clear it, so the projection is recomputed on each read until something else
 * does.
 */
#include "BaseCamera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace quilm3d {

void BaseCamera::update() const
{
    const auto width = static_cast<float>(viewport.z);
    const auto height = static_cast<float>(viewport.w);
    // Passing the height as the bottom edge puts the origin top-left with y down. The factor turns
    // degrees into radians: 60 becomes about 1.047.
    if (ortho)
        projection = glm::ortho(0.f, width, height, 0.f, nearZ, farZ);
    else
        projection = glm::perspective(fovDegrees * 0.017453292f, width / height, nearZ, farZ);
}

// Either value of the flag overwrites both planes, so custom planes have to be set after this
// call.
void BaseCamera::setOrtho(bool value)
{
    ortho = value;
    nearZ = -1.f;
    farZ = 1.f;
    dirty = true;
}

void BaseCamera::setViewport(const glm::ivec4& value)
{
    viewport = value;
    dirty = true;
}

void BaseCamera::setViewport(glm::ivec4&& value)
{
    viewport = value;
    dirty = true;
}

void BaseCamera::setFov(float degrees)
{
    fovDegrees = degrees;
    dirty = true;
}

void BaseCamera::setNearZ(float value)
{
    nearZ = value;
    dirty = true;
}

void BaseCamera::setFarZ(float value)
{
    farZ = value;
    dirty = true;
}

const glm::mat4& BaseCamera::getProjection() const
{
    if (dirty)
        update();
    return projection;
}

glm::vec3 BaseCamera::viewRow(int row) const
{
    if (dirty)
        update();
    const glm::mat4& m = getLookAt();
    // glm stores columns first, so a row is gathered across three columns.
    return {m[0][row], m[1][row], m[2][row]};
}

glm::vec3 BaseCamera::getRight() const
{
    return viewRow(0);
}

glm::vec3 BaseCamera::getUp() const
{
    return viewRow(1);
}

glm::vec3 BaseCamera::getForward() const
{
    return viewRow(2);
}

ray BaseCamera::raycast2dPoint(glm::vec2 point) const
{
    const glm::mat4 currentView = getLookAt();
    if (dirty)
        update();
    // Window y is flipped because unProject counts from the bottom: with height 400, y = 0 becomes
    // 400. Depth 1 picks the far plane.
    const glm::vec3 window(point.x, static_cast<float>(viewport.w) - point.y, 1.f);
    const glm::vec3 world = glm::unProject(window, currentView, projection, glm::vec4(viewport));
    const glm::vec3 origin = getEye();
    return {origin, glm::normalize(world - origin)};
}

} // namespace quilm3d
