/*
 * Makes the occlusion sample offsets by scaling random directions to random lengths.
 */
#include "SSAOKernel.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "SeededRandom.h"

namespace renderer {

std::vector<glm::vec3> makeSSAOKernel()
{
    SeededRandom random;
    std::vector<glm::vec3> kernel;
    kernel.reserve(ssaoKernelSize);
    for (int i = 0; i < ssaoKernelSize; ++i) {
        const float x = random.next();
        const float y = random.next();
        const float z = random.next();
        const float length = random.next();
        // z stays in [0, 1) while x and y are spread over [-1, 1), which keeps the directions in
        // the upper hemisphere.
        glm::vec3 v = glm::normalize(glm::vec3(2.0f * x - 1.0f, 2.0f * y - 1.0f, z)) * length;
        // For i = 32, t is 0.5 and the scale 0.1 + 0.9 * 0.25 = 0.325.
        const float t = float(i) / float(ssaoKernelSize);
        v *= glm::mix(0.1f, 1.0f, t * t);
        kernel.push_back(v);
    }
    return kernel;
}

} // namespace renderer
