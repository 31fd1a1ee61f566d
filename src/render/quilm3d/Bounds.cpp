#include "Bounds.h"

namespace quilm3d {

void AABB::calculateFromPoints(const glm::vec3* points, std::size_t count)
{
    if (count == 0) {
        min = max = glm::vec3(0.f);
        return;
    }
    min = max = points[0];
    for (std::size_t i = 1; i < count; ++i) {
        min = glm::min(min, points[i]);
        max = glm::max(max, points[i]);
    }
}

} // namespace quilm3d
