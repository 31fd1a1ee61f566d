/*
 * Turns a chart's points into a padded outline and a set of rotated copies of it, each measured
 * for the placement search. PlaceChart drives the chart-level steps, which hand their results on
 * through the fields of PackChart, and ends in BuildOrientations, which derives every
 * ChartOrientation from the finished outline. The order matters: the hull feeds both the fallback
 * outline and the pre-rotation, bounds are needed before padding and again after it, and each
 * orientation is measured in rotated coordinates before it is shifted to its own origin.
 */
#include "packer/ChartOrientations.h"

#include "packer/OutlineInflation.h"
#include "packer/SegmentColumns.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace StrandelVectorPacker {

namespace {

// Chooses which end of a vertical segment counts: the anchor search asks for the lower one, the
// chord measurement for the higher one.
enum class OnLine { Lower, Higher };

// Height at which segment s crosses the vertical line through x; a segment lying on the line gives the end
// named by rule.
bool VerticalCrossing(const OutlineSegment& s, double x, OnLine rule, double& y)
{
    const double x0 = s.start.x;
    const double x1 = s.end.x;
    if (x0 == x && x1 == x) {
        y = rule == OnLine::Lower ? std::min(s.start.y, s.end.y) : std::max(s.start.y, s.end.y);
        return true;
    }
    // End points are returned as stored instead of interpolated, so two segments sharing a vertex
    // report exactly the same height there.
    if (x0 == x) {
        y = s.start.y;
        return true;
    }
    if (x1 == x) {
        y = s.end.y;
        return true;
    }
    if (std::min(x0, x1) < x && x < std::max(x0, x1)) {
        y = s.start.y + (x - x0) * (s.end.y - s.start.y) / (x1 - x0);
        return true;
    }
    return false;
}

void BoundsOfSegments(const std::vector<OutlineSegment>& outline, Vec2& boundsMin, Vec2& boundsSize)
{
    boundsMin = {DBL_MAX, DBL_MAX};
    Vec2 maximum{-DBL_MAX, -DBL_MAX};
    for (const OutlineSegment& s : outline) {
        boundsMin = componentMin(boundsMin, componentMin(s.start, s.end));
        maximum = componentMax(maximum, componentMax(s.start, s.end));
    }
    // With no segments there is nothing to subtract: the size becomes minus infinity and boundsMin
    // stays at DBL_MAX.
    if (outline.empty()) {
        boundsSize = {-HUGE_VAL, -HUGE_VAL};
        return;
    }
    boundsSize = maximum - boundsMin;
}

// Position r of orientation i in the bit-reversed order over count orientations.
uint32_t BitReversedStep(uint32_t i, uint32_t count)
{
    // The lowest bit of i is worth half of count, the next a quarter, and so on. For count 8, i =
    // 0 to 7 gives 0, 4, 2, 6, 1, 5, 3, 7; i = 6 adds 2 at m = 2 and 1 at m = 4.
    uint32_t r = (i % 2 == 1) ? count / 2 : 0;
    for (uint32_t m = 2; m < count; m *= 2)
        if ((i / m) % 2 == 1)
            r += count / (2 * m);
    return r;
}

} // namespace

Vec2 RotatePointAbout(const Vec2& p, const Vec2& pivot, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double dx = p.x - pivot.x;
    const double dy = p.y - pivot.y;
    return {c * dx - s * dy + pivot.x, s * dx + c * dy + pivot.y};
}

// Applies the rotation alone; the chart's position is not added here.
void TransformChartPoint(const PackChart& chart, Vec2& p) { p = RotatePointAbout(p, chart.pivot, chart.angle); }

void AddSamplePoint(PackChart& chart, const Vec2& a, const Vec2& b, const Vec2& c, double minLength)
{
    const double area = std::abs(cross(b - a, c - a)) / 2.0;
    // With minLength 0.1 the limit is 0.01: a right triangle with legs of 0.1 has area 0.005 and
    // is skipped, one with legs of 0.2 has 0.02 and is sampled.
    if (area >= minLength * minLength)
        chart.samplePoints.push_back((a + b + c) * (1.0 / 3.0));
}

void ComputeConvexHull(PackChart& chart)
{
    std::vector<Vec2>& points = chart.points;
    std::sort(points.begin(), points.end(), [](const Vec2& a, const Vec2& b) { return less(a, b); });
    const size_t n = points.size();
    std::vector<Vec2>& hull = chart.hull;
    hull.assign(2 * n, Vec2{});
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        // Popping on zero as well as on right turns drops collinear points: of (0,0), (1,0), (2,0)
        // the middle one goes.
        while (k >= 2 && cross(hull[k - 1] - hull[k - 2], points[i] - hull[k - 2]) <= 0.0)
            --k;
        hull[k++] = points[i];
    }
    if (n >= 2) {
        // The upper chain may not pop the last point of the lower chain, which is where it starts.
        // Its final step adds points[0] again and so closes the hull.
        const size_t lowerEnd = k + 1;
        for (size_t i = n - 1; i-- > 0;) {
            while (k >= lowerEnd && cross(hull[k - 1] - hull[k - 2], points[i] - hull[k - 2]) <= 0.0)
                --k;
            hull[k++] = points[i];
        }
    }
    hull.resize(k);
}

