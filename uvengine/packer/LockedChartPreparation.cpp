/*
 * Fills a chart's first orientation from the chart's own outline and commits it at boundsMin. The
 * anchor comes from casting each sample point upwards onto the outline, the extreme points from a
 * pass over the segment ends; both are shifted by the same corner that the chart is then placed
 * at.
 */
#include "packer/LockedChartPreparation.h"

#include "packer/ChartOrientations.h"
#include "packer/OrientationReduction.h"
#include "packer/SegmentColumns.h"

#include <algorithm>
#include <cfloat>

namespace StrandelVectorPacker {

namespace {

// Lowest crossing of the outline with the vertical line through q that lies strictly above q; a segment on
// the line counts with its higher end. DBL_MAX when there is none.
double LowestCrossingAbove(const std::vector<OutlineSegment>& outline, const SegmentColumns& columns, const Vec2& q)
{
    double lowest = DBL_MAX;
    columns.ForEachAt(q.x, [&](uint32_t i) {
        const OutlineSegment& s = outline[i];
        // Segments that do not span q.x are dropped, so the interpolation below stays between the
        // two ends.
        if (q.x < std::min(s.start.x, s.end.x) || q.x > std::max(s.start.x, s.end.x))
            return;
        double h;
        // An upright segment would divide by zero below. For others, (0, 0) to (4, 2) at x 1 gives
        // height 0.5.
        if (s.start.x == s.end.x)
            h = std::max(s.start.y, s.end.y);
        else
            h = s.start.y + (s.end.y - s.start.y) * (q.x - s.start.x) / (s.end.x - s.start.x);
        if (h > q.y)
            lowest = std::min(lowest, h);
    });
    return lowest;
}

} // namespace

void ComputeLockedAnchor(ChartOrientation& orientation, const std::vector<Vec2>& points, const Vec2& offset)
{
    if (points.empty()) {
        orientation.anchor = {0.0, 0.0};
        return;
    }
    // Starts below any real height, so the first crossing found replaces it.
    orientation.anchor = {-DBL_MAX, -DBL_MAX};
    // Each point looks only at the segments over its x.
    const SegmentColumns columns(orientation.outline);
    for (const Vec2& p : points) {
        const Vec2 q = RotatePointAbout(p, orientation.pivot, orientation.angle);
        const double h = LowestCrossingAbove(orientation.outline, columns, q);
        // Keeps the highest of the lowest crossings: points with crossings at 3 and 5 give 5, and
        // equal heights go to the larger x.
        if (h > orientation.anchor.y || (h == orientation.anchor.y && q.x > orientation.anchor.x))
            orientation.anchor = {q.x, h};
    }
    orientation.anchor += offset;
}

void ComputeLockedExtremePoints(ChartOrientation& orientation, const Vec2& offset)
{
    Vec2 bottom{-DBL_MAX, DBL_MAX};
    Vec2 top{-DBL_MAX, -DBL_MAX};
    for (const OutlineSegment& s : orientation.outline) {
        for (const Vec2& p : {s.start, s.end}) {
            // On a flat lower edge from (0, 0) to (4, 0) this settles on (4, 0), whichever end
            // comes first.
            if (p.y < bottom.y || (p.y == bottom.y && p.x > bottom.x))
                bottom = p;
            if (p.y > top.y || (p.y == top.y && p.x > top.x))
                top = p;
        }
    }
    orientation.bottomPoint = bottom + offset;
    orientation.topPoint = top + offset;
}

void PrepareLockedChart(PackChart& chart)
{
    KeepFirstOrientation(chart);
    // The reference is taken after KeepFirstOrientation, since a change to the list could
    // invalidate it.
    ChartOrientation& orientation = chart.orientations[0];
    // Outline, pivot and angle must be set first, as ComputeLockedAnchor reads all three.
    orientation.outline = chart.outline;
    orientation.pivot = chart.pivot;
    orientation.angle = 0.0;
    ComputeOrientationBounds(orientation);
    ComputeLockedAnchor(orientation, chart.samplePoints, chart.boundsMin);
    ComputeChordHeight(orientation);
    ComputeLockedExtremePoints(orientation, chart.boundsMin);
    NormalizeOrientation(orientation);
    BuildEdgeIndex(orientation);
    CommitPlacementByIndex(chart, 0, chart.boundsMin.x, chart.boundsMin.y);
}

} // namespace StrandelVectorPacker
