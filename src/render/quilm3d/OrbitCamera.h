#pragma once

#include "BaseCamera.h"

namespace quilm3d {

// A camera on a sphere around a centre: pitch and yaw (radians) and a radius place the eye.
class OrbitCamera : public BaseCamera {
public:
    OrbitCamera() = default;

    // Yaw accumulates freely; pitch stays within +-89.1 degrees.
    void rotate(float dPitch, float dYaw);
    // x pitch, y yaw, z kept only.
    void setAngles(const glm::vec3& value);
    void setUp(const glm::vec3& value);
    void setRadius(float value);
    void setCenter(const glm::vec3& value);
    glm::vec3 getCenter() const { return center; }
    // The eye as of the last update.
    glm::vec3 getEye() const override { return eye; }

    // Brings the matrices up to date first.
    const glm::mat4& getLookAt() const override;
    // Places the eye and computes the matrices; nothing when not dirty.
    void update() const override;

protected:
    glm::vec3 angles{0.f};
    mutable glm::vec3 eye{0.f};
    glm::vec3 center{0.f};
    glm::vec3 up{0.f, 1.f, 0.f};
    float radius = 2.f;
};

} // namespace quilm3d
