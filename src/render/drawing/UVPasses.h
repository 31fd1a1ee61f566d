#pragma once

#include <quilm3d/BaseCamera.h>

namespace gl {

// The tile guide grid ("uvGuide") of the active scene in the UV guide colour; nothing without it.
void renderUVGuides(const quilm3d::BaseCamera& camera);

// The UV edges of the channel on display: first the selected objects' (all when none is selected),
// then the others' at a quarter of the UV opacity; everything opaque with fullOpacity (the UV icons).
void renderUV(const quilm3d::BaseCamera& camera, bool fullOpacity);

} // namespace gl
