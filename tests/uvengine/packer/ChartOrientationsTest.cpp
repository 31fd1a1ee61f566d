// Preparing a chart for the search: hull, padded outline, pivot and trial orientations.

#include "packer/ChartOrientations.h"
#include "packer/LockedChartPreparation.h"
#include "packer/OrientationReduction.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>
#include <random>

using namespace StrandelVectorPacker;

namespace {

constexpr double pi = std::numbers::pi;

// Two triangles share the diagonal from (0, 0), so two of the corners are listed twice. The sample
// points are the centroids of those triangles.
PackChart RectangleChart(double width, double height)
{
    PackChart chart;
    chart.points = {{0, 0}, {width, 0}, {width, height}, {0, 0}, {width, height}, {0, height}};
    chart.samplePoints = {{width * 2 / 3, height / 3}, {width / 3, height * 2 / 3}};
    chart.padding = 0.0;
    return chart;
}

// The anchor as the search defines it, by brute force over every segment.
Vec2 BruteForceAnchor(const ChartOrientation& o, const std::vector<Vec2>& points)
{
    // Each point takes the highest crossing strictly below it, and the lowest of these heights
    // becomes the anchor, the larger x winning a tie. A point with no crossing below keeps
    // -DBL_MAX and therefore wins.
    Vec2 anchor{0.0, DBL_MAX};
    for (const Vec2& p : points) {
        const Vec2 q = RotatePointAbout(p, o.pivot, o.angle);
        double h = -DBL_MAX;
        for (const OutlineSegment& s : o.outline) {
            double y;
            // An end exactly on the vertical line gives its stored y, free of interpolation error.
            // Vertical segments never reach the division, because the strict x range in the last
            // branch is empty for them.
            if (s.start.x == q.x && s.end.x == q.x)
                y = std::min(s.start.y, s.end.y);
            else if (s.start.x == q.x)
                y = s.start.y;
            else if (s.end.x == q.x)
                y = s.end.y;
            else if (std::min(s.start.x, s.end.x) < q.x && q.x < std::max(s.start.x, s.end.x))
                y = s.start.y + (q.x - s.start.x) * (s.end.y - s.start.y) / (s.end.x - s.start.x);
            else
                continue;
            if (y < q.y && y > h)
                h = y;
        }
        if (h < anchor.y || (h == anchor.y && q.x > anchor.x))
            anchor = {q.x, h};
    }
    return anchor;
}

// The anchor of a locked chart by brute force: the highest, over the points, of the lowest outline crossing
// strictly above each point (a segment on the vertical line counts with its higher end).
Vec2 BruteForceLockedAnchor(const ChartOrientation& o, const std::vector<Vec2>& points)
{
    Vec2 anchor{-DBL_MAX, -DBL_MAX};
    for (const Vec2& p : points) {
        const Vec2 q = RotatePointAbout(p, o.pivot, o.angle);
        double h = DBL_MAX;
        for (const OutlineSegment& s : o.outline) {
            if (q.x < std::min(s.start.x, s.end.x) || q.x > std::max(s.start.x, s.end.x))
                continue;
            // The x range test above includes both ends, so a vertical segment can get this far
            // and must be handled before the division by its zero x extent.
            const double y = s.start.x == s.end.x
                                 ? std::max(s.start.y, s.end.y)
                                 : s.start.y + (s.end.y - s.start.y) * (q.x - s.start.x) / (s.end.x - s.start.x);
            if (y > q.y)
                h = std::min(h, y);
        }
        if (h > anchor.y || (h == anchor.y && q.x > anchor.x))
            anchor = {q.x, h};
    }
    return anchor;
}

} // namespace

TEST(ChartOrientations, StepsAreTriedInBitReversedOrder)
{
    PackChart chart = RectangleChart(2, 1);
    PlaceChart(chart, false, 7, pi / 4);
    ASSERT_EQ(chart.orientations.size(), 8u);
    // The index with its three bits reversed is the number of 45 degree steps: index 1 (001)
    // becomes 4 (100), so 180 degrees, and index 3 (011) becomes 6 (110), so 270.
    const double degrees[8] = {0, 180, 90, 270, 45, 225, 135, 315};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(chart.orientations[i].angle, degrees[i] * pi / 180, 1e-12) << i;
    EXPECT_EQ(chart.preRotated, 0);
    for (const ChartOrientation& o : chart.orientations) {
        // Whatever its angle, a turned outline must have the lower left corner of its bounding box
        // at the origin, so that a placement position can simply be added to it.
        double minX = DBL_MAX, minY = DBL_MAX;
        for (const OutlineSegment& s : o.outline) {
            minX = std::min({minX, s.start.x, s.end.x});
            minY = std::min({minY, s.start.y, s.end.y});
        }
        EXPECT_NEAR(minX, 0.0, 1e-12);
        EXPECT_NEAR(minY, 0.0, 1e-12);
        EXPECT_NEAR(o.bottomPoint.y, 0.0, 1e-12);
    }
}

