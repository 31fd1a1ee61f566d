#pragma once

#include <quilm3d/BaseCamera.h>

#include <glm/glm.hpp>

// The camera of the UV view: looks straight down onto the UV plane from above (0.5, 0.5) and pans and
// zooms (by field of view) from the drags the mouse intake hands over. A start key that differs from the
// stored one begins a new drag.
class UVCamera : public quilm3d::BaseCamera {
public:
    UVCamera();

    glm::vec3 getEye() const override;
    const glm::mat4& getLookAt() const override;
    void update() const override;

    // delta in viewport heights; the first call of a drag only records where it began.
    void pan(glm::vec2 delta, glm::vec2 start);
    // delta.y in pixels of vertical drag (or the negated wheel step).
    void scale(glm::vec2 delta, glm::vec2 start);
    // Upper pan bounds in UV units (the shown channel's tile extent), at least 0.5 each.
    void setPanLimits(glm::vec2 limits);

    glm::vec3 getOffset() const { return offset; }
    glm::vec2 getPanLimits() const { return panLimits; }

private:
    glm::vec3 offset{0.f};          // x, y: pan of the view centre from (0.5, 0.5); z: extra eye height
    glm::vec3 offsetAtPanStart{0.f};
    glm::vec2 panStart{0.f};
    glm::vec2 panLimits{0.f};
    float fovAtScaleStart = 0.f;
    glm::vec2 scaleStart{0.f};
};
