// The drop and slide geometry of the placement search, on small hand-made layouts.

#include "ShapeFixture.h"
#include "packer/ChartOrientations.h"
#include "packer/DropSlideTests.h"
#include "packer/LockedChartPreparation.h"
#include "packer/OrientationReduction.h"
#include "packer/PlacementScan.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

using namespace StrandelVectorPacker;
using StrandelVectorPacker::testing::Loop;

namespace {

constexpr double tolerance = 1e-8;

// A chart with the given outline (already counter-clockwise outer, clockwise holes) and one orientation.
PackChart ChartWithOutline(std::vector<OutlineSegment> outline, std::vector<uint32_t> loopStarts, Vec2 sample)
{
    PackChart chart;
    for (const OutlineSegment& s : outline)
        chart.points.push_back(s.start);
    chart.outline = std::move(outline);
    chart.loopStarts = std::move(loopStarts);
    chart.samplePoints = {sample};
    chart.padding = 0.0;
    PlaceChart(chart, false, 0, 0.0);
    BuildOrientationIndexes(chart);
    return chart;
}

PackChart Rectangle(double w, double h)
{
    return ChartWithOutline(Loop({{w, h}, {0, h}, {0, 0}, {w, 0}}, 1), {}, {w / 2, h / 3});
}

PackChart Ring(double size, double hole)
{
    const double a = (size - hole) / 2, b = a + hole;
    auto outline = Loop({{size, size}, {0, size}, {0, 0}, {size, 0}}, 1);
    auto inner = Loop({{a, a}, {a, b}, {b, b}, {b, a}}, 0);
    outline.insert(outline.end(), inner.begin(), inner.end());
    return ChartWithOutline(outline, {4}, {a / 2, size / 2});
}

// A locked rectangle lying at (x, y): prepared like a locked chart of a pass, committed where it lies.
PackChart LockedRectangle(double x, double y, double w, double h)
{
    PackChart chart = ChartWithOutline(Loop({{x + w, y + h}, {x, y + h}, {x, y}, {x + w, y}}, 1), {},
                                       {x + w / 2, y + h / 3});
    chart.locked = 1;
    PrepareLockedChart(chart);
    return chart;
}

struct Layout {
    std::vector<PackChart> charts;
    PlacedChartIndex placedIndex;
    Vec2 usedExtent;
    PlacementStats stats;
    PackWorkerScratch scratch;

    // Places the charts given so far at their positions (locked ones stay where they were committed, and
    // come first) and sets up the scratch for a candidate.
    void Place(std::vector<std::pair<PackChart, Vec2>> placed, PackChart candidate)
    {
        for (auto& [chart, at] : placed)
            charts.push_back(std::move(chart));
        placedIndex.Reset(0.5);
        charts.push_back(std::move(candidate));
        for (size_t i = 0; i + 1 < charts.size(); ++i) {
            const Vec2 at = charts[i].locked ? charts[i].position : placed[i].second;
            CommitPlacementByIndex(charts[i], 0, at.x, at.y);
            placedIndex.Insert(static_cast<uint32_t>(i), at.x, at.y, at.x + charts[i].boundsSize.x,
                               at.y + charts[i].boundsSize.y);
            usedExtent = componentMax(usedExtent, at + charts[i].boundsSize);
        }
        stats.Reset(charts.size(), 1.0, tolerance);
        uint32_t capacity = 0;
        for (const PackChart& c : charts)
            capacity = std::max(capacity, static_cast<uint32_t>(c.outline.size()));
        scratch.Setup(charts, placedIndex, usedExtent, stats, tolerance, 1.0, capacity);
    }
    const ChartOrientation& Candidate() const { return charts.back().orientations[0]; }
    double DropFrom(double x, double y)
    {
        scratch.x = x;
        scratch.y = y;
        DropToFreePosition(scratch, Candidate());
        return scratch.y;
    }
};

} // namespace

TEST(DropSlide, SquaresSharingAnEdgeAreLiftedByTheTolerance)
{
    Layout layout;
    layout.Place({{Rectangle(1, 1), {0, 0}}}, Rectangle(1, 1));
    const double top = layout.charts[0].position.y + layout.charts[0].boundsSize.y;
    // The lift puts the candidate on the placed chart (a touch found as a crossing adds the tolerance).
    const double y = layout.DropFrom(0.5, 0.0);
    EXPECT_GE(y, top);
    EXPECT_LE(y, top + 2 * tolerance);
    EXPECT_EQ(layout.DropFrom(1.5, 0.0), 0.0) << "nothing below: stays on the floor";
}

