// The scale search over packing passes: growth, shrinking, bisection, its end, and its floor.

#include "ShapeFixture.h"
#include "packer/PackStatistics.h"

#include <gtest/gtest.h>

using namespace StrandelVectorPacker;

namespace {

// The corners run counter-clockwise from the upper right one; x and y give the lower left.
PackChart Square(double x, double y, double side, bool locked = false, int32_t index = 0)
{
    PackChart chart;
    chart.index = index;
    chart.locked = locked ? 1 : 0;
    chart.outline = StrandelVectorPacker::testing::Loop({{x + side, y + side}, {x, y + side}, {x, y}, {x + side, y}});
    return chart;
}

const std::vector<PackChart> fits{Square(0.1, 0.1, 0.5)};
// Spans 0.8 to 1.3 in x, so a strip of 0.3 by 0.5 lies outside the unit square and the pass counts
// as failing.
const std::vector<PackChart> sticksOut{Square(0.8, 0.1, 0.5)};

} // namespace

TEST(PackStatisticsTest, GrowsShrinksAndBisects)
{
    {
        PackStatistics stats;
        bool again = false;
        // The growth factor is a float widened to double, so the exact comparison needs 1.1f; a
        // plain 1.1 would differ.
        EXPECT_EQ(stats.NextScale(fits, again, 1.0, 2.0), static_cast<double>(1.1f));
        EXPECT_TRUE(again);
        EXPECT_TRUE(stats.HasBest());
        // With 1.0 fitting and 1.1 failing, the next try is their midpoint.
        EXPECT_DOUBLE_EQ(stats.NextScale(sticksOut, again, 1.1, 2.0), 1.05);
        EXPECT_TRUE(again);
    }
    {
        PackStatistics stats;
        bool again = false;
        // Without a fitting pass there is nothing to bisect against, so the scale drops by a
        // tenth: 0.75 becomes 0.675.
        EXPECT_DOUBLE_EQ(stats.NextScale(sticksOut, again, 0.75, 1.0), 0.9 * 0.75);
        EXPECT_TRUE(again);
        EXPECT_FALSE(stats.HasBest());
    }
}

TEST(PackStatisticsTest, EndsWhenScalesMeetOrRepeat)
{
    PackStatistics stats;
    bool again = true;
    stats.NextScale(fits, again, 1.0, 1.0);
    // The gap of 0.015 is still above 0.01, so the midpoint is tried. A fit there leaves 0.0075 up
    // to 1.015, which ends the search.
    EXPECT_DOUBLE_EQ(stats.NextScale(sticksOut, again, 1.015, 1.0), 1.0075);
    EXPECT_TRUE(again);
    stats.NextScale(fits, again, 1.0075, 1.0);
    EXPECT_FALSE(again) << "fitting and failing scales within 0.01";

    // A failing pass that brings the scales within 0.01 ends the search as well: passes that keep failing
    // must not halve the gap on and on.
    PackStatistics failing;
    failing.NextScale(fits, again, 1.0, 1.0);
    EXPECT_DOUBLE_EQ(failing.NextScale(sticksOut, again, 1.015, 1.0), 1.0075);
    EXPECT_TRUE(again);
    failing.NextScale(sticksOut, again, 1.0075, 1.0);
    EXPECT_FALSE(again) << "failing scale within 0.01 of the fitting one";
    EXPECT_EQ(failing.PassCount(), 3u);

    PackStatistics repeated;
    repeated.NextScale(fits, again, 1.0, 1.0);
    // A second fit at the same scale can bring nothing new: the scale comes back unchanged and the
    // search stops.
    EXPECT_EQ(repeated.NextScale(fits, again, 1.0, 1.0), 1.0);
    EXPECT_FALSE(again);
}

