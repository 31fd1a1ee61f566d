#pragma once
// Charts from the chart adjacency: one chart number per triangle, numbered from 1 in the order of each chart's
// lowest triangle.

#include "Unwrapper/UnwrapperMesh.h"

#include <cstdint>
#include <vector>

namespace StrandelUnwrapper {

// Breadth-first labelling of the connected triangles. Fewer than three adjacency entries give no charts.
std::vector<uint32_t> ExtractCharts(const ChartAdjacency& adjacency);

// Number of charts in a chart number list (its largest entry).
uint32_t ChartCount(const std::vector<uint32_t>& chartOfTriangle);

} // namespace StrandelUnwrapper
