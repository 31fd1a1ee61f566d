// The occupancy grid that lets a drop skip heights where the candidate surely overlaps placed charts: its
// inner cells lie wholly inside the outline, and a skip never passes a free height.

#include "ShapeFixture.h"
#include "packer/OccupancyGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>

using namespace StrandelVectorPacker;
using StrandelVectorPacker::testing::Loop;

namespace {

struct Box {
    double x0, y0, x1, y1;
};

std::vector<OutlineSegment> BoxLoop(const Box& b)
{
    return Loop({{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}});
}

PackChart PlacedBox(const Box& b)
{
    PackChart chart;
    chart.outline = BoxLoop(b);
    chart.position = {b.x0, b.y0};
    chart.boundsSize = {b.x1 - b.x0, b.y1 - b.y0};
    chart.orientations.resize(1);
    chart.orientations[0].boundsSize = chart.boundsSize;
    return chart;
}

// Lowest height from y up where a w x h box at x overlaps none of the boxes (touching is free here, so this
// is at or below the height the exact tests accept).
double LowestFreeHeight(const std::vector<Box>& boxes, double x, double w, double h, double y)
{
    std::vector<double> heights{y};
    for (const Box& b : boxes)
        if (b.y1 > y)
            heights.push_back(b.y1);
    std::sort(heights.begin(), heights.end());
    for (double at : heights) {
        const bool free = std::none_of(boxes.begin(), boxes.end(), [&](const Box& b) {
            return x < b.x1 && b.x0 < x + w && at < b.y1 && b.y0 < at + h;
        });
        if (free)
            return at;
    }
    return DBL_MAX;
}

} // namespace

