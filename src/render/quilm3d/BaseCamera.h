#pragma once

#include <glm/glm.hpp>

namespace quilm3d {

// A world-space pick ray; the direction has unit length.
struct ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f};
};

// Projection state of every camera (field of view, planes, viewport, perspective or orthographic
// pixel projection) with lazily computed matrices. Derived cameras supply the eye and the view.
class BaseCamera {
public:
    BaseCamera() = default;
    virtual ~BaseCamera() = default;

    // World position of the eye.
    virtual glm::vec3 getEye() const = 0;
    // The view matrix; cameras that compute their own view bring it up to date first.
    virtual const glm::mat4& getLookAt() const { return view; }
    // Recomputes the projection; leaves `dirty` as it is (derived cameras clear it).
    virtual void update() const;

    void setLookAt(const glm::mat4& matrix) const { view = matrix; }
    void setDirty(bool value) const { dirty = value; }
    bool testDirty() const { return dirty; }

    // Orthographic projections are in pixels with planes -1 and 1.
    void setOrtho(bool value);
    void setViewport(const glm::ivec4& value);
    void setViewport(glm::ivec4&& value);
    void setFov(float degrees);
    float getFovDegrees() const { return fovDegrees; }
    void setNearZ(float value);
    void setFarZ(float value);
    glm::vec2 getNearFar() const { return {nearZ, farZ}; }
    glm::ivec4 getViewport() const { return viewport; }
    glm::ivec2 getResolution() const { return {viewport.z, viewport.w}; }

    const glm::mat4& getProjection() const;
    // Rows 0, 1 and 2 of the view matrix: the camera's axes in world space. Forward (+Z of the camera)
    // points from the looked-at point towards the eye.
    glm::vec3 getRight() const;
    glm::vec3 getUp() const;
    glm::vec3 getForward() const;

    // The ray from the eye through a window point in pixels from the top-left corner.
    ray raycast2dPoint(glm::vec2 point) const;

protected:
    mutable glm::mat4 view{1.f};
    mutable glm::mat4 projection{1.f};
    glm::ivec4 viewport{0, 0, 640, 400};
    float fovDegrees = 60.f;
    float nearZ = 0.1f;
    float farZ = 100.f;
    mutable bool dirty = true;
    bool ortho = false;

private:
    glm::vec3 viewRow(int row) const;
};

} // namespace quilm3d