TEST(ChartOrientations, PreRotationTurnsTheNarrowestWidthAlongX)
{
    PackChart tall = RectangleChart(0.5, 1.0);
    PackChart wide = RectangleChart(1.0, 0.5);
    PackChart square = RectangleChart(1.0, 1.0);
    for (PackChart* chart : {&tall, &wide, &square})
        ComputeConvexHull(*chart);
    EXPECT_NEAR(MinimumWidthAngle(tall), pi / 2, 1e-9);
    EXPECT_NEAR(MinimumWidthAngle(wide), 0.0, 1e-9);
    EXPECT_NEAR(MinimumWidthAngle(square), 0.0, 1e-9);

    // The placed angle is a quarter turn away from the minimum width angle: the tall chart
    // measures pi / 2 but is placed at 0, while the wide one measures 0 and is placed at pi / 2,
    // which brings its height of 0.5 along x.
    PlaceChart(tall, true, 0, pi);
    PlaceChart(wide, true, 0, pi);
    ASSERT_EQ(tall.orientations.size(), 1u);
    EXPECT_EQ(tall.preRotated, 1);
    EXPECT_NEAR(tall.orientations[0].angle, 0.0, 1e-9) << "a tall chart stays unturned";
    EXPECT_NEAR(wide.orientations[0].angle, pi / 2, 1e-9);
    EXPECT_NEAR(wide.orientations[0].boundsSize.x, 0.5, 1e-9);

    PackChart dot;
    dot.points = {{1, 1}};
    ComputeConvexHull(dot);
    EXPECT_EQ(MinimumWidthAngle(dot), 0.0);
}

TEST(ChartOrientations, HullOutlineKeepsItsClosingSegmentAndAnExistingOutlineIsKept)
{
    PackChart chart = RectangleChart(1, 1);
    ComputeConvexHull(chart);
    ASSERT_EQ(chart.hull.size(), 5u) << "counter-clockwise, first point repeated";
    EXPECT_EQ(chart.hull.front(), chart.hull.back());
    // Each of the five hull points starts one segment, so the repeated first point adds a segment
    // from itself to itself, and loopLength counts it too.
    OutlineFromHull(chart);
    ASSERT_EQ(chart.outline.size(), 5u);
    EXPECT_EQ(chart.outline[0].loopLength, 5u);
    EXPECT_EQ(chart.outline[4].start, chart.outline[4].end) << "zero-length closing segment";

    // The hull of this square would give five segments, so a count of one proves that the outline
    // set by hand was not replaced.
    PackChart shaped = RectangleChart(4, 4);
    OutlineSegment s;
    s.start = {0, 0};
    s.end = {1, 0};
    shaped.outline = {s};
    ComputeConvexHull(shaped);
    OutlineFromHull(shaped);
    EXPECT_EQ(shaped.outline.size(), 1u);
}

TEST(ChartOrientations, SampleAnchorsAndChordHeights)
{
    PackChart chart = RectangleChart(2, 1);
    EXPECT_EQ(chart.samplePoints.size(), 2u);
    AddSamplePoint(chart, {0, 0}, {1, 0}, {2, 0}, 0.0);
    EXPECT_EQ(chart.samplePoints.size(), 3u) << "length 0 accepts degenerate triangles";
    // All sides of this triangle are shorter than the limit of 1e-4, the longest being about
    // 1.4e-5, so no sample point is added.
    AddSamplePoint(chart, {0, 0}, {1e-5, 0}, {0, 1e-5}, 1e-4);
    EXPECT_EQ(chart.samplePoints.size(), 3u);

    ChartOrientation empty;
    ComputeAnchor(empty, {});
    EXPECT_EQ(empty.anchor, (Vec2{0, 0}));

    PackChart rectangle = RectangleChart(2, 1);
    PlaceChart(rectangle, false, 0, pi);
    const ChartOrientation& o = rectangle.orientations[0];
    EXPECT_NEAR(o.anchor.y, 0.0, 1e-12) << "the anchor lies on the lower boundary";
    EXPECT_NEAR(o.chordHeight, 1.0, 1e-9);
}