TEST(DropSlide, ClearanceIsTheGapAtTheHigherEndOfTheSharedRange)
{
    const PackWorkerScratch scratch;
    // Candidate segment below a rising placed segment: the lift is taken where the placed one is higher.
    EXPECT_NEAR(SegmentClearanceUp(scratch, {0, 0}, {2, 0}, {1, 0}, {3, 1}), 0.5, 1e-12);
    // Crossing segments: the candidate end that dips deepest below the placed segment decides.
    EXPECT_NEAR(SegmentClearanceUp(scratch, {0, 1}, {2, -1}, {0, 0}, {2, 0}), 1.0, 1e-12);
    EXPECT_EQ(SegmentClearanceUp(scratch, {0, 0}, {1, 0}, {2, 0}, {3, 0}), 0.0) << "no shared x range";
    EXPECT_EQ(SegmentClearanceUp(scratch, {0, 0}, {1, 0}, {0, 0}, {1, 0}), tolerance) << "zero gap lifts a little";
    EXPECT_NEAR(SegmentClearanceRight(scratch, {0, 0}, {0, 2}, {1, 1}, {3, 3}), 2.0, 1e-12);
}

TEST(DropSlide, ACrossingUnderAFilledPartJumpsToTheBoundaryAbove)
{
    Layout layout;
    layout.Place({{Rectangle(1, 3), {1, 0}}}, Rectangle(3, 0.2));
    layout.scratch.x = 0.0;
    layout.scratch.y = 0.5;
    double distance = 0.0;
    ASSERT_TRUE(ChartOverlapUp(layout.scratch, layout.Candidate(), layout.charts[0], distance));
    // The bar's top edge crosses the column at height 0.7: that crossing goes straight past the top at 3.
    EXPECT_NEAR(distance, 2.3 + tolerance, 1e-9);
    const double top = layout.charts[0].position.y + layout.charts[0].boundsSize.y;
    const double y = layout.DropFrom(0.0, 0.5);
    EXPECT_GE(y, top);
    EXPECT_LE(y, top + 2 * tolerance);
}

TEST(DropSlide, AChartFitsInAHoleButNeverEnclosesOrSitsInsideAnother)
{
    Layout hole;
    hole.Place({{Ring(3, 1), {0, 0}}}, Rectangle(0.5, 0.5));
    EXPECT_EQ(hole.DropFrom(1.25, 1.25), 1.25) << "free inside the hole";
    EXPECT_GE(hole.DropFrom(0.25, 0.25), 3.0) << "inside the filled ring it must leave the chart";

    Layout enclosing;
    enclosing.Place({{Rectangle(0.2, 0.2), {1, 1}}}, Rectangle(3, 3));
    EXPECT_GE(enclosing.DropFrom(0.0, 0.0), 1.2) << "a big chart may not swallow a small one";

    // A square a little wider than the hole, its lower edge on the hole's lower edge: no two edges cross,
    // yet it covers the ring around the hole. The hole's loop lying under the candidate gives it away.
    Layout covering;
    covering.Place({{Ring(3, 1), {0, 0}}}, Rectangle(1.2, 1.2));
    EXPECT_GE(covering.DropFrom(0.9, 1.0 - 1e-12), 3.0);
}

TEST(DropSlide, CompactLeftStopsAtTheToleranceOrBeforeTheNextChart)
{
    Layout empty;
    empty.Place({}, Rectangle(1, 1));
    empty.scratch.x = 5.0;
    empty.scratch.y = 0.0;
    CompactLeft(empty.scratch, empty.Candidate());
    EXPECT_NEAR(empty.scratch.x, tolerance, 1e-15);
    EXPECT_NEAR(empty.scratch.y, tolerance, 1e-15) << "a slide leaves the chart raised by the tolerance";

    Layout beside;
    beside.Place({{Rectangle(1, 2), {0, 0}}}, Rectangle(1, 1));
    beside.scratch.x = 4.0;
    beside.scratch.y = 0.5;
    CompactLeft(beside.scratch, beside.Candidate());
    EXPECT_GT(beside.scratch.x, 1.0);
    EXPECT_LT(beside.scratch.x, 1.0 + 1e-6);
}

