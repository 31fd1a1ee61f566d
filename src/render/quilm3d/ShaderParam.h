#pragma once

#include <glm/glm.hpp>
#include <variant>

namespace quilm3d {

// One uniform value; the alternative picks the glUniform call.
using ShaderParam = std::variant<int, float, glm::vec2, glm::vec3, glm::vec4, glm::mat3, glm::mat4>;

} // namespace quilm3d
