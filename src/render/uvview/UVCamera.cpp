/*
 * Places a perspective camera that looks straight at the UV plane, panned by moving the eye and
 * zoomed by changing the field of view. Each change only sets the dirty flag; the matrices are
 * rebuilt when they are next asked for. Drag input is measured from the start of the drag, and a
 * changed start point marks a new one.
 */
#include "UVCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace {
constexpr float minFovDegrees = 1.f;
constexpr float maxFovDegrees = 175.f;
constexpr float fovDegreesPerPixel = 0.0625f;
} // namespace

UVCamera::UVCamera()
{
    fovDegrees = 60.f;
}

glm::vec3 UVCamera::getEye() const
{
    // With no offset the eye is above (0.5, 0.5), the middle of the first UV tile, at distance 1.
    return {0.5f + offset.x, 0.5f + offset.y, 1.f + offset.z};
}

const glm::mat4& UVCamera::getLookAt() const
{
    update();
    return view;
}

void UVCamera::update() const
{
    if (!dirty)
        return;
    BaseCamera::update();
    const glm::vec3 eye = getEye();
    // The target shares the eye's x and y, so the view runs along -Z and is never parallel to the
    // up vector.
    setLookAt(glm::lookAt(eye, glm::vec3(eye.x, eye.y, offset.z), glm::vec3(0.f, 1.f, 0.f)));
    dirty = false;
}

void UVCamera::pan(glm::vec2 delta, glm::vec2 start)
{
    // The first call of a drag only records where it began. Later calls start from that stored
    // offset, so repeated deltas do not add up.
    if (start != panStart) {
        panStart = start;
        offsetAtPanStart = offset;
        return;
    }
    // Height of the visible part of the UV plane at the eye's distance 1.
    const float k = 2.f * std::tan(fovDegrees * 3.14159265f / 360.f) * 0.866f * 1.1547344f;
    // At 60 degrees k is about 1.155, so a delta of 0.1 moves the offset by about -0.115.
    offset.x = offsetAtPanStart.x - k * delta.x;
    offset.y = offsetAtPanStart.y + k * delta.y; // screen y grows downwards, V upwards
    // Upper bound first, so the lower bound wins for limits below 0.
    offset.x = std::max(std::min(offset.x, panLimits.x - 0.5f), -0.5f);
    // With a limit of 2 the offset stays within -0.5 and 1.5, which keeps the eye between 0 and 2.
    offset.y = std::max(std::min(offset.y, panLimits.y - 0.5f), -0.5f);
    dirty = true;
}

void UVCamera::scale(glm::vec2 delta, glm::vec2 start)
{
    if (start != scaleStart) {
        scaleStart = start;
        fovAtScaleStart = fovDegrees;
    }
    // From 60 degrees, a delta of 160 pixels adds 10 and gives 70. Staying below 180 keeps the
    // tangent in pan finite and positive.
    fovDegrees = std::clamp(fovAtScaleStart + delta.y * fovDegreesPerPixel, minFovDegrees, maxFovDegrees);
    dirty = true;
}

void UVCamera::setPanLimits(glm::vec2 limits)
{
    // The floor of 0.5 keeps the upper bound in pan at 0 or more, above its lower bound of -0.5.
    panLimits = glm::max(limits, glm::vec2(0.5f));
    if (offset.x > panLimits.x)
        offset.x = panLimits.x - 1.f;
    if (offset.y > panLimits.y)
        offset.y = panLimits.y - 1.f;
    dirty = true;
}
