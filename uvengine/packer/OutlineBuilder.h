#pragma once
// Builds a chart's outline: the closed boundary of the union of its triangles as loops of segments, the
// outer loop first (counter-clockwise), then one clockwise loop per hole, with crossing and touching edges
// split so that the loops never cross.

#include "packer/ChartShape.h"
#include "packer/PackChart.h"
#include "packer/QuadTree.h"

#include <vector>

namespace StrandelVectorPacker {

struct OutlineBuilder {
    double straightTolerance = 1e-8; // radians; a turn this close to straight extends the last segment
    std::vector<OutlineSegment> segments;
    QuadTree edgeIndex;
};

// Welds the shape's equal points, traces the outer loop from the start point and every hole that the raster
// shows, and marks the loops. loopStarts receives the positions where the hole loops begin. An empty result
// means the chart has no usable outline. The shape is changed (welded and split edges, appended points,
// filled cells). Cost: each step of a trace looks only at edges near the current segment.
std::vector<OutlineSegment> BuildChartOutline(OutlineBuilder& builder, ChartShape& shape,
                                              std::vector<uint32_t>& loopStarts);

// The counter-clockwise angle from u to w in (0, 2pi]; 3pi when either is zero.
double TurnAngle(const Vec2& u, const Vec2& w);

// Sets isOuter and loopLength on the segments from the hole starts.
void MarkOutlineLoops(std::vector<OutlineSegment>& segments, const std::vector<uint32_t>& loopStarts);

} // namespace StrandelVectorPacker
