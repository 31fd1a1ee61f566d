#pragma once

#include <quilm3d/OrbitCamera.h>

#include <glm/glm.hpp>

#include <limits>

// The camera of the 3D view: orbits, pans and zooms around the scene from mouse drags and wheel steps,
// and keeps its clip planes around the scene, which every render scene fills to the render state's
// scene radius.
//
// Each navigation call gets a start key that identifies its drag (the press position, or a fresh key
// per wheel step): a key different from the stored one begins a new drag, and the delta is always
// measured from the state at that drag's start.
class GeoCamera : public quilm3d::OrbitCamera {
public:
    static constexpr float minRadius = 0.2f;

    // Orbit centre and home centre. A point that is not finite becomes the origin, so the matrices
    // stay finite whatever a broken scene gives.
    void setCenter(const glm::vec3& point);
    // Orbit radius and home radius, at least minRadius; a value that is not finite becomes the
    // scene radius.
    void setRadius(float value);

    // delta in pixels (y downwards); the first call of a drag only records its start.
    void pan(glm::vec2 delta, glm::vec2 start);
    // delta in pixels; the first call of a drag only records its start.
    void rotate(glm::vec2 delta, glm::vec2 start);
    // delta.y: positive moves the eye away. The first call of a drag zooms already.
    void zoom(glm::vec2 delta, glm::vec2 start);
    // Back to the home centre and radius, keeping the angles.
    void recenter();
    // Brings the camera up to date and fits near and far around the scene.
    void updateClipPlanes();

    float getRadius() const { return radius; }
    glm::vec3 getAngles() const { return angles; }
    glm::vec3 getHomeCenter() const { return homeCenter; }
    float getZoomSpeed() const { return zoomSpeed; }

private:
    // Before the first drag no key is stored: a press at pixel (0, 0) must begin a drag too.
    static constexpr float noKey = std::numeric_limits<float>::quiet_NaN();

    glm::vec3 homeCenter{0.f};
    float homeRadius = 0.f;
    glm::vec3 centerAtPanStart{0.f};
    glm::vec2 panStart{noKey};
    glm::vec3 anglesAtRotateStart{0.f};
    glm::vec2 rotateStart{noKey};
    float zoomSpeed = 0.f; // fixed by the radius at the first zoom
    float radiusAtZoomStart = 0.f;
    glm::vec2 zoomStart{noKey};
};
