#pragma once

#include <quilm3d/BaseCamera.h>
#include <quilm3d/ObjectInstance.h>

#include <memory>
#include <vector>

namespace gl {

// The nearest instance whose triangles the ray hits, among the renderable instances drawn as geometry
// (render technique kind 0 or 1); null when none is hit. Instances are rejected by their world bounding
// sphere first, then tested triangle by triangle in their own space (the ray is carried there, so no
// vertex is transformed and the distance stays comparable). Only hits in front of the origin count.
quilm3d::ObjectInstance* getRaySceneIntersectionNearest(
    const std::vector<std::shared_ptr<quilm3d::ObjectInstance>>& instances, const quilm3d::ray& ray);

} // namespace gl