TEST(PackStatisticsTest, LockedChartsCountInsideButNeverOverflow)
{
    // The locked square reaches to 1.4 both ways and covers just 0.1 by 0.1 of the unit square,
    // which gives the 0.01 below.
    const std::vector<PackChart> charts{Square(0.9, 0.9, 0.5, true), Square(0.0, 0.0, 0.5)};
    const PackStatistics::PassAreas areas = PackStatistics::MeasureAreas(charts);
    EXPECT_EQ(areas.outside, 0.0);
    EXPECT_NEAR(areas.inside, 0.01 + 0.25, 1e-12);
    EXPECT_NEAR(PackStatistics::MeasureAreas(sticksOut).outside, 0.3 * 0.5, 1e-12);
    PackStatistics stats;
    bool again = false;
    stats.NextScale(charts, again, 1.0, 3.0);
    double factor = 0.0;
    EXPECT_EQ(stats.TakeBest(factor).size(), 2u);
    // The last argument of NextScale is kept with the best pass and handed back by TakeBest.
    EXPECT_EQ(factor, 3.0);
}

TEST(PackStatisticsTest, KeepsTheDensestFittingPass)
{
    PackStatistics stats;
    bool again = false;
    // This pass covers 0.36 and the next one 0.09. The later pass has the larger scale but loses
    // on covered area, so index 7 and factor 1.0 come back.
    stats.NextScale({Square(0.0, 0.0, 0.6, false, 7)}, again, 1.0, 1.0);
    stats.NextScale({Square(0.0, 0.0, 0.3, false, 8)}, again, 1.1, 5.0);
    double factor = 0.0;
    const std::vector<PackChart> best = stats.TakeBest(factor);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].index, 7);
    EXPECT_EQ(factor, 1.0);
}

// Free charts that never fit must not shrink the scale pass after pass towards zero.
TEST(PackStatisticsTest, SearchThatNeverFitsStopsAtItsFloor)
{
    // Runs the search from a scale with a pass that always looks the same; returns the pass count.
    auto search = [](PackStatistics& stats, const std::vector<PackChart>& charts, double scale) {
        bool again = true;
        uint32_t passes = 0;
        // The cap keeps the test from hanging if the search does not end by itself.
        while (again && passes < 10000) {
            scale = stats.NextScale(charts, again, scale, 1.0);
            ++passes;
        }
        return passes;
    };
    PackStatistics shrinking;
    EXPECT_LE(search(shrinking, sticksOut, 0.75), PackStatistics::maxPasses);
    EXPECT_TRUE(shrinking.Exhausted());
    EXPECT_FALSE(shrinking.HasBest());

    PackStatistics growing;
    // Every pass fits, so no failing scale closes the gap; the pass limit must still hold, and
    // having a best pass means the search is not exhausted.
    EXPECT_LE(search(growing, fits, 1e-6), PackStatistics::maxPasses);
    EXPECT_FALSE(growing.Exhausted());
    EXPECT_TRUE(growing.HasBest());
}

TEST(PackStatisticsTest, PointChartsFollowChartIdentityAcrossPasses)
{
    const std::vector<PackChart> last{Square(0, 0, 0.1, false, 0), Square(0, 0, 0.1, false, 1),
                                      Square(0, 0, 0.1, false, 2)};
    const std::vector<PackChart> best{Square(0, 0, 0.1, false, 2), Square(0, 0, 0.1, false, 0),
                                      Square(0, 0, 0.1, false, 1)};
    // Values are positions in the last pass. Charts 0, 1 and 2 sit at positions 1, 2 and 0 of the
    // best pass, which gives 1, 1, 2, 0, 0.
    std::vector<uint32_t> pointCharts{0, 0, 1, 2, 2};
    RemapPointCharts(last, best, pointCharts);
    EXPECT_EQ(pointCharts, (std::vector<uint32_t>{1, 1, 2, 0, 0}));
    EXPECT_EQ(FindChartByIndex(best, 5), UINT64_MAX);
    // The shortened list holds just the chart with index 2, so points of the other charts have no
    // target.
    EXPECT_THROW(RemapPointCharts(last, {best[0]}, pointCharts), std::logic_error);
}
