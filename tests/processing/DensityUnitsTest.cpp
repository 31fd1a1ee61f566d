/*
 * Checks the scale densityUnitScale gives: ordinary positive values come back unchanged, 1e-9 is
 * raised to 0.0001, and zero, negative, NaN and infinite ones give 1.
 */
#include "DensityUnits.h"

#include <gtest/gtest.h>

#include <limits>

TEST(DensityUnits, OneScaleForEveryStoredValue)
{
    const struct {
        double stored;
        double scale;
    } cases[] = {
        {2.54, 2.54},
        {100.0, 100.0},
        {1.0, 1.0},
        {0.0, 1.0},
        {-0.0, 1.0},
        {-3.0, 1.0},
        {1e-9, 0.0001},
        {std::numeric_limits<double>::quiet_NaN(), 1.0},
        {std::numeric_limits<double>::infinity(), 1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(densityUnitScale(c.stored), c.scale) << c.stored;
}
