#pragma once
// Prepares a chart that keeps its place (it came from locked polygons): one unturned orientation with the
// chart's own padded outline, committed where the chart already lies, so the free charts are packed around it.

#include "packer/PackChart.h"

#include <vector>

namespace StrandelVectorPacker {

void PrepareLockedChart(PackChart& chart);
// The highest upper-boundary point straight above one of the points, moved by offset; (0, 0) without points.
void ComputeLockedAnchor(ChartOrientation& orientation, const std::vector<Vec2>& points, const Vec2& offset);
// Lowest and highest outline points (ties to the larger x), moved by offset.
void ComputeLockedExtremePoints(ChartOrientation& orientation, const Vec2& offset);

} // namespace StrandelVectorPacker
