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

namespace quilm3d {

// The axis-aligned box around all eight corners of a box carried through an affine transform.
AABB transformedBox(const AABB& box, const glm::mat4& transform);

// The sphere through the corners of a box: centre in the middle, radius half the diagonal.
BoundingSphere sphereAroundBox(const AABB& box);

} // namespace quilm3d
