#pragma once

#include <cstdint>
#include <utility>

#include <glm/vec2.hpp>

namespace quilm3d {
class RenderTexture;
class Shader;
} // namespace quilm3d

// Whole-image passes: a unit quad that draws full-screen or rectangular passes in pixel units.
namespace renderer {

// Engine start on the thread with the current context: loads the OpenGL entry points and builds the quad.
// Without entry points nothing can be drawn: the process ends with status 1.
void initGL();

// Creates the quad's vertex buffer and vertex array: (buffer, vertex array).
std::pair<std::uint32_t, std::uint32_t> initBlitVBO();
// Builds the quad and keeps it for blit and simpleBlit.
void initBlitter();
// Frees the quad, with its context current; initBlitter makes it again.
void releaseBlitter();

// Draws the quad over the pixel rectangle position .. position + size of a target of the given
// resolution (origin top-left, y down; texture upright), with a shader the caller made current and
// whose other uniforms it has set. Sets the viewport to the whole target, whatever was set before.
void blit(const quilm3d::Shader& shader, glm::vec2 resolution, glm::vec2 position, glm::vec2 size);

// Draws the texture the same way with the built-in "blit" program (texture unit 0). Without that
// program the build is broken: the process ends with status 1.
void simpleBlit(glm::vec2 resolution, const quilm3d::RenderTexture& texture, glm::vec2 position, glm::vec2 size);

} // namespace renderer
