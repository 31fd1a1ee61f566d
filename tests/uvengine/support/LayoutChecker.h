#pragma once
// Independent checks of a packed UV layout: finiteness, extent, overlap between charts and the gap between
// them. Charts are recovered from the results alone: polygons that share a packed UV index are one chart.
// Polygons are cut as fans, so the overlap test is exact for convex polygons.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace uvtest {

struct LayoutPoint {
    double u = 0.0;
    double v = 0.0;
};

struct ResultLayout {
    std::vector<LayoutPoint> uvs;
    std::vector<std::array<uint32_t, 3>> triangles;  // indices into uvs
    std::vector<uint32_t> triangleChart;             // chart of each triangle, from 0
    uint32_t chartCount = 0;
};

// Builds the layout from one object's result arrays and its polygon degrees.
ResultLayout LayoutFromResults(const double* resultVertices, uint32_t numResultVertices,
                               const uint32_t* resultIndices, const std::vector<uint32_t>& polygonDegrees);

struct LayoutCheck {
    bool allFinite = true;
    bool indicesInRange = true;
    double minU = 0.0;
    double minV = 0.0;
    double maxU = 0.0;
    double maxV = 0.0;
    size_t overlappingTrianglePairs = 0;  // pairs from different charts whose interiors overlap
    uint32_t chartCount = 0;
};

// overlapTolerance: how deep two triangles must interpenetrate to count (touching edges do not).
LayoutCheck CheckLayout(const ResultLayout& layout, double overlapTolerance = 1e-9);

// Smallest distance between triangles of different charts, looking no further than searchRadius (returned
// when no pair is closer). Overlapping charts give 0.
double MinimumChartGap(const ResultLayout& layout, double searchRadius);

// Area of the layout's triangles in UV.
double LayoutArea(const ResultLayout& layout);

} // namespace uvtest
