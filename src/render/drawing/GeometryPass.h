#pragma once

#include "GeometryQueues.h"

#include <SSAO.h>

#include <quilm3d/BaseCamera.h>
#include <quilm3d/Shader.h>

#include <cstdint>

namespace gl {

// The ambient occlusion pass of the frame, whose blurred result the matcap and checker looks sample.
// Never destroyed: its GPU objects go with the context, and a destructor run at process exit would ask
// Qt for the current context after Qt's thread data is gone.
extern renderer::SSAO& ssao;

// The 3D view: the solid objects in the look of the display flags (tinted when selected), then the
// wireframe and seam overlays that are switched on. Lines are drawn over surfaces pushed back in depth.
void renderGeometry(const quilm3d::BaseCamera& camera, const GeometryRenderQueues& queues);

// Draws the object meshes with the shader in use; sets "forceColor" (the selection tint of the active
// scene's selected objects) and "model" per instance.
void renderSolidGeometryQueue(const GeometryRenderQueues::Queue& queue, const quilm3d::Shader* shader,
                              std::int32_t primitive);
// Draws line instances with the shader in use, after each instance's material values. An instance
// without a material ends the pass with an error line.
void renderWireframeGeometryQueue(const GeometryRenderQueues::Queue& queue, const quilm3d::Shader* shader);

} // namespace gl
