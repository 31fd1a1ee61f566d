#pragma once
// The packer's chart labelling: one chart number per triangle from the chart adjacency.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace StrandelVectorPacker {

// neighbours holds 3 entries per triangle (the triangle across each edge, or 0xFFFFFFFF). Charts are numbered
// from 1 in the order of their lowest triangle and filled breadth-first from it. Fewer than 3 entries give
// an empty result. Cost: one pass over the triangles.
std::vector<uint32_t> ExtractCharts(const std::vector<uint32_t>& neighbours);

} // namespace StrandelVectorPacker