// One caliper rests on the lowest point and points right, the other on the highest and points
// left. Both turn by the smaller of the angles to their next edges until they have covered half a
// turn, after which the same directions would come round again.
double MinimumWidthAngle(const PackChart& chart)
{
    const std::vector<Vec2>& hull = chart.hull;
    const size_t n = hull.size();
    if (n < 3)
        return 0.0;
    const size_t m = n - 1; // the repeated last entry is left out
    size_t lo = 0;
    size_t hi = 0;
    for (size_t i = 1; i < m; ++i) {
        if (hull[i].y < hull[lo].y)
            lo = i;
        if (hull[i].y > hull[hi].y)
            hi = i;
    }
    // The starting width is the hull's height, which belongs to angle 0.
    double best = hull[hi].y - hull[lo].y;
    double bestAngle = 0.0;
    double total = 0.0;
    Vec2 c1{1.0, 0.0};
    Vec2 c2{-1.0, 0.0};
    auto angleBetween = [](const Vec2& caliper, const Vec2& edge) {
        const double lengths = length(caliper) * length(edge);
        // A zero-length edge counts as half a turn away, so the other caliper normally moves
        // first. The clamp below keeps rounding from pushing the cosine outside the range of acos.
        double cosine = lengths > 0.0 ? dot(caliper, edge) / lengths : -1.0;
        cosine = std::max(std::min(cosine, 1.0), -1.0);
        return std::acos(cosine);
    };
    // Each step turns the calipers onto the next hull edge; the cap only guards against non-finite input.
    for (size_t steps = 0; total < std::numbers::pi && steps < 4 * m + 8; ++steps) {
        const Vec2 e1 = hull[(lo + 1) % m] - hull[lo % m];
        const Vec2 e2 = hull[(hi + 1) % m] - hull[hi % m];
        const double a1 = angleBetween(c1, e1);
        const double a2 = angleBetween(c2, e2);
        const double step = std::min(a1, a2);
        c1 = RotatePointAbout(c1, {0.0, 0.0}, step);
        c2 = RotatePointAbout(c2, {0.0, 0.0}, step);
        total += step;
        double d;
        // The caliper with the smaller angle now lies along its edge, so the width is taken
        // between that edge and the other caliper's point before it moves on to the edge's far
        // end.
        if (a2 <= a1) {
            d = segmentDistance(hull[lo % m], hull[hi % m], hull[hi % m] + c2);
            hi = (hi + 1) % m;
        } else {
            d = segmentDistance(hull[hi % m], hull[lo % m], hull[lo % m] + c1);
            lo = (lo + 1) % m;
        }
        // Widths equal up to rounding are ties, and ties keep the earlier angle (a square stays unturned).
        if (d < best - 1e-12 * best) {
            best = d;
            bestAngle = total;
        }
    }
    return bestAngle;
}

void OutlineFromHull(PackChart& chart)
{
    // An outline that the chart already has is kept, holes included.
    if (!chart.outline.empty() || chart.hull.empty())
        return;
    const size_t n = chart.hull.size();
    chart.outline.resize(n);
    for (size_t i = 0; i < n; ++i) {
        OutlineSegment& s = chart.outline[i];
        s = OutlineSegment{};
        s.start = chart.hull[i];
        // The hull repeats its first point, so the last segment has zero length: a square has 5
        // hull entries and gives 5 segments, all counted in loopLength.
        s.end = chart.hull[(i + 1) % n];
        s.isOuter = 1;
    }
    chart.outline[0].loopLength = static_cast<uint32_t>(n);
    chart.loopStarts.clear();
}

void ComputeChartBounds(PackChart& chart) { BoundsOfSegments(chart.outline, chart.boundsMin, chart.boundsSize); }

void PadChartOutline(PackChart& chart)
{
    chart.outline = InflateChartOutlines({chart.padding}, chart.outline, chart.loopStarts, chart.boundsMin,
                                         chart.boundsMin + chart.boundsSize);
    // The padded outline has its own loops: an offset hole can close up.
    chart.loopStarts.clear();
    for (size_t i = 0; i < chart.outline.size();) {
        const uint32_t length = chart.outline[i].loopLength;
        // A zero length would never advance i, so it ends the walk.
        if (length == 0)
            break;
        // loopStarts leaves out the first loop, which always begins at 0: loops of 5 and 3
        // segments give the single entry 5.
        if (i > 0)
            chart.loopStarts.push_back(static_cast<uint32_t>(i));
        i += length;
    }
    ComputeChartBounds(chart);
}

void SetPivotToBounds(PackChart& chart) { chart.pivot = chart.boundsMin; }

void RotateOrientation(ChartOrientation& orientation, double angle)
{
    for (OutlineSegment& s : orientation.outline) {
        s.start = RotatePointAbout(s.start, orientation.pivot, angle);
        s.end = RotatePointAbout(s.end, orientation.pivot, angle);
    }
}

