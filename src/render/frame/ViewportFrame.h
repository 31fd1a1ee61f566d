#pragma once

#include <cstdint>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <Uuid.h>

// One frame of the viewport: the UV view and the 3D view blended over a background gradient, drawn into
// a multisampled offscreen framebuffer and copied into the item's framebuffer inside the margins.
// Everything here runs on the thread that owns the OpenGL context.
namespace gl {

// Renderer creation: entry points, the offscreen framebuffer, the ambient occlusion pass, the default
// display flags.
void initPipeline();
// (Re)creates the offscreen framebuffer, with as many samples as the driver grants.
void initializeFramebuffers();

// Draws one frame into the framebuffer object `fbo` of width x height pixels; true while the 3D/UV fade
// is still moving (the caller then asks for another frame).
bool render(std::uint32_t fbo, std::int32_t width, std::int32_t height);

// The frame time in seconds; see FrameClock for the limit. `raw` returns the unlimited value.
float getDelta(bool raw = false);

void setBackgroundColors(const glm::vec4& center, const glm::vec4& border);
void fillBackgroundGradient(glm::vec2 resolution, const glm::vec2& position, glm::vec2 size);

// The parts of the item's framebuffer that user-interface panels cover, in device pixels.
void setViewportMargins(std::int32_t top, std::int32_t right, std::int32_t bottom, std::int32_t left);
void getViewportMargins(std::int32_t& top, std::int32_t& right, std::int32_t& bottom, std::int32_t& left);

// Radius and bias of the ambient occlusion, in view-space units; taken up by the next frame. Any thread.
void updateSSAORadiusBias(float radius, float bias);

void setAntiAliasing(bool geometry, bool uv);
std::pair<bool, bool> getAntiAliasing();

// The UV icon of one channel of the active scene, on a transparent background, into the framebuffer
// `target`; returns the id of the scene it shows.
uuids::uuid uvScreenshot(std::uint32_t target, std::uint32_t width, std::uint32_t height, std::uint32_t channel);

} // namespace gl
