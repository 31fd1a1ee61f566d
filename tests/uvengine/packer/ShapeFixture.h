#pragma once
// Builds a chart shape (points, triangles, distinct edges, start point, raster) from a small triangle list,
// the way a packing pass does for one chart.

#include "packer/ChartRaster.h"
#include "packer/ChartShape.h"

#include <algorithm>
#include <set>
#include <vector>

namespace StrandelVectorPacker::testing {

inline ChartShape MakeShape(const std::vector<Vec2>& points, const std::vector<uint32_t>& triangles)
{
    ChartShape shape;
    shape.points = points;
    shape.corners = triangles;
    std::set<std::pair<uint32_t, uint32_t>> edges;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const uint32_t c[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
        for (auto [a, b] : {std::pair{c[0], c[1]}, std::pair{c[1], c[2]}, std::pair{c[0], c[2]}})
            edges.insert({std::min(a, b), std::max(a, b)});
    }
    shape.edges.assign(edges.begin(), edges.end());
    for (uint32_t i = 1; i < points.size(); ++i) {
        const Vec2& best = shape.points[shape.startPoint];
        if (points[i].x > best.x || (points[i].x == best.x && points[i].y > best.y))
            shape.startPoint = i;
    }
    RasterizeChartShape(shape);
    return shape;
}

} // namespace StrandelVectorPacker::testing
