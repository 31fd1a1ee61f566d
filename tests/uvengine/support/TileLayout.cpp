/*
 * Finds the UV tile of each chart: the chart's triangles grow a bounding box, the box's centre
 * picks the tile, and the box must then fit into it. A chart that fits no tile of the grid keeps
 * the cell (-1, -1), which the counting skips.
 */
#include "TileLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace uvtest {

TileCell TileOfBox(double minU, double minV, double maxU, double maxV, int32_t tilesX, int32_t tilesY,
                   double tolerance)
{
    if (!std::isfinite(minU) || !std::isfinite(maxU) || !std::isfinite(minV) || !std::isfinite(maxV))
        return {};
    // The centre only proposes a tile. A box from u = 0.8 to 1.1 has its centre at 0.95, so column
    // 0, but it reaches past 1 and gets no tile.
    const double column = std::floor((minU + maxU) / 2.0);
    const double row = std::floor((minV + maxV) / 2.0);
    const bool inside = minU >= column - tolerance && maxU <= column + 1.0 + tolerance && minV >= row - tolerance &&
                        maxV <= row + 1.0 + tolerance;
    if (!inside || column < 0 || column >= tilesX || row < 0 || row >= tilesY)
        return {};
    return {static_cast<int32_t>(column), static_cast<int32_t>(row)};
}

std::vector<TileCell> TilesOfCharts(const ResultLayout& layout, int32_t tilesX, int32_t tilesY, double tolerance)
{
    struct Box {
        // The limits start inverted, so the first vertex replaces all four.
        double minU = std::numeric_limits<double>::max();
        double minV = std::numeric_limits<double>::max();
        double maxU = std::numeric_limits<double>::lowest();
        double maxV = std::numeric_limits<double>::lowest();
    };
    std::vector<Box> boxes(layout.chartCount);
    for (size_t t = 0; t < layout.triangles.size(); ++t) {
        Box& box = boxes[layout.triangleChart[t]];
        for (uint32_t i : layout.triangles[t]) {
            box.minU = std::min(box.minU, layout.uvs[i].u);
            box.minV = std::min(box.minV, layout.uvs[i].v);
            box.maxU = std::max(box.maxU, layout.uvs[i].u);
            box.maxV = std::max(box.maxV, layout.uvs[i].v);
        }
    }
    std::vector<TileCell> cells(layout.chartCount);
    for (size_t c = 0; c < boxes.size(); ++c)
        cells[c] = TileOfBox(boxes[c].minU, boxes[c].minV, boxes[c].maxU, boxes[c].maxV, tilesX, tilesY, tolerance);
    return cells;
}

std::vector<uint32_t> ChartsPerTile(const std::vector<TileCell>& cells, int32_t tilesX, int32_t tilesY)
{
    // A negative tile count is taken as 0 and gives an empty result.
    std::vector<uint32_t> counts(static_cast<size_t>(std::max(tilesX, 0) * std::max(tilesY, 0)), 0);
    for (const TileCell& cell : cells) {
        // The cells must come from the same grid, as the index is not checked: with tilesX = 3,
        // column 2 in row 1 is entry 5.
        if (cell.column >= 0 && cell.row >= 0)
            ++counts[static_cast<size_t>(cell.row * tilesX + cell.column)];
    }
    return counts;
}

} // namespace uvtest
