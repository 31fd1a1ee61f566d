#pragma once

#include <quilm3d/ObjectInstance.h>

#include <memory>
#include <vector>

namespace gl {

// One frame's 3D draw lists. They do not own the instances: one that is gone when drawn is skipped.
struct GeometryRenderQueues {
    using Queue = std::vector<std::weak_ptr<quilm3d::ObjectInstance>>;
    Queue solid;     // object meshes
    Queue wireframe; // wireframe line instances
    Queue seams;     // seam line instances
};

// Sorts by the "type" tag, keeping the input order: 3 seams, 2 wireframe, anything else solid. An
// instance without an unsigned "type" is a broken render scene and ends the process.
GeometryRenderQueues updateRenderQueues(const std::vector<std::shared_ptr<quilm3d::ObjectInstance>>& instances);

// The instance's tag, or the end of the process with an error line when the render scene lacks it.
std::uint32_t requireTypeTag(const quilm3d::ObjectInstance& instance);
std::uint32_t requireObjectIndexTag(const quilm3d::ObjectInstance& instance);

} // namespace gl
