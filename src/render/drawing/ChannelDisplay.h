#pragma once

#include <quilm3d/ObjectInstance.h>
#include <quilm3d/Scene.h>

#include <cstdint>
#include <memory>

namespace gl {

// Shows the channel (limited to 0..7) in the UV view and on the objects: texture coordinates, the UV
// camera's pan limits and the guide grid at once; seam lines and stretch colours are brought up to date
// only while the seam overlay or the stretch look shows them (updateChannelOverlays).
void setActiveUVMap(std::int32_t channel);

// Computes the seam lines and stretch colours that the channel switch left stale, if they are shown now.
// The 3D pass calls it every frame; it costs two flag tests when nothing is stale.
void updateChannelOverlays();

// The seam instance of an object instance; without geometry (and not linked) when the object lacks
// positions or texture coordinates.
std::shared_ptr<quilm3d::ObjectInstance> createSeamOi(std::shared_ptr<quilm3d::ObjectInstance> object,
                                                      quilm3d::Scene& scene);
void updateSeamOi(const std::shared_ptr<quilm3d::ObjectInstance>& object,
                  const std::shared_ptr<quilm3d::ObjectInstance>& seam);
bool oiHasTexcoord0(const std::shared_ptr<quilm3d::ObjectInstance>& instance);

} // namespace gl
