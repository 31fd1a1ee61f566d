#pragma once

#include <cstdint>
#include <utility>

#include <glm/vec2.hpp>

namespace quilm3d {
class Shader;
}

// Whole-image passes: a unit quad that draws full-screen or rectangular passes in pixel units.
namespace renderer {

// Creates the quad's vertex buffer and vertex array: (buffer, vertex array).
std::pair<std::uint32_t, std::uint32_t> initBlitVBO();
// Builds the quad and keeps it for blit and simpleBlit.
void initBlitter();

// Draws the quad over the pixel rectangle position .. position + size of a target of the given
// resolution (origin top-left, y down; texture upright), with a shader the caller made current and
// whose other uniforms it has set. Sets the viewport to the whole target, whatever was set before.
void blit(const quilm3d::Shader& shader, glm::vec2 resolution, glm::vec2 position, glm::vec2 size);

} // namespace renderer
