#pragma once

#include <quilm3d/Framebuffer.h>

#include <cstdint>
#include <functional>
#include <memory>

#include <glm/vec4.hpp>

// Module state of the viewport frame, shared by the frame, the UV icons and the settings.
namespace gl {

// The offscreen framebuffer every frame and every UV icon is drawn into; empty until
// initializeFramebuffers. Never destroyed: its GPU objects go with the context, and a destructor run at
// process exit would ask Qt for the current context after Qt's thread data is gone.
extern std::unique_ptr<quilm3d::Framebuffer>& framebufferMainMSAA;

extern glm::vec4 bgColorCenter;
extern glm::vec4 bgColorBorder;

extern std::int32_t marginTop;
extern std::int32_t marginRight;
extern std::int32_t marginBottom;
extern std::int32_t marginLeft;

extern bool antiAliasGeo;
extern bool antiAliasUV;

// Tries 4, 2 and then 1 sample with `attempt` (true: the framebuffer works) and returns the count that
// worked. When even one sample fails it logs an error, tells the user and returns 0.
int allocateWithSampleFallback(const std::function<bool(int samples)>& attempt);

} // namespace gl
