// Ranking of candidate positions and the placing order of charts.

#include "packer/CandidateRanking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace StrandelVectorPacker;

namespace {

// Builds a candidate as the packer would rank it: the progress so far, the extent the layout would
// have with it, and the height y at which the chart would sit.
PackResult At(const PlacementStats& stats, double width, double height, double y)
{
    return PackResult::Make(stats, width, height, y);
}

// Splits the area evenly over the placed charts: (5, 10, 0.3) adds 0.06 five times. With none
// placed the loop does not run, so there is no division by zero.
PlacementStats Progress(uint64_t placed, uint64_t charts, double area)
{
    PlacementStats stats;
    stats.Reset(charts, 1.0, 1e-8);
    for (uint64_t i = 0; i < placed; ++i)
        stats.Add(area / placed, 1.0);
    return stats;
}

} // namespace

TEST(CandidateRanking, InvalidResultsNeverWin)
{
    const PlacementStats stats = Progress(5, 10, 0.3);
    const PackResult valid = At(stats, 1, 1, 0);
    const PackResult invalid;
    EXPECT_FALSE(PackResult::IsBetter(invalid, valid));
    EXPECT_TRUE(PackResult::IsBetter(valid, invalid));
    // The comparison is strict, so two invalid results do not beat each other either.
    EXPECT_FALSE(PackResult::IsBetter(invalid, invalid));
    EXPECT_TRUE(PackResult::IsValid(valid));
}

TEST(CandidateRanking, DominanceHeightAndAspectWhileTheLayoutIsSparse)
{
    const PlacementStats stats = Progress(5, 10, 0.3);
    EXPECT_TRUE(PackResult::IsBetter(At(stats, 1, 1, 0.5), At(stats, 1, 1, 0.6))) << "same extent: lower wins";
    EXPECT_TRUE(PackResult::IsEquivalent(At(stats, 1, 1, 0.5), At(stats, 1, 1, 0.5)));
    // The extent is compared before the position: 1 by 1 fits inside 1.1 by 1 and wins although it
    // sits at 0.9 and the other at 0.
    EXPECT_TRUE(PackResult::IsBetter(At(stats, 1, 1, 0.9), At(stats, 1.1, 1, 0.0))) << "a smaller extent wins";
    // Extents (2, 1) and (1, 2) both score 2 + 1 with aspect 1: the lower position wins.
    EXPECT_TRUE(PackResult::IsBetter(At(stats, 2, 1, 0.1), At(stats, 1, 2, 0.2)));
    EXPECT_FALSE(PackResult::IsBetter(At(stats, 2, 1, 0.3), At(stats, 1, 2, 0.2)));
}

TEST(CandidateRanking, DenseLayoutsMinimiseTheSquareSideAndIgnoreHeight)
{
    const PlacementStats stats = Progress(20, 30, 0.9);
    // The square that holds the extent decides: its side is 1.1 against 1.2, so the first wins
    // even though it sits higher.
    EXPECT_TRUE(PackResult::IsBetter(At(stats, 1.0, 1.1, 0.5), At(stats, 1.2, 1.0, 0.0)));
    EXPECT_TRUE(PackResult::IsEquivalent(At(stats, 1, 1, 0.1), At(stats, 1, 1, 0.9)));
}

TEST(CandidateRanking, FirstChartPrefersASmallerExtentThatSitsLow)
{
    // No chart is placed yet, and that is what brings in the special rule for the first one.
    const PlacementStats stats = Progress(0, 50, 0.0);
    // Area 1 at y 0.001 (below 1 % of its area) beats area 1.5 even though neither contains the other.
    EXPECT_TRUE(PackResult::IsBetter(At(stats, 0.5, 2.0, 0.001), At(stats, 1.5, 1.0, 0.0)));
    // Sitting high, the same candidate falls back to the dominance rules.
    EXPECT_FALSE(PackResult::IsBetter(At(stats, 0.5, 2.0, 0.5), At(stats, 1.5, 1.0, 0.0)));
}

TEST(CandidateRanking, StatisticsBelongToOneCall)
{
    PlacementStats first;
    PlacementStats second;
    first.Reset(10, 2.0, 1e-8);
    second.Reset(3, 1.0, 1e-8);
    // Only the first object changes. A count kept in shared state would show up in the second one
    // below.
    first.Add(0.5, 1.5);
    EXPECT_EQ(At(first, 1, 1, 0).placedCount, 1u);
    EXPECT_EQ(At(second, 1, 1, 0).placedCount, 0u);
    EXPECT_EQ(At(first, 1, 1, 0).aspect, 2.0);
}

TEST(CandidateRanking, PlacingOrderIsByAreaOrByHeightWhenPreRotated)
{
    auto chart = [](double w, double h, uint8_t preRotated) {
        PackChart c;
        ChartOrientation o;
        o.boundsSize = {w, h};
        c.orientations.push_back(o);
        c.preRotated = preRotated;
        return c;
    };
    EXPECT_TRUE(ChartComesFirst(chart(2, 2, 0), chart(1, 3, 0)));
    // The areas are 3 and 4, so by area the second would lead. Pre-rotated charts go by height,
    // and 3 beats 2.
    EXPECT_TRUE(ChartComesFirst(chart(1, 3, 1), chart(2, 2, 1)));
    // A chart without orientations has no size to compare and goes last, whichever side of the
    // comparison it is on.
    EXPECT_TRUE(ChartComesFirst(chart(0.1, 0.1, 0), PackChart{}));
    EXPECT_FALSE(ChartComesFirst(PackChart{}, chart(0.1, 0.1, 0)));
}

TEST(CandidateRanking, AGivenUpCandidateNeverWinsHigherUp)
{
    // A drop may stop once CannotImprove holds: then no position further up (same width, larger height
    // and y) may rank before the best, in any phase of the pass.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> size(0.2, 2.0);
    std::uniform_real_distribution<double> lift(0.0, 1.5);
    const PlacementStats phases[] = {Progress(1, 100, 0.01), Progress(5, 100, 0.02), Progress(30, 100, 0.3),
                                     Progress(60, 100, 0.79), Progress(90, 100, 0.95)};
    int givenUp = 0;
    for (const PlacementStats& stats : phases) {
        for (int trial = 0; trial < 4000; ++trial) {
            const PackResult best = At(stats, size(random), size(random), lift(random));
            // Two random widths practically never match, so every third trial copies the best
            // width to reach the ties.
            const double width = trial % 3 == 0 ? best.width : size(random);
            const double y = lift(random);
            // The extent must reach at least up to the candidate's own position, so a height below
            // y is raised to y.
            const PackResult a = At(stats, width, std::max(size(random), y), y);
            if (!PackResult::CannotImprove(a, best))
                continue;
            ++givenUp;
            EXPECT_FALSE(PackResult::IsBetter(a, best));
            for (double up : {1e-9, 0.01, 0.3, 2.0}) {
                // Even trials raise only the position, as when the chart stays below the current
                // top, and odd trials raise the extent with it.
                const PackResult higher = At(stats, width, a.height + up * (trial % 2), a.y + up);
                EXPECT_FALSE(PackResult::IsBetter(higher, best))
                    << "width " << width << " height " << higher.height << " y " << higher.y << " against "
                    << best.width << " x " << best.height << " at " << best.y;
            }
        }
    }
    // A rule that never gave up would skip every check above and still pass, so a minimum number
    // of hits among the 20,000 trials is required.
    EXPECT_GT(givenUp, 1000) << "the rule gives up often enough to matter";
}
