/*
 * Computes boxes around points and transformed boxes, and spheres around boxes.
 */
#include "Bounds.h"

namespace quilm3d {

void AABB::calculateFromPoints(const glm::vec3* points, std::size_t count)
{
    if (count == 0) {
        min = max = glm::vec3(0.f);
        return;
    }
    // Starting from the first point, not from zero, keeps the origin out of a box that does not
    // contain it.
    min = max = points[0];
    for (std::size_t i = 1; i < count; ++i) {
        min = glm::min(min, points[i]);
        max = glm::max(max, points[i]);
    }
}

} // namespace quilm3d

namespace quilm3d {

AABB transformedBox(const AABB& box, const glm::mat4& transform)
{
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the sides: 5 (binary 101) takes max x, min y, max z.
        const glm::vec3 corner((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                               (i & 4) ? box.max.z : box.min.z);
        corners[i] = glm::vec3(transform * glm::vec4(corner, 1.f));
    }
    AABB result;
    result.calculateFromPoints(corners, 8);
    return result;
}

BoundingSphere sphereAroundBox(const AABB& box)
{
    // A box from (0, 0, 0) to (2, 2, 1) has diagonal 3, so the radius is 1.5.
    return BoundingSphere{(box.min + box.max) * 0.5f, glm::length(box.max - box.min) * 0.5f};
}

} // namespace quilm3d