TEST(DropSlide, NearestBoundaryLeftMatchesAScanOverEveryPlacedChart)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::pair<PackChart, Vec2>> placed;
    for (int i = 0; i < 60; ++i)
        placed.push_back({i % 3 == 0 ? Ring(0.6, 0.2) : Rectangle(0.1 + 0.3 * unit(random), 0.1 + 0.3 * unit(random)),
                          {6 * unit(random), 6 * unit(random)}});
    Layout layout;
    layout.Place(placed, Rectangle(0.1, 0.1));
    for (int probe = 0; probe < 300; ++probe) {
        const Vec2 p{7 * unit(random), 7 * unit(random)};
        double expected = DBL_MAX;
        for (size_t c = 0; c + 1 < layout.charts.size(); ++c) {
            const PackChart& chart = layout.charts[c];
            if (!(chart.position.y <= p.y && p.y <= chart.position.y + chart.boundsSize.y && chart.position.x <= p.x))
                continue;
            for (const OutlineSegment& seg : chart.outline) {
                const Vec2 s = seg.start, t = seg.end;
                if (p.y < std::min(s.y, t.y) || p.y > std::max(s.y, t.y))
                    continue;
                double x;
                if (std::min(s.y, t.y) < p.y && p.y < std::max(s.y, t.y))
                    x = s.x + (p.y - s.y) * (t.x - s.x) / (t.y - s.y);
                else if (p.y == s.y && s.y < t.y && s.x < p.x)
                    x = s.x;
                else if (p.y == t.y && t.y < s.y && t.x < p.x)
                    x = t.x;
                else
                    continue;
                if (x - p.x < tolerance)
                    expected = std::min(expected, std::abs(x - p.x));
            }
        }
        // However near the caller expects the boundary, the answer is the nearest one.
        for (const double reach : {0.0, 0.01, 0.2, 1.0, 50.0})
            EXPECT_EQ(NearestBoundaryLeft(layout.scratch, p, reach), expected) << "reach " << reach;
    }
}

namespace {

// A star of `corners` points (radii alternating 1 and inner, jittered), counter-clockwise, in [0, 2]^2.
PackChart Star(uint32_t corners, double inner, std::mt19937& random)
{
    std::uniform_real_distribution<double> jitter(-0.02, 0.02);
    std::vector<Vec2> points;
    for (uint32_t k = 0; k < corners; ++k) {
        const double angle = 2.0 * 3.141592653589793 * k / corners;
        const double r = (k % 2 == 0 ? 1.0 : inner) + jitter(random);
        points.push_back({1.0 + r * std::cos(angle), 1.0 + r * std::sin(angle)});
    }
    return ChartWithOutline(Loop(points, 1), {}, {1.0, 1.0});
}

// The overlap test as first written: the candidate's index is queried once for every placed segment near
// the candidate, and the first crossing pair with a positive lift decides.
bool OverlapUpByQueries(PackWorkerScratch& scratch, const ChartOrientation& candidate, const PackChart& placed,
                        double& distance)
{
    std::vector<KdStackEntry> stack(placed.outline.size() + candidate.outline.size() + 1);
    std::vector<uint32_t> placedHits(placed.outline.size() + 1);
    std::vector<uint32_t> candidateHits(candidate.outline.size() + 1);
    const Vec2 at{scratch.x, scratch.y};
    const Vec2 local = at - placed.position;
    const uint32_t n = ChosenEdgeIndex(placed)->Query(local.x, local.y, local.x + candidate.boundsSize.x,
                                                      local.y + candidate.boundsSize.y, stack, placedHits);
    for (uint32_t a = 0; a < n; ++a) {
        const OutlineSegment& p = placed.outline[placedHits[a]];
        const uint32_t m = candidate.edgeIndex.Query(p.boxMin.x - at.x, p.boxMin.y - at.y, p.boxMax.x - at.x,
                                                     p.boxMax.y - at.y, stack, candidateHits);
        for (uint32_t b = 0; b < m; ++b) {
            const OutlineSegment& o = candidate.outline[candidateHits[b]];
            const Vec2 c0 = o.start + at, c1 = o.end + at;
            const Vec2 d = c1 - c0, r = p.start - p.end, w = c0 - p.start;
            const double den = d.y * r.x - r.y * d.x;
            if (den == 0.0)
                continue;
            const double t = (r.y * w.x - r.x * w.y) / den, u = (w.y * d.x - w.x * d.y) / den;
            if (!(t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0))
                continue;
            distance = SegmentClearanceUp(scratch, c0, c1, p.start, p.end);
            if (!(distance > 0.0))
                continue;
            const double exit = DistanceOutOfPlacedChart(scratch, c0 + d * t, placed);
            distance = std::max(exit < DBL_MAX ? exit + scratch.tolerance : 0.0, distance);
            return true;
        }
    }
    return false;
}

} // namespace

