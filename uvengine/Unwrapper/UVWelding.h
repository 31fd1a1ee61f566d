#pragma once
// Joins the UV vertices of a mesh that are exactly equal, as the flattened charts come out of the packer
// with one UV vertex per triangle corner.

#include "Unwrapper/UnwrapperMesh.h"

#include <cstdint>
#include <vector>

namespace StrandelUnwrapper {

// Vertices with equal (u, v, third component) become one, numbered in first-use order; the triangle UV
// indices are rewritten. firstCorner receives, for every welded vertex, the first triangle corner using it.
// Vertices no triangle uses are dropped. Cost: one hash look-up per corner.
void WeldUVVertices(UnwrapperMesh& mesh, std::vector<uint32_t>& firstCorner);

} // namespace StrandelUnwrapper
