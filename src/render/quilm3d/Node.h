#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace quilm3d {

// The local transform of an instance: position, rotation and scale, applied as T * R * S.
struct Node {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f}; // identity (w first in glm's constructor)
    glm::vec3 scale{1.f};

    Node() = default;
    Node(const glm::vec3& p, const glm::quat& r, const glm::vec3& s) : position(p), rotation(r), scale(s) {}
    Node(glm::vec3&& p, glm::quat&& r, glm::vec3&& s) : position(p), rotation(r), scale(s) {}

    void setLocalPosition(const glm::vec3& p) { position = p; }
    void setLocalRotation(const glm::quat& r) { rotation = r; }
    void setLocalScale(const glm::vec3& s) { scale = s; }
};

// How an instance is drawn: kind 0 plain geometry, 2 lines (wireframe and seams).
struct RenderTechnique {
    std::int32_t kind = 0;
};

} // namespace quilm3d
