#pragma once
// Generated packing inputs for tests and benchmarks: objects of many charts of known shapes (squares, huge
// grids, slivers, rings with holes, L and U shapes, fans, points, lines and single triangles), each chart with its own UV
// vertices shared inside the chart, placed and turned at random (deterministic for a seed).

#include "TestMeshes.h"

#include <cstdint>
#include <vector>

namespace uvtest {

enum class ChartKind { Square, Huge, Sliver, Ring, LShape, UShape, Fan, Point, Line, Triangle };

struct ChartRecipe {
    std::vector<ChartKind> kinds;   // cycled through, one per chart
    uint32_t charts = 1;
    uint32_t cellsPerSide = 1;      // grid resolution of grid-based shapes (Huge uses hugeCellsPerSide)
    uint32_t hugeCellsPerSide = 40;
    double sizeSpread = 4.0;        // largest over smallest chart size
    bool turn = true;               // charts lie at random angles in the input
    bool varyDensity = true;        // charts get different 3D scales, so rescaling has work to do
};

// Appends the charts of the recipe to a new object (triangles only: geoIndices and uvIndices hold three
// corners per polygon).
TestObject GenerateCharts(const ChartRecipe& recipe, uint32_t seed);

// Named recipes of the randomized tables.
ChartRecipe ManySmallCharts(uint32_t charts);
ChartRecipe FewHugeCharts(uint32_t charts, uint32_t cellsPerSide);
ChartRecipe SliverCharts(uint32_t charts);
ChartRecipe ChartsWithHoles(uint32_t charts);
ChartRecipe LAndUShapes(uint32_t charts);
ChartRecipe MixedCharts(uint32_t charts);
// One triangle per chart, of random shape and similar size, as scanned meshes come with a chart per triangle.
ChartRecipe SeparateTriangles(uint32_t charts);

// Rectangles of mixed sizes and proportions (1:1 to 4:1), one quad chart each, each with its own UV scale.
TestObject MixedRectangles(uint32_t charts, uint32_t seed);

// ordinary quad charts of mixed sizes and UV scales, followed by squashed quads: unit squares in 3D whose UVs
// are a strip with its corners nearly on one line (thickness / length = thinness), as game assets map a strip
// of texture onto a quad. The ordinary charts are the same for one seed whatever the squashed count.
TestObject QuadsWithSquashedUVs(uint32_t ordinary, uint32_t squashed, uint32_t seed, double thinness = 1e-4);

// The packer's view of an object made only of triangles: UV points, three UV indices per triangle and the
// chart adjacency (the triangle across each edge that shares both UV vertices, or 0xFFFFFFFF).
struct TriangleCharts {
    std::vector<double> u;
    std::vector<double> v;
    std::vector<uint32_t> triangles;
    std::vector<uint32_t> adjacency;
};
TriangleCharts ToTriangleCharts(const TestObject& object);
std::vector<uint32_t> AdjacencyFromSharedEdges(const std::vector<uint32_t>& triangles);

} // namespace uvtest
