#pragma once

#include <memory>
#include <vector>

#include <quilm3d/RenderTexture.h>

namespace renderer {

// width x height texels of (u, u, 0) in row order, u in [0, 1), from the seeded generator: the same
// values on every call.
std::vector<float> floatNoiseValues(int width, int height);

// An RGB32F texture of those values: no mipmaps, repeating, nearest filtering. Needs a current context.
std::unique_ptr<quilm3d::RenderTexture> generateFloatNoiseTexture(int width, int height);

} // namespace renderer
