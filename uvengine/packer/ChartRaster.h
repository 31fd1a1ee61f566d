#pragma once
// The 50 by 50 cell raster of a chart's bounding box; the outline builder finds holes in it.

#include "packer/ChartShape.h"

namespace StrandelVectorPacker {

// Sizes shape.cells to 50 rows of 50 cells, sets gridOrigin and cellSize from the points and marks with 1
// every cell a triangle of shape.corners touches. A chart with no extent in one direction gets cell size 0
// there and uses row or column 0. Cost: one pass over the triangles, at most 50 rows each.
void RasterizeChartShape(ChartShape& shape);

// Cell number of a coordinate offset from the grid origin: 0..50 (50 on the far border).
int RasterCell(double offset, double cellSize);

} // namespace StrandelVectorPacker