void ComputeOrientationBounds(ChartOrientation& orientation)
{
    BoundsOfSegments(orientation.outline, orientation.boundsMin, orientation.boundsSize);
}

// Each point is turned by the stored angle, which must be the one the outline was turned by. The
// search compares with the anchor already in the record, so it expects a freshly reset
// orientation.
void ComputeAnchor(ChartOrientation& orientation, const std::vector<Vec2>& points)
{
    if (points.empty()) {
        orientation.anchor = {0.0, 0.0};
        return;
    }
    const SegmentColumns columns(orientation.outline);
    for (const Vec2& p : points) {
        const Vec2 q = RotatePointAbout(p, orientation.pivot, orientation.angle);
        double h = -DBL_MAX;
        columns.ForEachAt(q.x, [&](uint32_t i) {
            double y;
            // Keeps the highest boundary strictly below the point: with crossings at 1 and 3 under
            // a point at height 5, h becomes 3.
            if (VerticalCrossing(orientation.outline[i], q.x, OnLine::Lower, y) && y < q.y && y > h)
                h = y;
        });
        // Across all points the lowest such boundary wins, and equal heights go to the larger x.
        if (h < orientation.anchor.y || (h == orientation.anchor.y && q.x > orientation.anchor.x))
            orientation.anchor = {q.x, h};
    }
}

void ComputeChordHeight(ChartOrientation& orientation)
{
    double top = 0.0;
    for (const OutlineSegment& s : orientation.outline) {
        double y;
        if (VerticalCrossing(s, orientation.anchor.x, OnLine::Higher, y) && y != DBL_MAX)
            top = std::max(top, y);
    }
    orientation.chordHeight = top - orientation.anchor.y;
}

void ComputeExtremePoints(ChartOrientation& orientation)
{
    Vec2 bottom{DBL_MAX, DBL_MAX};
    Vec2 top{DBL_MAX, -DBL_MAX};
    for (const OutlineSegment& s : orientation.outline) {
        for (const Vec2& p : {s.start, s.end}) {
            // Equal heights go to the smaller x for both extremes, so the choice does not depend
            // on where the outline starts.
            if (p.y < bottom.y || (p.y == bottom.y && p.x < bottom.x))
                bottom = p;
            if (p.y > top.y || (p.y == top.y && p.x < top.x))
                top = p;
        }
    }
    orientation.bottomPoint = bottom;
    orientation.topPoint = top;
}

// Must run after every measurement that stores a position. The size and the chord height are
// differences and need no shift. boundsMin keeps its old value, so a second call would shift
// everything again.
void NormalizeOrientation(ChartOrientation& orientation)
{
    const Vec2 offset = orientation.boundsMin;
    for (OutlineSegment& s : orientation.outline) {
        s.start -= offset;
        s.end -= offset;
    }
    orientation.anchor -= offset;
    orientation.topPoint -= offset;
    orientation.bottomPoint -= offset;
}

void BuildOrientations(PackChart& chart, bool preRotate, uint32_t steps, double stepAngle)
{
    const uint32_t count = steps + 1;
    chart.orientations.resize(count);
    const double narrowest = MinimumWidthAngle(chart);
    for (uint32_t i = 0; i < count; ++i) {
        ChartOrientation& orientation = chart.orientations[i];
        orientation = ChartOrientation{};
        orientation.outline = chart.outline;
        orientation.pivot = chart.pivot;
        // With 4 orientations a quarter turn apart, the order is 0, 180, 90 and 270 degrees.
        orientation.angle = BitReversedStep(i, count) * stepAngle;
        if (preRotate) {
            chart.preRotated = 1;
            // Turning back by the narrowest angle would lay the narrow extent along y; the extra
            // quarter turn lays it along x. A 4 by 1 rectangle lying flat has angle 0 and ends up
            // standing 1 wide and 4 high.
            orientation.angle += std::numbers::pi / 2.0 - narrowest;
        }
        RotateOrientation(orientation, orientation.angle);
        ComputeOrientationBounds(orientation);
        ComputeAnchor(orientation, chart.samplePoints);
        ComputeExtremePoints(orientation);
        // A chart whose triangles are all too small to sample (a point or a line) takes its lowest outline
        // point as anchor, so the search can still tell when it would lie inside a placed chart.
        if (chart.samplePoints.empty() && !orientation.outline.empty())
            orientation.anchor = orientation.bottomPoint;
        // Needs the final anchor, because the chord is measured on the vertical line through it.
        ComputeChordHeight(orientation);
        NormalizeOrientation(orientation);
    }
}

// Sorts chart.points, so point numbers held elsewhere no longer match afterwards. A second call on
// the same chart would pad the already padded outline again.
void PlaceChart(PackChart& chart, bool preRotate, uint32_t steps, double stepAngle)
{
    chart.chosenOrientation = noOrientation;
    ComputeConvexHull(chart);
    OutlineFromHull(chart);
    ComputeChartBounds(chart);
    PadChartOutline(chart);
    // Taken after padding, so the pivot is the lower corner of the padded bounds.
    SetPivotToBounds(chart);
    BuildOrientations(chart, preRotate, steps, stepAngle);
}

} // namespace StrandelVectorPacker
