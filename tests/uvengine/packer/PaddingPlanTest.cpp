// The padding in packing space that keeps the requested pixels between charts in the final layout.

#include "ShapeFixture.h"
#include "packer/PaddingPlan.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace StrandelVectorPacker;

namespace {

std::vector<PackChart> UnitSquares(int count, double side)
{
    std::vector<PackChart> charts(count);
    for (PackChart& chart : charts)
        chart.outline = StrandelVectorPacker::testing::Loop({{side, side}, {0, side}, {0, 0}, {side, 0}});
    return charts;
}

StrandelUnwrapper::PackParams Params(double paddingPixels, uint32_t size, bool noDensity, double aspect = 1.0)
{
    StrandelUnwrapper::PackParams params;
    params.paddingFraction = paddingPixels / size;
    params.noDensity = noDensity;
    params.aspect = aspect;
    return params;
}

} // namespace

TEST(PaddingPlan, WithADensityThePaddingFollowsFromTheScaleAlone)
{
    // One UV unit is 3 packing units and 1024 pixels: 8 pixels between charts need 12/1024 on each chart.
    PaddingPlan square(Params(8, 1024, false), 3.0, UnitSquares(4, 0.5));
    EXPECT_NEAR(square.First(), 8.0 / 1024 * 3.0 / 2.0, 1e-7);
    // On a 2048 x 512 texture the short side has the fewest pixels per UV unit.
    PaddingPlan wide(Params(8, 2048, false, 4.0), 3.0, UnitSquares(4, 0.5));
    EXPECT_NEAR(wide.First(), 8.0 / 2048 * 3.0 * 4.0 / 2.0, 1e-7);
    EXPECT_TRUE(wide.Keeps(wide.First(), {100, 100})) << "no fit: any extent keeps the gap";
    EXPECT_EQ(wide.Tighter(wide.First(), {100, 100}, {100, 100}), 0.0);
    PaddingPlan none(Params(0, 1024, true), 1.0, UnitSquares(4, 0.5));
    EXPECT_EQ(none.First(), 0.0);
}

TEST(PaddingPlan, FittedLayoutsAreCheckedAndRepackedWithMorePadding)
{
    PaddingPlan plan(Params(8, 1024, true), 1.0, UnitSquares(100, 0.1));
    const double first = plan.First();
    EXPECT_GT(first, 0.0);
    // A layout 1.2 units wide needs padding * 2 * 1024 * (1 - 8/1024) / 1.2 >= 8.
    const double required = plan.Required({1.2, 1.0});
    EXPECT_NEAR(required, 8.0 / 1024 * 1.2 / (2 * (1 - 8.0 / 1024)), 1e-12);
    EXPECT_TRUE(plan.Keeps(required * 1.01, {1.2, 1.0}));
    EXPECT_EQ(plan.Tighter(required * 1.01, {1.2, 1.0}, {1.25, 1.05}), 0.0) << "close enough: no further pass";
    EXPECT_FALSE(plan.Keeps(required * 0.9, {1.2, 1.0}));
    EXPECT_GT(plan.Next(required * 0.9, {1.2, 1.0}, {1.25, 1.05}), required)
        << "the next pass aims above what this layout needed";
    const double tighter = plan.Tighter(required * 1.5, {1.2, 1.0}, {1.3, 1.1});
    EXPECT_GT(tighter, required) << "a pass with much to spare is tried tighter, still above the need";
    EXPECT_LT(tighter, required * 1.5);
    // On a wide texture the fit stretches the layout's height: the taller side decides.
    PaddingPlan wide(Params(8, 2048, true, 2.0), 1.0, UnitSquares(100, 0.1));
    EXPECT_NEAR(wide.Required({1.0, 0.8}), 8.0 / 2048 * 1.6 / (2 * (1 - 8.0 / 2048)), 1e-12);
}

TEST(PaddingPlan, PaddingThatCannotBeKeptFailsWithAText)
{
    // Ten thousand charts 16 pixels apart do not fit on a 512 texture.
    PaddingPlan crowded(Params(16, 512, true), 1.0, UnitSquares(10000, 0.01));
    EXPECT_THROW(crowded.First(), std::runtime_error);

    PaddingPlan plan(Params(8, 1024, true), 1.0, UnitSquares(100, 0.1));
    double next = plan.First();
    EXPECT_THROW(
        {
            for (int pass = 0; pass < PaddingPlan::maxPasses; ++pass)
                next = plan.Next(next * 0.5, {100.0, 100.0}, {100.0, 100.0});
        },
        std::runtime_error);
}
