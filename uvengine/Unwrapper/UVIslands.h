#pragma once
// Makes the charts of a mesh independent in UV: afterwards no UV vertex is used by triangles of two charts,
// so moving one chart never drags a vertex of another.

#include "Unwrapper/UnwrapperMesh.h"

#include <cstdint>
#include <vector>

namespace StrandelUnwrapper {

// The chart owning the lowest corner of a shared vertex keeps it; every further chart gets a copy appended.
void ExtractUVIslands(UnwrapperMesh& mesh, const std::vector<uint32_t>& chartOfTriangle);

// For every UV vertex, the triangle corner positions that use it, ascending.
std::vector<std::vector<uint32_t>> CornersPerUVVertex(const UnwrapperMesh& mesh);

// Positions at which value occurs in list, ascending.
std::vector<uint32_t> IndicesOfValue(const std::vector<uint32_t>& list, uint32_t value);

} // namespace StrandelUnwrapper
