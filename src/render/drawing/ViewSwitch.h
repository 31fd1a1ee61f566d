#pragma once

#include <Uuid.h>

#include <cstdint>

namespace gl {

// Builds the UV view instance of one object and channel; nothing for a scene the render state lacks.
void loadUV(const uuids::uuid& scene, std::uint32_t object, std::uint32_t channel);

// Switches between the 3D and the UV view with a fade and tells the user interface (true: 3D view).
void toggleViewMode();
// 0 the 3D view, 1 the UV view.
std::uint32_t getActiveViewMode();
// These two emit nothing: their callers tell the user interface themselves.
void toggleViewModeTo3D(bool immediate);
void toggleViewModeToUV(bool immediate);

} // namespace gl