TEST(ChartOrientations, BucketedAnchorsMatchTheDefinitionOnRandomOutlines)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 40; ++round) {
        // A star-shaped polygon (many crossings of vertical lines) and points around it.
        ChartOrientation o;
        // The rounds run from 3 to 198 corners with radii between 0.2 and 1.2, so both sparse and
        // crowded outlines are compared.
        const int n = 3 + round * 5;
        std::vector<Vec2> corners;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * pi * i / n;
            const double r = 0.2 + unit(random);
            corners.push_back({r * std::cos(a), r * std::sin(a)});
        }
        for (int i = 0; i < n; ++i) {
            OutlineSegment s;
            s.start = corners[i];
            s.end = corners[(i + 1) % n];
            o.outline.push_back(s);
        }
        o.pivot = {0.1, -0.2};
        o.angle = unit(random) * 2 * pi;
        // This turns the outline but not the points generated below. The brute-force functions
        // turn each point with the same pivot and angle before comparing, so the points must be
        // passed unturned.
        RotateOrientation(o, o.angle);
        std::vector<Vec2> points;
        for (int i = 0; i < 50; ++i)
            points.push_back({unit(random) - 0.5, unit(random) - 0.5});
        // Points on vertices test the exact-x rules.
        points.push_back(RotatePointAbout(o.outline[0].start, o.pivot, -o.angle));
        const Vec2 expected = BruteForceAnchor(o, points);
        ComputeAnchor(o, points);
        EXPECT_EQ(o.anchor, expected) << "round " << round;
        const Vec2 expectedLocked = BruteForceLockedAnchor(o, points);
        // This overwrites the anchor that ComputeAnchor stored, so the first result has to be
        // checked before this call. Exact equality is asked for both, since a tolerance could hide
        // the choice of a different point.
        ComputeLockedAnchor(o, points, {0.0, 0.0});
        EXPECT_EQ(o.anchor, expectedLocked) << "locked, round " << round;
    }
}

TEST(OrientationReduction, SmallChartsKeepOneOrientationAndSimilarOnesAreDropped)
{
    auto withSizes = [](const std::vector<Vec2>& sizes) {
        PackChart chart;
        for (const Vec2& size : sizes) {
            ChartOrientation o;
            o.boundsSize = size;
            chart.orientations.push_back(o);
        }
        return chart;
    };
    // Each pair is one box and its quarter turn with equal areas, so neither orientation can be
    // dropped as oversized against the other.
    PackChart tiny = withSizes({{0.009, 0.005}, {0.005, 0.009}});
    ReduceOrientations(tiny, false, 0.001);
    EXPECT_EQ(tiny.orientations.size(), 1u);
    PackChart small = withSizes({{0.04, 0.02}, {0.02, 0.04}});
    ReduceOrientations(small, false, 1.0);
    EXPECT_EQ(small.orientations.size(), 1u);

    PackChart similar = withSizes({{100, 50}, {104, 52}});
    DropSimilarOrientations(similar);
    EXPECT_EQ(similar.orientations.size(), 1u);
    // Going from 100 to 105 is exactly 5 % of the first width, which already keeps both
    // orientations although the heights differ by just 4 %.
    PackChart distinct = withSizes({{100, 50}, {105, 52}});
    DropSimilarOrientations(distinct);
    EXPECT_EQ(distinct.orientations.size(), 2u) << "the difference must be strictly below 5 %";

    // Oversized: more than ten times the reference area. Pre-rotation takes orientation 0 as reference.
    PackChart sizes = withSizes({{10, 10}, {1, 1}, {20, 20}});
    // The copy is taken before the first call shortens the list. With orientation 0 as reference,
    // the areas 100, 1 and 400 are at most four times 100, so all three stay.
    PackChart preRotated = sizes;
    DropOversizedOrientations(sizes, false);
    EXPECT_EQ(sizes.orientations.size(), 2u);
    EXPECT_EQ(sizes.orientations[1].boundsSize.x, 1.0);
    DropOversizedOrientations(preRotated, true);
    EXPECT_EQ(preRotated.orientations.size(), 3u);
}

TEST(OrientationReduction, CommitMovesTheOutlineIntoPackingSpaceWithSegmentBoxes)
{
    PackChart chart = RectangleChart(2, 1);
    // One step beyond the start gives two orientations, and index 1 is the quarter turn, where the
    // 2 by 1 chart stands 1 wide and 2 high.
    PlaceChart(chart, false, 1, pi / 2);
    BuildOrientationIndexes(chart);
    CommitPlacementByIndex(chart, 1, 3.0, 4.0);
    const ChartOrientation& o = chart.orientations[1];
    EXPECT_EQ(chart.position, (Vec2{3, 4}));
    EXPECT_EQ(chart.angle, o.angle);
    EXPECT_EQ(ChosenEdgeIndex(chart), &o.edgeIndex);
    // The addresses are compared, not the contents: if the chart stored a pointer to its chosen
    // index, the copy would still lead to the index inside the original.
    const PackChart copy = chart;
    EXPECT_EQ(ChosenEdgeIndex(copy), &copy.orientations[1].edgeIndex) << "a copy searches its own orientations";
    EXPECT_EQ(chart.placed, 1);
    EXPECT_EQ(chart.hasOutline, 1);
    // The orientation's own outline stays at the origin and the chart's outline is that one plus
    // the position. The boxes must be taken from the moved ends, which makes exact comparison
    // possible.
    for (size_t i = 0; i < chart.outline.size(); ++i) {
        EXPECT_EQ(chart.outline[i].start, (o.outline[i].start + Vec2{3, 4}));
        EXPECT_EQ(chart.outline[i].boxMin, componentMin(chart.outline[i].start, chart.outline[i].end));
        EXPECT_EQ(chart.outline[i].boxMax, componentMax(chart.outline[i].start, chart.outline[i].end));
    }
}
