#pragma once

#include <navigation/GeoCamera.h>
#include <UVCamera.h>

#include <cstdint>

// Per-frame camera navigation from the mouse intake. The frame calls only the active view's update, so a
// drag never moves the hidden view's camera.
namespace gl {

// The active scene's UV camera (a default one for an id without).
UVCamera& getActiveUVCamera();

// Pan, rotate or zoom of the 3D view for this frame's mouse action.
void updateCamera(GeoCamera& camera);
// Zoom or pan of the UV view; a pan moves one unit per view height (skipped for a height of 0).
void updateUVCamera(UVCamera& camera, std::int32_t viewHeight);

} // namespace gl
