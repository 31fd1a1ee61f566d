#pragma once

#include <navigation/GeoCamera.h>

#include <quilm3d/Bounds.h>
#include <quilm3d/Scene.h>

#include <Uuid.h>

#include <string>

// Bringing a loaded document scene into the render state, and taking it out again.
namespace gl {

// Builds the render scene from the document, scales it to the render state's scene radius and gives it
// its default 3D and UV cameras. The active scene does not change. Always true.
bool loadScene(const uuids::uuid& id, std::string name);
// Drops the render scene; shows the start backdrop when it was the active one.
void unloadScene(const uuids::uuid& id);

// Scales "geometryRoot" and the sphere so that the sphere gets the scene radius. A sphere without a
// usable radius (no geometry: 0; broken geometry: not finite) keeps scale 1 and becomes a sphere of the
// scene radius around its centre (or the origin when that is not finite), so every camera matrix stays
// finite.
void rescaleRenderScene(quilm3d::Scene& scene, quilm3d::BoundingSphere& sphere);

// The default 3D camera for the scene's stored sphere: 40 degrees field of view, the sphere just fits.
GeoCamera initCamera(const uuids::uuid& id);

} // namespace gl