TEST(DropSlide, OverlapOfLongOutlinesMatchesOneQueryPerPlacedSegment)
{
    // Long outlines take the segment hierarchies or the grid of candidate segments, short ones the
    // per-segment queries; all must find the same first blocking pair as the per-segment queries, at random
    // positions around the placed chart.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> offset(-2.2, 2.2);
    for (const uint32_t corners : {12u, 120u, 400u, 1200u}) {
        Layout layout;
        layout.Place({{Star(corners, 0.8, random), {3.0, 3.0}}}, Star(corners + 6, 0.7, random));
        int blocked = 0;
        for (int trial = 0; trial < 300; ++trial) {
            layout.scratch.x = 3.0 + offset(random);
            layout.scratch.y = 3.0 + offset(random);
            double expected = 0.0, actual = 0.0;
            const bool reference = OverlapUpByQueries(layout.scratch, layout.Candidate(), layout.charts[0], expected);
            const bool found = ChartOverlapUp(layout.scratch, layout.Candidate(), layout.charts[0], actual);
            ASSERT_EQ(found, reference) << corners << " corners, trial " << trial;
            if (found) {
                ASSERT_EQ(actual, expected) << corners << " corners, trial " << trial;
            }
            blocked += found;
        }
        EXPECT_GT(blocked, 50) << "enough positions overlap to compare lifts";
    }
}

TEST(DropSlide, DropStepsOverLongOutlinesMatchOneQueryPerPlacedSegment)
{
    // A drop over a toothed chart rises in many small steps at one x; the steps are answered from pairs of
    // segments gathered once for a band of heights. Every step must find the lift of one query per placed
    // segment, also when a height below the last one is asked again.
    std::mt19937 random(5);
    int steps = 0;
    for (const uint32_t corners : {400u, 1200u}) {
        Layout layout;
        layout.Place({{Star(corners, 0.8, random), {3.0, 3.0}}}, Star(corners + 6, 0.7, random));
        for (const double dx : {-1.6, -0.7, 0.0, 0.4, 1.3}) {
            layout.scratch.x = 3.0 + dx;
            double y = 1.2, previous = y;
            for (int step = 0; step < 20000; ++step) {
                for (const double at : {y, step % 3 == 0 ? previous : y, y}) {
                    layout.scratch.y = at;
                    double expected = 0.0, actual = 0.0;
                    const bool reference =
                        OverlapUpByQueries(layout.scratch, layout.Candidate(), layout.charts[0], expected);
                    const bool found = ChartOverlapUp(layout.scratch, layout.Candidate(), layout.charts[0], actual);
                    ASSERT_EQ(found, reference) << corners << " corners, x " << dx << ", step " << step;
                    if (found) {
                        ASSERT_EQ(actual, expected) << corners << " corners, x " << dx << ", step " << step;
                    }
                }
                layout.scratch.y = y;
                double lift = 0.0;
                if (!ChartOverlapUp(layout.scratch, layout.Candidate(), layout.charts[0], lift))
                    break;
                previous = y;
                y += lift;
                ++steps;
            }
        }
    }
    EXPECT_GT(steps, 100) << "the drops take many steps";
}

