#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace gltest {

// The eight corners of an axis-aligned box.
inline std::vector<glm::vec3> boxCorners(const glm::vec3& min, const glm::vec3& max)
{
    std::vector<glm::vec3> corners;
    for (float x : {min.x, max.x})
        for (float y : {min.y, max.y})
            for (float z : {min.z, max.z})
                corners.emplace_back(x, y, z);
    return corners;
}

} // namespace gltest
