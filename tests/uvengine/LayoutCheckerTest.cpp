// The layout checker that every packing test relies on: it must see overlaps between charts and measure the
// gap between them, whatever cell of its search grid the triangles fall in.

#include "LayoutChecker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// columns x rows squares of the given side, one chart each, spaced by pitch; two triangles per square.
uvtest::ResultLayout SquareGrid(uint32_t columns, uint32_t rows, double side, double pitch)
{
    uvtest::ResultLayout layout;
    for (uint32_t j = 0; j < rows; ++j) {
        for (uint32_t i = 0; i < columns; ++i) {
            const uint32_t base = static_cast<uint32_t>(layout.uvs.size());
            const double u = i * pitch, v = j * pitch;
            layout.uvs.insert(layout.uvs.end(), {{u, v}, {u + side, v}, {u + side, v + side}, {u, v + side}});
            layout.triangles.push_back({base, base + 1, base + 2});
            layout.triangles.push_back({base, base + 2, base + 3});
            layout.triangleChart.insert(layout.triangleChart.end(), 2, layout.chartCount);
            ++layout.chartCount;
        }
    }
    return layout;
}

// Moves every corner of chart k (squares are numbered row by row).
void MoveSquare(uvtest::ResultLayout& layout, uint32_t k, double du, double dv)
{
    for (uint32_t c = 4 * k; c < 4 * k + 4; ++c) {
        layout.uvs[c].u += du;
        layout.uvs[c].v += dv;
    }
}

TEST(LayoutChecker, SeesOverlapsAndGapsBetweenChartsOnly)
{
    struct Case {
        const char* name;
        uint32_t moved;  // the square moved towards its right neighbour
        double shift;
        bool overlaps;
        double gap;  // nearest distance between two charts
    };
    // 6 x 6 squares of side 0.1 at a pitch of 0.15: a gap of 0.05 everywhere.
    for (const Case& c : std::vector<Case>{{"separated", 0, 0.0, false, 0.05},
                                           {"touching", 14, 0.05, false, 0.0},
                                           {"overlapping in the middle", 14, 0.08, true, 0.0},
                                           {"overlapping at the far corner", 34, 0.1, true, 0.0}}) {
        SCOPED_TRACE(c.name);
        uvtest::ResultLayout layout = SquareGrid(6, 6, 0.1, 0.15);
        MoveSquare(layout, c.moved, c.shift, 0.0);
        const uvtest::LayoutCheck check = uvtest::CheckLayout(layout);
        EXPECT_TRUE(check.allFinite);
        EXPECT_EQ(check.chartCount, 36u);
        EXPECT_EQ(check.overlappingTrianglePairs > 0, c.overlaps) << check.overlappingTrianglePairs;
        EXPECT_NEAR(uvtest::MinimumChartGap(layout, 1.0), c.gap, 1e-12);
    }

    // The two triangles of one chart may share any amount of area: that is no overlap between charts.
    uvtest::ResultLayout folded = SquareGrid(2, 2, 0.1, 0.15);
    folded.triangles[1] = folded.triangles[0];
    EXPECT_EQ(uvtest::CheckLayout(folded).overlappingTrianglePairs, 0u);
    // A gap beyond the search radius reads as the radius.
    EXPECT_DOUBLE_EQ(uvtest::MinimumChartGap(folded, 0.01), 0.01);
}

} // namespace
