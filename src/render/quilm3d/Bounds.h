#pragma once

#include <cstddef>
#include <glm/glm.hpp>

namespace quilm3d {

struct AABB {
    glm::vec3 min{0.f};
    glm::vec3 max{0.f};

    // Component-wise minimum and maximum of the points; no points leave a zero box.
    void calculateFromPoints(const glm::vec3* points, std::size_t count);
};

struct BoundingSphere {
    glm::vec3 center{0.f};
    float radius = 0.f;
};

} // namespace quilm3d
