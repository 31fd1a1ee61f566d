/*
 * Implements drag and wheel navigation on top of the orbit camera. Each gesture stores the state
 * at its start and computes the new state from that plus the whole delta, so rounding does not
 * build up over a drag. Changes mark the camera dirty and end in updateClipPlanes, which refreshes
 * the matrices.
 */
#include "GeoCamera.h"

#include <RendererStorage.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float pitchLimit = 1.5550884f; // +-89.1 degrees, as the orbit camera's own rotation
constexpr float radiansPerPixel = 0.005f;
constexpr float panPerRadius = 0.001f;
constexpr float zoomSpeedPerRadius = 0.0025f;
constexpr float nearest = 0.1f;

bool finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void GeoCamera::setCenter(const glm::vec3& point)
{
    homeCenter = finite(point) ? point : glm::vec3(0.f);
    OrbitCamera::setCenter(homeCenter);
}

void GeoCamera::setRadius(float value)
{
    // Checked before the max below, which would let an infinite radius through.
    if (!std::isfinite(value))
        value = getRendererStorage().getSceneRadius();
    homeRadius = std::max(value, minRadius);
    OrbitCamera::setRadius(homeRadius);
}

void GeoCamera::pan(glm::vec2 delta, glm::vec2 start)
{
    if (start != panStart) {
        panStart = start;
        centerAtPanStart = center;
        return;
    }
    // Right and up must match the current angles before they are used.
    update();
    // Panning grows with distance: at radius 10, k is 0.01, and 100 pixels to the right move the
    // centre by 1 against the right vector.
    const float k = radius * panPerRadius;
    center = centerAtPanStart - getRight() * (delta.x * k) + getUp() * (delta.y * k);
    dirty = true;
    updateClipPlanes();
}

void GeoCamera::rotate(glm::vec2 delta, glm::vec2 start)
{
    if (start != rotateStart) {
        rotateStart = start;
        anglesAtRotateStart = angles;
        return;
    }
    // 200 pixels turn the camera by 1 radian. The clamp stops the pitch short of the poles, where
    // the view direction would line up with the up vector; yaw has no limit.
    angles.x = std::clamp(anglesAtRotateStart.x + delta.y * radiansPerPixel, -pitchLimit, pitchLimit);
    angles.y = anglesAtRotateStart.y + delta.x * radiansPerPixel;
    dirty = true;
    updateClipPlanes();
}

void GeoCamera::zoom(glm::vec2 delta, glm::vec2 start)
{
    // Set once and kept, so later zooms step equally at any distance: a first zoom at radius 10
    // fixes 0.025 per unit of delta.
    if (zoomSpeed == 0.f)
        zoomSpeed = radius * zoomSpeedPerRadius;
    if (start != zoomStart) {
        zoomStart = start;
        radiusAtZoomStart = radius;
    }
    const float next = radiusAtZoomStart + zoomSpeed * delta.y;
    // A NaN delta keeps the radius rather than poisoning every matrix.
    if (!std::isnan(next))
        radius = std::max(minRadius, next);
    dirty = true;
    updateClipPlanes();
}

void GeoCamera::recenter()
{
    center = homeCenter;
    radius = homeRadius;
    dirty = true;
    updateClipPlanes();
}

void GeoCamera::updateClipPlanes()
{
    // The eye read below depends on the centre, angles and radius just changed.
    update();
    const float sceneRadius = getRendererStorage().getSceneRadius();
    const glm::vec3 axis = center - eye;
    const float length = glm::length(axis);
    // Distance from the eye to the home centre along the viewing axis.
    const float d = length > 0.f ? std::abs(glm::dot(homeCenter - eye, axis)) / length : glm::length(homeCenter - eye);
    // With d = 10 and a scene radius of 4 the planes are 6 and 14. At d = 2 the near plane would
    // be -2, so it is held at 0.1.
    setNearZ(std::max(d - sceneRadius, nearest));
    setFarZ(d + sceneRadius);
    update();
}
