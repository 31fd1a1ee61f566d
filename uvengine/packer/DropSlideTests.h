#pragma once
// Geometry of the placement search: how far a candidate orientation at (scratch.x, scratch.y) must move up
// (or right) to clear a placed chart, whether it lies inside or around a placed chart, and how far it can
// slide left. The tests are exact segment tests on the padded outlines; touching counts as overlapping.

#include "packer/PackWorkerScratch.h"

namespace StrandelVectorPacker {

// True when a candidate segment crosses a placed segment with a positive lift; distance is the lift,
// extended to the placed chart's boundary above the crossing when the part above it is filled.
bool ChartOverlapUp(PackWorkerScratch& scratch, const ChartOrientation& candidate, const PackChart& placed,
                    double& distance);
// Lift that puts candidate segment c0-c1 on or above placed segment p0-p1 over their shared x range (at least
// the tolerance), 0 when they share none.
double SegmentClearanceUp(const PackWorkerScratch& scratch, const Vec2& c0, const Vec2& c1, const Vec2& p0,
                          const Vec2& p1);
double SegmentClearanceRight(const PackWorkerScratch& scratch, const Vec2& c0, const Vec2& c1, const Vec2& p0,
                             const Vec2& p1);
// True when the candidate at (x, y) crosses a placed chart; distance is how far to move it up (right) to
// clear the first such chart, the one that blocked the last step being tested first.
bool CollidesMovingUp(PackWorkerScratch& scratch, const ChartOrientation& candidate, double& distance);
bool CollidesMovingRight(PackWorkerScratch& scratch, const ChartOrientation& candidate, double& distance);

// Distance from p leftwards to the nearest outline crossing of a placed chart; DBL_MAX when none. reach is
// about how far the nearest one may lie (0: unknown); the answer does not depend on it.
double NearestBoundaryLeft(PackWorkerScratch& scratch, const Vec2& p, double reach);
// How far the candidate may slide left before its outline reaches a placed boundary, or an extreme point of a
// locked chart; raises y by the tolerance first. Returns x when nothing is in the way.
double SlideLeftDistance(PackWorkerScratch& scratch, const ChartOrientation& candidate);
// Smallest horizontal distance from p to a crossing of the candidate outline (at x, y) at p's height;
// negative when the candidate reaches left of p there, DBL_MAX when it does not reach p's height.
double LockedPointDistanceLeft(PackWorkerScratch& scratch, const Vec2& p, const ChartOrientation& candidate);
// Slides the candidate left from (x, y) as far as it stays free; leaves the new position in x, y.
void CompactLeft(PackWorkerScratch& scratch, const ChartOrientation& candidate);

// Upward distance from a to the boundary of placed chart c when a lies in its filled area, else DBL_MAX.
double DistanceOutOfPlacedChart(PackWorkerScratch& scratch, const Vec2& a, const PackChart& c);
// Upward move that brings the candidate's boundary to b when b lies in the candidate's filled area, else
// DBL_MAX.
double DistanceToEncloseBelow(PackWorkerScratch& scratch, const ChartOrientation& candidate, const Vec2& b);
// Upward move that brings the candidate's boundary to the anchor of placed chart c when c is locked and lies
// inside the candidate's filled area, else DBL_MAX.
double LockedAnchorInsideLift(PackWorkerScratch& scratch, const ChartOrientation& candidate, const PackChart& c);
// With no outline crossing, the candidate still overlaps a placed chart when a loop of one lies in the other's
// filled area (a chart swallowed whole, a candidate inside a chart, a hole's edge under the candidate).
// Returns the lift past the boundary that separates them (plus the tolerance), DBL_MAX when none does; a
// locked chart found inside the candidate from its anchor lifts the candidate's boundary to that anchor.
double NestingLift(PackWorkerScratch& scratch, const ChartOrientation& candidate);

} // namespace StrandelVectorPacker
