#pragma once
// Square cells of packing space that lie wholly inside a placed chart. A candidate whose own inner cells
// (cells wholly inside its outline) have a centre in such a cell overlaps that chart, so a drop can move
// past whole runs of these cells at once instead of clearing the placed charts below the free space one
// by one. Only skips are taken from the grid: the exact segment tests still decide every position.

#include "packer/PackChart.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace StrandelVectorPacker {

class OccupancyGrid {
public:
    // Empties the grid and picks its cell size for the charts of a pass: fine enough for the small charts
    // to have inner cells, coarse enough to stay within a fixed cell budget over their total box area.
    void Reset(const std::vector<PackChart>& charts);
    double CellSize() const { return cell; }
    // Files the inner cells of a placed chart (its outline in packing space).
    void AddPlacedChart(const PackChart& chart);
    // The lowest height from y up at which no cell centre of the candidate's inner runs (at x) lies in a
    // filed cell. Every height in between overlaps a placed chart. Returns as soon as the height passes
    // ceiling, with a height above it that is not yet that lowest one.
    double SkipFilled(const std::vector<InnerCellRun>& runs, double x, double y, double ceiling = HUGE_VAL) const;

private:
    // A run of free cells [begin, end) below a column's top. skip[level]: how many runs on from this one the
    // first of at least longGaps[level] rows lies (noSkip: none), so that a look-up for a long run passes
    // the shorter gaps between stacked charts at once. A chart is a few dozen rows tall, and the gaps between
    // stacked ones a few rows or more. Kept beside the run itself, so that a look-up reads one place.
    struct Gap {
        uint32_t begin = 0;
        uint32_t end = 0;
        std::array<uint32_t, 4> skip{};
    };
    // One column of the grid: the row above its highest filed cell, and its free runs below it in ascending
    // order; every other row below top is filed, every row from top up free.
    struct Column {
        uint32_t top = 0;
        std::vector<Gap> gaps;
    };
    static constexpr std::array<uint32_t, 4> longGaps{4, 8, 16, 32};
    static constexpr uint32_t noSkip = 0xFFFFFFFFu;
    // Brings the look-up entries up to date after the gaps firstChanged to lastChanged were changed.
    static void UpdateSkips(Column& column, size_t firstChanged, size_t lastChanged);
    // Files the rows low to high (inclusive) of a column.
    static void FileRows(Column& column, uint32_t low, uint32_t high);
    // Lowest row from row on that starts count free rows.
    static uint32_t FreeRowsFrom(const Column& column, uint32_t row, uint32_t count);

    double cell = 0.0;       // 0: the grid is off
    double cellBudget = 0.0; // cells of the whole grid for the current pass
    std::vector<Column> columns;
};

// The runs of cells of an s-sized grid anchored at the frame's origin that lie wholly inside the outline (a
// margin away from it), column by column; at most limit of them, spread evenly when there are more.
std::vector<InnerCellRun> InnerCellRuns(const std::vector<OutlineSegment>& outline, const Vec2& boundsSize, double s,
                                   size_t limit);

} // namespace StrandelVectorPacker
