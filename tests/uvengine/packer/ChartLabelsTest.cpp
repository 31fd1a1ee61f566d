/*
 * Checks that ExtractCharts turns a flat neighbour list, three entries per triangle, into one
 * chart number per triangle, counting from 1.
 */
#include "packer/ChartLabels.h"

#include <gtest/gtest.h>

using StrandelVectorPacker::ExtractCharts;

TEST(ChartLabels, NumbersChartsInTheOrderOfTheirLowestTriangle)
{
    constexpr uint32_t none = 0xFFFFFFFFu;
    EXPECT_EQ(ExtractCharts({1, none, none, 0, none, none, none, none, none}), (std::vector<uint32_t>{1, 1, 2}));
    EXPECT_EQ(ExtractCharts({none, none, none, 2, none, none, none, 1, none}), (std::vector<uint32_t>{1, 2, 2}));
    EXPECT_TRUE(ExtractCharts({1, 2}).empty());
}
