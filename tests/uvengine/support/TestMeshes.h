#pragma once
// Small input objects for engine tests and benchmarks: owned arrays plus the SimpleLibObject view of them.

#include "StrandelLib.h"

#include <array>
#include <cstdint>
#include <vector>

namespace uvtest {

// One object's arrays and result variables. View() points into this object, so keep it in place (hold
// TestObjects in a std::deque or reserve the vector) while a view is in use.
struct TestObject {
    std::vector<double> geoVertices;     // x, y, z
    std::vector<uint32_t> geoIndices;
    std::vector<uint32_t> polygonDegrees;
    std::vector<uint32_t> lockedPolygons;
    std::vector<double> uvVertices;      // u, v, w
    std::vector<uint32_t> uvIndices;

    double* resultVertices = nullptr;
    uint32_t numResultVertices = 0;
    uint32_t* resultIndices = nullptr;

    StrandelLib::SimpleLibObject View();

    // Appends a polygon whose corners each get a new geometry and a new UV vertex.
    void AddPolygon(const std::vector<std::array<double, 3>>& positions, const std::vector<std::array<double, 2>>& uvs);
    // Appends one polygon over existing vertices.
    void AddPolygonIndices(const std::vector<uint32_t>& geo, const std::vector<uint32_t>& uv);
    uint32_t AddGeoVertex(double x, double y, double z);
    uint32_t AddUVVertex(double u, double v);

    uint32_t PolygonCount() const { return static_cast<uint32_t>(polygonDegrees.size()); }
    uint32_t GeoVertexCount() const { return static_cast<uint32_t>(geoVertices.size() / 3); }
    uint32_t UVVertexCount() const { return static_cast<uint32_t>(uvVertices.size() / 3); }
};

// Copies of one 4 x 4 quad grid, each with geometry of its own, all on one shared set of 25 UV vertices (as
// welding leaves instanced parts): every copy is a chart of its own.
TestObject MakeCopiesSharingOneUVLayout(uint32_t copies);

// A flat grid of columns x rows unit quads in z = 0 whose UVs are one chart: the quad corners mapped by
// uv = offset + scale * (x, y). Vertices are shared between quads in both geometry and UV.
TestObject MakeQuadGrid(uint32_t columns, uint32_t rows, double uvScale = 0.1, double uvOffsetU = 0.0,
                        double uvOffsetV = 0.0);

// Appends a grid chart (shared vertices inside the chart) to an object; sizes in model units.
void AddGridChart(TestObject& object, uint32_t columns, uint32_t rows, double quadSize, double uvScale,
                  double uvOffsetU, double uvOffsetV, double zOffset = 0.0);

// A unit cube of six quads with shared corner vertices; each face is its own UV chart laid out in a row.
TestObject MakeCube();

// charts separate square charts of random size and position (deterministic for a seed), each a grid of
// quadsPerSide x quadsPerSide quads.
TestObject MakeRandomCharts(uint32_t seed, uint32_t charts, uint32_t quadsPerSide);

// Default options: 1024 x 1024, padding 2, no density, efficient, 1 x 1 tiles, no callbacks.
StrandelLib::StrandelLibOptions DefaultOptions();

} // namespace uvtest
