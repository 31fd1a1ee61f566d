#pragma once
// Thins out a chart's trial orientations before the search, builds their edge indexes and commits a chosen
// placement. Charts that keep their place (locked polygons) are prepared by the locked-chart stage, not here.

#include "packer/PackChart.h"

namespace StrandelVectorPacker {

// largestSide: the largest bounds side over the pass's charts (at least 0.001). Small charts keep one
// orientation, large ones every orientation that is not oversized, the ones between their distinct ones.
void ReduceOrientations(PackChart& chart, bool preRotate, double largestSide);
void DropOversizedOrientations(PackChart& chart, bool preRotate);
void DropSimilarOrientations(PackChart& chart);
void KeepFirstOrientation(PackChart& chart);

void BuildOrientationIndexes(PackChart& chart);
void BuildEdgeIndex(ChartOrientation& orientation);
// The segment hierarchy of a long outline (left empty for short ones); called by BuildEdgeIndex.
void BuildSegmentHierarchy(ChartOrientation& orientation);

// Fixes the chart at (x, y) in orientation k: its outline moves into packing space with segment boxes, and
// the chart is searched through that orientation's edge index.
void CommitPlacementByIndex(PackChart& chart, uint32_t k, double x, double y);

} // namespace StrandelVectorPacker
