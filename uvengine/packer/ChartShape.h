#pragma once
// The per-chart input of the outline builder: the chart's points and distinct triangle edges, its triangles
// and a coarse cell raster of its bounding box.

#include "packer/PackerGeometry.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace StrandelVectorPacker {

inline constexpr int rasterSize = 50; // rows and columns of a chart's cell raster

struct ChartShape {
    std::vector<Vec2> points;                         // every point of the chart, local numbering
    std::vector<uint32_t> pointNumbers;               // the UV point number of each local point
    std::vector<uint32_t> corners;                    // 3 local point numbers per triangle
    std::vector<std::pair<uint32_t, uint32_t>> edges; // distinct triangle edges, interior ones included
    uint32_t startPoint = 0;                          // largest x, then largest y
    Vec2 gridOrigin;
    Vec2 cellSize;
    std::vector<std::vector<uint8_t>> cells;          // rows of the raster; nonzero where covered
};

} // namespace StrandelVectorPacker
