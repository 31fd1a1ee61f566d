#pragma once
// Small outlines and chart shapes for the packer's tests: a closed loop of segments from its corners, the
// signed area of a loop, and a chart shape (points, triangles, distinct edges, start point, raster) built
// from a small triangle list the way a packing pass builds it for one chart.

#include "packer/ChartRaster.h"
#include "packer/ChartShape.h"
#include "packer/PackChart.h"

#include <algorithm>
#include <set>
#include <vector>

namespace StrandelVectorPacker::testing {

inline std::vector<OutlineSegment> Loop(const std::vector<Vec2>& corners, uint8_t outer = 1)
{
    std::vector<OutlineSegment> loop(corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        loop[i].start = corners[i];
        loop[i].end = corners[(i + 1) % corners.size()];
        loop[i].isOuter = outer;
    }
    loop[0].loopLength = static_cast<uint32_t>(corners.size());
    return loop;
}

// Positive for counter-clockwise loops.
inline double SignedArea(const std::vector<OutlineSegment>& segments, size_t begin, size_t end)
{
    double area = 0.0;
    for (size_t i = begin; i < end; ++i)
        area += cross(segments[i].start, segments[i].end);
    return 0.5 * area;
}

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
