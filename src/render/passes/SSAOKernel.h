#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace renderer {

constexpr int ssaoKernelSize = 64;

// 64 sample offsets in the unit hemisphere around +z, denser near the centre: sample i is scaled by
// 0.1 + 0.9 (i / 64)^2. Seeded, so every call and every process gives the same kernel.
std::vector<glm::vec3> makeSSAOKernel();

} // namespace renderer
