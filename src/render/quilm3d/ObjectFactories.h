#pragma once

#include "ObjectInstance.h"

#include <memory>
#include <string>

// Ready-made instances, each with its own Mesh, RenderMesh and empty Material. Nothing is uploaded
// until the RenderMesh's first update; no tags, parent or technique are set. Need a current context.
namespace quilm3d {

// Without streams and indices: not renderable until its mesh is filled.
std::shared_ptr<ObjectInstance> oiFactoryEmptyInvalidRenderMesh(const std::string& name);
// A unit quad in the XZ plane facing +Y, with normals and texture coordinates.
std::shared_ptr<ObjectInstance> oiFactoryPlaneXZ(const std::string& name);
// The unit square in the XY plane with texture coordinates, for screen overlays.
std::shared_ptr<ObjectInstance> oiFactoryOverlay(const std::string& name);

} // namespace quilm3d
