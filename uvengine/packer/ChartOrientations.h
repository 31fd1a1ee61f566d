#pragma once
// Prepares a chart for the placement search: convex hull, padded outline, bounds, rotation pivot and one
// record per allowed rotation with the measurements the search needs (bounds, anchor, chord height,
// extreme points).

#include "packer/PackChart.h"

#include <cstdint>
#include <vector>

namespace StrandelVectorPacker {

// Fills hull, outline (from the hull when empty), pads the outline by chart.padding, sets the bounds and
// the pivot and builds steps + 1 orientations at multiples of stepAngle (in bit-reversed order, so the
// first ones spread evenly), each turned further by the pre-rotation when preRotate is set.
void PlaceChart(PackChart& chart, bool preRotate, uint32_t steps, double stepAngle);

// Monotone chain over chart.points (sorted in place); the hull runs counter-clockwise and repeats its first
// point at the end.
void ComputeConvexHull(PackChart& chart);
// Direction of the hull's narrowest width (rotating calipers); 0 for fewer than 3 hull entries.
double MinimumWidthAngle(const PackChart& chart);
void BuildOrientations(PackChart& chart, bool preRotate, uint32_t steps, double stepAngle);

void OutlineFromHull(PackChart& chart);
void ComputeChartBounds(PackChart& chart);
void PadChartOutline(PackChart& chart);
void SetPivotToBounds(PackChart& chart);

void RotateOrientation(ChartOrientation& orientation, double angle);
void ComputeOrientationBounds(ChartOrientation& orientation);
// The lowest outline point straight below one of the (rotated) points. Cost: the outline is bucketed by x,
// so each point looks only at the segments over its x.
void ComputeAnchor(ChartOrientation& orientation, const std::vector<Vec2>& points);
void ComputeChordHeight(ChartOrientation& orientation);
void ComputeExtremePoints(ChartOrientation& orientation);
void NormalizeOrientation(ChartOrientation& orientation);

Vec2 RotatePointAbout(const Vec2& p, const Vec2& pivot, double angle);
void TransformChartPoint(const PackChart& chart, Vec2& p);
// Appends the centroid of the triangle a, b, c when its area is at least minLength squared.
void AddSamplePoint(PackChart& chart, const Vec2& a, const Vec2& b, const Vec2& c, double minLength);

} // namespace StrandelVectorPacker