TEST(OccupancyGrid, InnerCellsLieWhollyInsideTheFilledAreaOfALoopWithAHole)
{
    std::vector<OutlineSegment> ring = Loop({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    const std::vector<OutlineSegment> hole = Loop({{1.2, 1.2}, {1.2, 2.8}, {2.8, 2.8}, {2.8, 1.2}}, 0);
    ring.insert(ring.end(), hole.begin(), hole.end());
    const double s = 0.25;
    std::vector<Vec2> centres;
    for (const InnerCellRun& run : InnerCellRuns(ring, {4, 4}, s, 1000))
        for (uint32_t k = 0; k < run.rows; ++k)
            centres.push_back({run.x, run.y + k * s});
    ASSERT_FALSE(centres.empty());
    for (const Vec2& c : centres) {
        // The whole cell lies in the ring: inside the outer square, outside the hole.
        EXPECT_GE(c.x - s / 2, 0.0);
        EXPECT_LE(c.x + s / 2, 4.0);
        EXPECT_GE(c.y - s / 2, 0.0);
        EXPECT_LE(c.y + s / 2, 4.0);
        const bool clearOfHole = c.x + s / 2 < 1.2 || c.x - s / 2 > 2.8 || c.y + s / 2 < 1.2 || c.y - s / 2 > 2.8;
        EXPECT_TRUE(clearOfHole) << c.x << ", " << c.y;
    }
    EXPECT_LE(InnerCellRuns(ring, {4, 4}, s, 5).size(), 5u);
}

TEST(OccupancyGrid, ADropSkipsAStackOfPlacedChartsButNeverPassesAFreeHeight)
{
    // A column of touching boxes, a gap, more boxes; then random layouts of boxes on a lattice with holes.
    std::vector<std::vector<Box>> layouts = {
        {{0, 0, 1, 1}, {0, 1, 1, 2}, {0, 2, 1, 3}, {0, 3.6, 1, 4.6}, {1, 0, 2, 1.5}},
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<double> size(0.4, 1.0);
    std::bernoulli_distribution skip(0.15);
    // Short free gaps between stacked boxes, a few cells high, and some a little higher than the boxes'
    // inner runs.
    std::uniform_real_distribution<double> gap(0.0, 0.5);
    std::bernoulli_distribution spaced(0.3);
    for (int layout = 0; layout < 40; ++layout) {
        std::vector<Box> boxes;
        for (int column = 0; column < 6; ++column) {
            double y = 0.0;
            for (int k = 0; k < 12; ++k) {
                const double h = size(random);
                if (!skip(random))
                    boxes.push_back({column * 1.0, y, column * 1.0 + size(random), y + h});
                y += h + (spaced(random) ? gap(random) : 0.0);
            }
        }
        layouts.push_back(boxes);
    }
    for (size_t l = 0; l < layouts.size(); ++l) {
        const std::vector<Box>& boxes = layouts[l];
        std::vector<PackChart> charts;
        for (const Box& b : boxes)
            charts.push_back(PlacedBox(b));
        OccupancyGrid grid;
        grid.Reset(charts);
        ASSERT_GT(grid.CellSize(), 0.0);
        for (const PackChart& chart : charts)
            grid.AddPlacedChart(chart);
        for (double w : {0.3, 0.7, 1.0}) {
            for (double h : {0.3, 0.7, 1.0}) {
                const std::vector<InnerCellRun> inner = InnerCellRuns(BoxLoop({0, 0, w, h}), {w, h}, grid.CellSize(), 48);
                for (double x = 0.0; x < 6.0; x += 0.37) {
                    for (double y : {0.0, 0.5, 2.2}) {
                        const double skipped = grid.SkipFilled(inner, x, y);
                        EXPECT_GE(skipped, y);
                        EXPECT_LE(skipped, LowestFreeHeight(boxes, x, w, h, y))
                            << "layout " << l << " box " << w << "x" << h << " at " << x << ", " << y;
                        // A skip with a ceiling ends at the same height, or past the ceiling short of it.
                        for (double ceiling : {y, y + 0.4, y + 1.5, y + 6.0}) {
                            const double capped = grid.SkipFilled(inner, x, y, ceiling);
                            if (skipped <= ceiling)
                                EXPECT_EQ(capped, skipped);
                            else
                                EXPECT_TRUE(capped > ceiling && capped <= skipped) << capped << " " << ceiling;
                        }
                    }
                }
            }
        }
    }
    // The first layout's stack is skipped up to the gap's chart, not one box at a time from the floor.
    std::vector<PackChart> charts;
    for (const Box& b : layouts[0])
        charts.push_back(PlacedBox(b));
    OccupancyGrid grid;
    grid.Reset(charts);
    for (const PackChart& chart : charts)
        grid.AddPlacedChart(chart);
    const std::vector<InnerCellRun> inner = InnerCellRuns(BoxLoop({0, 0, 0.9, 0.9}), {0.9, 0.9}, grid.CellSize(), 48);
    EXPECT_GT(grid.SkipFilled(inner, 0.05, 0.0), 2.5);
}

// Charts filed in any order, overlapping each other and cells filed before, leave exactly the rows that none
// of them covers free: a run of k rows is lifted to the lowest start from its row up whose k rows are free.
TEST(OccupancyGrid, OverlappingChartsFiledInAnyOrderLeaveExactlyTheRowsNoneCovers)
{
    OccupancyGrid grid;
    grid.Reset({PlacedBox({0.0, 0.0, 1.0, 1.0})}); // ten cells a side: cells of 0.1
    const double s = grid.CellSize();
    ASSERT_NEAR(s, 0.1, 1e-12);
    constexpr int columns = 12, rows = 160;
    std::vector<std::vector<bool>> covered(columns, std::vector<bool>(rows, false));
    std::mt19937 random(11);
    std::uniform_int_distribution<int> column(0, columns - 3), row(0, rows - 3), width(2, 6), height(2, 12);
    for (int k = 0; k < 150; ++k) {
        // Box sides half a cell off the grid lines: its inner cells are the ones strictly between them.
        const int a = column(random), c = row(random);
        const int b = std::min(a + width(random), columns), d = std::min(c + height(random), rows);
        grid.AddPlacedChart(PlacedBox({(a + 0.5) * s, (c + 0.5) * s, (b + 0.5) * s, (d + 0.5) * s}));
        for (int i = a + 1; i <= b - 1 && i < columns; ++i)
            for (int j = c + 1; j <= d - 1 && j < rows; ++j)
                covered[size_t(i)][size_t(j)] = true;
        if (k % 10 != 9)
            continue;
        for (int i = 0; i < columns; ++i) {
            for (int from = 0; from < rows; from += 7) {
                for (uint32_t length : {1u, 3u, 5u, 9u, 17u, 33u}) {
                    int expected = from;
                    while (expected < rows &&
                           std::any_of(covered[size_t(i)].begin() + expected,
                                       covered[size_t(i)].begin() + std::min<int>(expected + int(length), rows),
                                       [](bool c) { return c; }))
                        ++expected;
                    const std::vector<InnerCellRun> run{{0.5 * s, 0.5 * s, length}};
                    const double lifted = grid.SkipFilled(run, i * s, from * s);
                    // The row of the run's lowest cell centre, rounded as the grid rounds it.
                    EXPECT_EQ(int(std::floor((lifted + 0.5 * s) * (1.0 / s))), expected)
                        << "column " << i << " from row " << from << ", " << length << " rows, after " << k + 1
                        << " charts";
                }
            }
        }
    }
}

// Charts of one triangle each leave half their boxes empty, and the grid goes finer for them.
TEST(OccupancyGrid, ChartsOfOneTriangleEachGetFinerCells)
{
    auto charts = [](size_t triangles, size_t quads) {
        std::vector<PackChart> list;
        for (size_t k = 0; k < triangles + quads; ++k) {
            PackChart chart = PlacedBox({0.0, 0.0, 1.0, 1.0});
            chart.points.assign(k < triangles ? 3 : 6, Vec2{0.0, 0.0});
            list.push_back(chart);
        }
        return list;
    };
    const struct {
        size_t triangles, quads;
        double cell;
    } cases[] = {{20, 0, 1.0 / 32.0}, {11, 9, 1.0 / 32.0}, {10, 10, 0.1}, {0, 20, 0.1}};
    for (const auto& c : cases) {
        OccupancyGrid grid;
        grid.Reset(charts(c.triangles, c.quads));
        EXPECT_NEAR(grid.CellSize(), c.cell, 1e-12) << c.triangles << " triangles, " << c.quads << " quads";
    }
    // The cell budget (a billion cells over four times the charts' box area) keeps 32 cells a side of the
    // small ones while the box area allows it; past that the cells grow with its square root.
    const struct {
        double largeSide;
        double cell;
    } budgets[] = {{400.0, 1.0 / 32.0}, {1000.0, std::sqrt(4.0 * (19.0 + 1.0e6) / 1024.0e6)}};
    for (const auto& b : budgets) {
        std::vector<PackChart> list = charts(19, 0);
        list.push_back(PlacedBox({0.0, 0.0, b.largeSide, b.largeSide}));
        list.back().points.assign(3, Vec2{0.0, 0.0});
        OccupancyGrid grid;
        grid.Reset(list);
        EXPECT_NEAR(grid.CellSize(), b.cell, 1e-12) << "one triangle of side " << b.largeSide;
    }
}