TEST(PlacementScan, EmptyRangeFindsNothingAndTheFirstChartLandsInTheCorner)
{
    Layout layout;
    layout.Place({}, Rectangle(1, 1));
    StopKey stop{noScanKey};
    PlacementResult result;
    ProcessPlacement(layout.scratch, 0, {0, 0}, result, stop, 0.5, 0.25, 1.0);
    EXPECT_FALSE(PackResult::IsValid(result.rank));
    EXPECT_EQ(result.position, (Vec2{0, 0}));

    ProcessPlacement(layout.scratch, 0, {0, 0}, result, stop, 0.0, 0.01, 0.01);
    ASSERT_TRUE(PackResult::IsValid(result.rank));
    EXPECT_NEAR(result.position.x, 0.0, 1e-7);
    EXPECT_NEAR(result.position.y, 0.0, 1e-7);
}

TEST(DropSlide, ALockedChartInsideTheCandidateIsFoundFromItsAnchor)
{
    Layout layout;
    layout.Place({{LockedRectangle(1.0, 1.0, 0.2, 0.2), {}}}, Rectangle(3, 3));
    const Vec2 anchor = layout.charts[0].orientations[0].anchor;
    EXPECT_NEAR(anchor.y, 1.2, 1e-9) << "the anchor lies on the locked chart's upper boundary";
    const PackChart& locked = layout.charts[0];
    layout.scratch.x = 0.0;
    layout.scratch.y = 0.0;
    EXPECT_NEAR(LockedAnchorInsideLift(layout.scratch, layout.Candidate(), locked), 1.2, 1e-9)
        << "lifts the lower edge to the anchor";
    EXPECT_NEAR(NestingLift(layout.scratch, layout.Candidate()), 1.2, 1e-9) << "the drop's nesting test uses it";
    layout.scratch.y = 1.5;
    EXPECT_EQ(LockedAnchorInsideLift(layout.scratch, layout.Candidate(), locked), DBL_MAX)
        << "above the anchor: not inside";
    EXPECT_GE(layout.DropFrom(0.0, 0.0), 1.2) << "the drop ends above the locked chart";

    Layout unlocked;
    unlocked.Place({{Rectangle(0.2, 0.2), {1, 1}}}, Rectangle(3, 3));
    unlocked.scratch.x = 0.0;
    unlocked.scratch.y = 0.0;
    EXPECT_EQ(LockedAnchorInsideLift(unlocked.scratch, unlocked.Candidate(), unlocked.charts[0]), DBL_MAX)
        << "only locked charts count";
}

TEST(DropSlide, LockedPointDistanceIsMeasuredToTheCandidateOutlineAtThePointsHeight)
{
    Layout layout;
    layout.Place({}, Rectangle(1, 1));
    layout.scratch.x = 2.0;
    layout.scratch.y = 0.0;
    struct Case {
        Vec2 p;
        double expected;
    };
    for (const Case& c : std::vector<Case>{{{1.0, 0.5}, 1.0},       // left of the candidate
                                           {{2.5, 0.5}, -0.5},      // the candidate reaches left of the point
                                           {{1.0, 0.0}, 1.0},       // on the lower corner's height
                                           {{1.0, 3.0}, DBL_MAX}}) { // above the candidate
        SCOPED_TRACE(::testing::Message() << c.p.x << ", " << c.p.y);
        EXPECT_EQ(LockedPointDistanceLeft(layout.scratch, c.p, layout.Candidate()), c.expected);
    }
}

TEST(DropSlide, CompactLeftStopsAtALockedChartBesideTheCandidate)
{
    // A unit square found at (4, 0), slid left with one locked chart at its middle height, where the square's
    // own extreme points see no boundary.
    auto slideBeside = [](double lockedX) {
        Layout layout;
        layout.Place({{LockedRectangle(lockedX, 0.4, 0.5, 0.2), {}}}, Rectangle(1, 1));
        layout.scratch.x = 4.0;
        layout.scratch.y = 0.0;
        CompactLeft(layout.scratch, layout.Candidate());
        return Vec2{layout.scratch.x, layout.scratch.y};
    };
    const Vec2 left = slideBeside(1.0);
    EXPECT_GT(left.x, 1.5) << "the locked chart's extreme points stop the slide";
    EXPECT_LT(left.x, 1.5 + 1e-6);
    EXPECT_EQ(slideBeside(6.0), (Vec2{4.0, 0.0})) << "a locked chart to the right keeps the square where it was";
}
