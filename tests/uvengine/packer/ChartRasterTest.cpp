// The 50 by 50 cell raster that the outline builder searches for holes.

#include "ShapeFixture.h"

#include <gtest/gtest.h>

using namespace StrandelVectorPacker;
using StrandelVectorPacker::testing::MakeShape;

namespace {

int CountMarked(const ChartShape& shape)
{
    int marked = 0;
    for (const auto& row : shape.cells)
        for (uint8_t cell : row)
            marked += cell != 0;
    return marked;
}

} // namespace

TEST(ChartRaster, RightTriangleMarksTheCellsUnderItsHypotenuse)
{
    // Side 50, so every cell is exactly one unit and the expected raster is exact.
    ChartShape shape = MakeShape({{0, 0}, {50, 0}, {0, 50}}, {0, 1, 2});
    ASSERT_EQ(shape.cells.size(), 50u);
    EXPECT_EQ(shape.gridOrigin, (Vec2{0, 0}));
    EXPECT_EQ(shape.cellSize, (Vec2{1, 1}));
    for (int r = 0; r < 50; ++r) {
        ASSERT_EQ(shape.cells[r].size(), 50u);
        // The hypotenuse is x + y = 50, and a cell touching it with just its lower left corner
        // still counts: row 10 is marked up to column 40. Row 0 would give column 50, hence the
        // limit of 49.
        for (int c = 0; c < 50; ++c)
            EXPECT_EQ(shape.cells[r][c], c <= std::min(50 - r, 49) ? 1 : 0) << "row " << r << " column " << c;
    }
}

TEST(ChartRaster, SquareMarksEverythingAndRingKeepsItsHoleEmpty)
{
    ChartShape square = MakeShape({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, 2, 0, 2, 3});
    EXPECT_EQ(CountMarked(square), 2500);

    // Outer square [0, 3], hole [1, 2]: cells strictly inside the hole stay empty.
    ChartShape ring = MakeShape({{0, 0}, {3, 0}, {3, 3}, {0, 3}, {1, 1}, {2, 1}, {2, 2}, {1, 2}},
                                {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7});
    // Cells are 3 / 50 = 0.06 wide, so the hole from 1 to 2 fully contains cells 17 to 32. The
    // loop stays one cell further inside, clear of rounding at the rim.
    for (int r = 18; r <= 31; ++r)
        for (int c = 18; c <= 31; ++c)
            EXPECT_EQ(ring.cells[r][c], 0) << r << "," << c;
    EXPECT_EQ(ring.cells[5][5], 1);
    EXPECT_EQ(ring.cells[40][25], 1);
}

TEST(ChartRaster, ChartsWithoutExtentDoNotDivideByZero)
{
    // All points have y = 2, so the cell height is zero and the whole line falls into row 0,
    // filling its 50 columns and no other row.
    ChartShape line = MakeShape({{0, 2}, {4, 2}, {2, 2}}, {0, 1, 2});
    EXPECT_EQ(line.cellSize.y, 0.0);
    EXPECT_EQ(line.cells[0][0], 1);
    EXPECT_EQ(line.cells[0][49], 1);
    EXPECT_EQ(CountMarked(line), 50);

    // With no extent on either axis, everything collapses into the first cell.
    ChartShape point = MakeShape({{3, 3}, {3, 3}, {3, 3}}, {0, 1, 2});
    EXPECT_EQ(point.cells[0][0], 1);
    EXPECT_EQ(CountMarked(point), 1);
}
