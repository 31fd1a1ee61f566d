/*
 * Marks which cells of a grid over a chart's bounding box its triangles cover. RasterizeChartShape
 * fits the grid to the points and passes each triangle to MarkTriangle, which works row by row: it
 * gathers the triangle's column range in a ColumnSpan and fills the cells between. RasterCell does
 * every conversion from coordinate to cell, so rows and columns share the same border handling.
 */
#include "packer/ChartRaster.h"

#include <cfloat>
#include <cmath>

namespace StrandelVectorPacker {

namespace {

// Starts out empty, with the minimum above the maximum, so a row that receives no x value marks
// nothing.
struct ColumnSpan {
    int minColumn = rasterSize + 1;
    int maxColumn = -1;

    void Add(double x, double originX, double cellWidth)
    {
        const int c = RasterCell(x - originX, cellWidth);
        minColumn = std::min(minColumn, c);
        maxColumn = std::max(maxColumn, c);
    }
};

// Adds the x values at height y of the triangle edge a-b, when its y range holds y.
void AddEdgeCrossing(const Vec2& a, const Vec2& b, double y, const ChartShape& shape, ColumnSpan& span)
{
    const Vec2& low = a.y <= b.y ? a : b;
    const Vec2& high = a.y <= b.y ? b : a;
    if (y < low.y || y > high.y)
        return;
    // A horizontal edge would divide by zero below; both its ends count instead.
    if (low.y == high.y) {
        span.Add(low.x, shape.gridOrigin.x, shape.cellSize.x);
        span.Add(high.x, shape.gridOrigin.x, shape.cellSize.x);
        return;
    }
    const double x = low.x + (y - low.y) * (high.x - low.x) / (high.y - low.y);
    span.Add(x, shape.gridOrigin.x, shape.cellSize.x);
}

void MarkTriangle(ChartShape& shape, const Vec2& a, const Vec2& b, const Vec2& c)
{
    // A coordinate on the far border maps to cell 50, one past the last row, hence the cap on the
    // upper end.
    const int r0 = RasterCell(std::min({a.y, b.y, c.y}) - shape.gridOrigin.y, shape.cellSize.y);
    const int r1 = std::min(RasterCell(std::max({a.y, b.y, c.y}) - shape.gridOrigin.y, shape.cellSize.y),
                            rasterSize - 1);
    for (int r = r0; r <= r1; ++r) {
        const double y0 = r * shape.cellSize.y + shape.gridOrigin.y;
        const double y1 = y0 + shape.cellSize.y;
        ColumnSpan span;
        // A triangle is convex, so within a row its leftmost and rightmost x lie either at a
        // corner inside the row or where an edge crosses the row's lower or upper line. Those are
        // the only values collected.
        for (const Vec2* v : {&a, &b, &c})
            if (v->y >= y0 && v->y <= y1)
                span.Add(v->x, shape.gridOrigin.x, shape.cellSize.x);
        for (double y : {y0, y1}) {
            AddEdgeCrossing(a, b, y, shape, span);
            AddEdgeCrossing(b, c, y, shape, span);
            AddEdgeCrossing(a, c, y, shape, span);
        }
        const int cMax = std::min(span.maxColumn, rasterSize - 1);
        std::vector<uint8_t>& row = shape.cells[r];
        for (int column = span.minColumn; column <= cMax; ++column)
            row[column] = 1;
    }
}

} // namespace

int RasterCell(double offset, double cellSize)
{
    // A zero cell size (no extent in that direction) and non-finite input land in cell 0 or on the border
    // instead of dividing by zero.
    if (!(cellSize > 0.0))
        return 0;
    // Negative offsets count as 0. For a chart 10 wide the cell size is 0.2, so offset 0.5 falls
    // in cell 2 and offset 10 in cell 50.
    const double cell = std::floor(std::max(offset, 0.0) / cellSize);
    if (!(cell < rasterSize))
        return rasterSize;
    return static_cast<int>(cell);
}

void RasterizeChartShape(ChartShape& shape)
{
    // Resizing fills only newly added cells, so a shape rasterized before keeps its old marks
    // unless its cells are cleared first.
    shape.cells.resize(rasterSize);
    for (auto& row : shape.cells)
        row.resize(rasterSize, 0);

    Vec2 minimum{DBL_MAX, DBL_MAX};
    Vec2 maximum{-DBL_MAX, -DBL_MAX};
    for (const Vec2& p : shape.points) {
        minimum = componentMin(minimum, p);
        maximum = componentMax(maximum, p);
    }
    shape.gridOrigin = minimum;
    shape.cellSize = {(maximum.x - minimum.x) / rasterSize, (maximum.y - minimum.y) / rasterSize};
    // Without points the rows exist and are usable, but the origin and cell size hold no
    // meaningful values.
    if (shape.points.empty())
        return;

    const size_t triangleCount = shape.corners.size() / 3;
    for (size_t t = 0; t < triangleCount; ++t) {
        const uint32_t* corner = &shape.corners[3 * t];
        MarkTriangle(shape, shape.points[corner[0]], shape.points[corner[1]], shape.points[corner[2]]);
    }
}

} // namespace StrandelVectorPacker
