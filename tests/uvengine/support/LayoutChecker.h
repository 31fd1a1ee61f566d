#pragma once
// Independent checks of a packed UV layout: finiteness, extent, overlap between charts and the gap between
// them. Charts are recovered from the results alone: polygons that share a packed UV index are one chart.
// Polygons are cut as fans, so the overlap test is exact for convex polygons.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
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

// What a packed layout promises the user: the padding in pixels of a width x height texture between any two
// charts, charts inside the unit square, and charts moved rigidly (one scale for all, turned only by the
// allowed rotation steps). Distances are measured in pixels (u * width, v * height).
struct PackingPromise {
    uint32_t width = 1024;
    uint32_t height = 1024;
    double paddingPixels = 0.0;
    double rotationStep = 0.0;     // radians
    uint32_t rotationSteps = 0;    // allowed turns: k * rotationStep for k = 0 .. rotationSteps
    bool anyRotation = false;      // pre-rotation turns charts by arbitrary angles
    bool insideUnitSquare = true;
    bool rasterCoverage = false;   // also measure the union coverage on a texture-sized raster
    double gapSearchPixels = 1.0;  // how far past the padding the smallest gap is measured
    // Rigid motion is measured in pixels when the layout was fitted to the texture (the fit stretches it by
    // the texture's aspect), in UV units when it was not (a target density keeps the UV scale).
    bool motionInPixels = true;
    // The input UV of every triangle corner (same order as ResultLayout::triangles); empty: no rigidity test.
    std::vector<std::array<LayoutPoint, 3>> referenceCorners;
};

struct PackedLayoutReport {
    std::vector<std::string> problems; // empty when every promise holds
    uint32_t charts = 0;
    size_t triangles = 0;
    double coverage = 0.0;             // summed triangle area in UV
    double rasterCoverage = 0.0;       // covered texels / all texels (when asked for)
    size_t overlapTexels = 0;          // texels whose centre two different charts cover (when asked for)
    double minGapPixels = 0.0;         // smallest distance between two charts (at most padding + search)
    size_t overlappingChartPairs = 0;
    std::array<uint32_t, 2> firstOverlap{0, 0}; // one overlapping pair, for diagnostics
    double commonScale = 0.0;          // pixels per reference UV unit

    bool Ok() const { return problems.empty(); }
    std::string Summary() const;
};

// Checks every promise on a layout. Cost: grids over boundary segments and triangles, near-linear.
PackedLayoutReport CheckPackedLayout(const ResultLayout& layout, const PackingPromise& promise);

// The input UVs of the triangles that LayoutFromResults makes (same fan order), for the rigid-motion test.
std::vector<std::array<LayoutPoint, 3>> ReferenceCorners(const double* uvVertices, const uint32_t* uvIndices,
                                                         const std::vector<uint32_t>& polygonDegrees);

// One layout of several objects packed into one UV space; charts keep apart per object.
ResultLayout MergeLayouts(const std::vector<ResultLayout>& layouts);

} // namespace uvtest
