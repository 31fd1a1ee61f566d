// Per-triangle stretch of the UV mapping for the stretch-map look.

#include <algorithm>
#include <cmath>

#include "UVTools.h"

// Derives how position changes along u and v in each triangle, then compares the smallest and
// largest squared stretch over all directions.
std::vector<float> UVTools::calculateStretch(const glm::vec3* positions, std::size_t numPositions,
                                             const glm::vec2* uvs, std::size_t numUVs,
                                             const std::vector<std::uint32_t>& indices)
{
    if (indices.size() < 3 || indices.size() % 3 != 0)
        return {};
    std::vector<float> stretch(indices.size() / 3, 1.0f);
    if (numPositions == 0 || numUVs == 0 || !positions || !uvs)
        return stretch;

    for (std::size_t t = 0; t < stretch.size(); ++t) {
        const std::uint32_t i0 = indices[3 * t], i1 = indices[3 * t + 1], i2 = indices[3 * t + 2];
        // One index addresses both arrays, so the shorter one sets the limit: with 10 positions
        // and 8 UVs, index 8 leaves the value at 1.
        if (std::max({i0, i1, i2}) >= std::min(numPositions, numUVs))
            continue;
        const glm::vec3 e1 = positions[i1] - positions[i0];
        const glm::vec3 e2 = positions[i2] - positions[i0];
        const glm::vec2 d1 = uvs[i1] - uvs[i0];
        const glm::vec2 d2 = uvs[i2] - uvs[i0];
        // Zero UV area makes this infinite; the NaN that follows is caught below and the triangle
        // keeps 1.
        const float r = 1.0f / (d1.x * d2.y - d1.y * d2.x);
        const glm::vec3 su = (e1 * d2.y - e2 * d1.y) * r;
        const glm::vec3 sv = (e2 * d1.x - e1 * d2.x) * r;
        const float a = glm::dot(su, su), b = glm::dot(su, sv), c = glm::dot(sv, sv);
        const float s = std::sqrt(4.0f * b * b + (a - c) * (a - c));
        const float largest = ((a + c) + s) * 0.5f;
        if (largest == 0.0f)
            continue;
        // This is sqrt(1 - smallest / largest). For a = 4, b = 0, c = 1, s is 3, the two are 1 and
        // 4, q is about 0.866 and the result about 0.65.
        const float q = std::sqrt(1.0f + (((a + c) - s) * -0.5f) / largest);
        if (!std::isnan(q))
            stretch[t] = std::pow(q, 3.0f);
    }
    return stretch;
}
