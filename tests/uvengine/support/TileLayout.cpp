#include "TileLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace uvtest {

std::vector<TileCell> TilesOfCharts(const ResultLayout& layout, int32_t tilesX, int32_t tilesY, double tolerance)
{
    struct Box {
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
    for (size_t c = 0; c < boxes.size(); ++c) {
        const Box& box = boxes[c];
        if (!std::isfinite(box.minU) || !std::isfinite(box.maxU) || !std::isfinite(box.minV) ||
            !std::isfinite(box.maxV))
            continue;
        const double column = std::floor((box.minU + box.maxU) / 2.0);
        const double row = std::floor((box.minV + box.maxV) / 2.0);
        const bool inside = box.minU >= column - tolerance && box.maxU <= column + 1.0 + tolerance &&
                            box.minV >= row - tolerance && box.maxV <= row + 1.0 + tolerance;
        if (inside && column >= 0 && column < tilesX && row >= 0 && row < tilesY)
            cells[c] = {static_cast<int32_t>(column), static_cast<int32_t>(row)};
    }
    return cells;
}

std::vector<uint32_t> ChartsPerTile(const std::vector<TileCell>& cells, int32_t tilesX, int32_t tilesY)
{
    std::vector<uint32_t> counts(static_cast<size_t>(std::max(tilesX, 0) * std::max(tilesY, 0)), 0);
    for (const TileCell& cell : cells) {
        if (cell.column >= 0 && cell.row >= 0)
            ++counts[static_cast<size_t>(cell.row * tilesX + cell.column)];
    }
    return counts;
}

} // namespace uvtest
