#pragma once
// Checks of a layout spread over a grid of UV tiles: which tile every chart lies in.

#include "LayoutChecker.h"

#include <cstdint>
#include <vector>

namespace uvtest {

struct TileCell {
    int32_t column = -1;  // -1 when the chart does not lie inside one tile of the grid
    int32_t row = -1;
    bool operator==(const TileCell&) const = default;
};

// The tile (c, r) that holds the box [minU, maxU] x [minV, maxV]: the tile of the box's centre, when the box
// lies inside [c, c + 1] x [r, r + 1] (tolerance for rounding) and the tile is in the tilesX x tilesY grid.
TileCell TileOfBox(double minU, double minV, double maxU, double maxV, int32_t tilesX, int32_t tilesY,
                   double tolerance = 1e-9);

// The tile of every chart of the layout (charts as recovered by LayoutFromResults). A chart lies in tile
// (c, r) as TileOfBox finds it for the chart's box.
std::vector<TileCell> TilesOfCharts(const ResultLayout& layout, int32_t tilesX, int32_t tilesY,
                                    double tolerance = 1e-9);

// Number of charts in each tile, row by row (index row * tilesX + column); charts outside every tile are
// not counted.
std::vector<uint32_t> ChartsPerTile(const std::vector<TileCell>& cells, int32_t tilesX, int32_t tilesY);

} // namespace uvtest
