#pragma once

#include "BaseCamera.h"

namespace quilm3d {

// A camera with an explicit eye looking at a centre.
class TargetCamera : public BaseCamera {
public:
    TargetCamera(const glm::vec3& eye, const glm::vec3& center, const glm::vec3& up);

    glm::vec3 getEye() const override { return eye; }
    glm::vec3 getCenter() const { return center; }
    void setEye(const glm::vec3& value);
    void setCenter(const glm::vec3& value);
    void setUp(const glm::vec3& value);

    // Recomputes the matrices on every call.
    const glm::mat4& getLookAt() const override;
    void update() const override;

    // Eye moves relative to the centre; the distance is kept by the rotations.
    void addEyeDistance(float delta);
    void rotateEyeAroundYAxis(float angle);
    void rotateEyeAroundXAxis(float angle);
    float getEyeDistance() const;

private:
    glm::vec3 eye;
    glm::vec3 center;
    glm::vec3 up;
};

} // namespace quilm3d
