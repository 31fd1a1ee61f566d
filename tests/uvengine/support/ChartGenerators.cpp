/*
 * Builds synthetic charts for tests in two stages: a recipe sets kinds, count and spreads, and a
 * seeded generator turns it into a TestObject. GenerateCharts takes a small triangle list near the
 * unit square from MakeShape, then scales, turns and moves it, writing UVs and geometry from the
 * same points. The rectangle generators need no recipe and add whole quads. Each generator owns
 * its random engine, so within one build a seed repeats the same object, and an added or removed
 * draw changes what follows it. ToTriangleCharts reduces an object to its UV triangles and their
 * neighbours.
 */
#include "ChartGenerators.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <unordered_map>

namespace uvtest {

namespace {

// Every three entries of triangles index into points. A Triangle chart may leave the unit box,
// since its apex lies anywhere from x = -0.3 to 1.3.
struct LocalShape {
    std::vector<std::array<double, 2>> points; // in [0, 1] x [0, 1] (roughly)
    std::vector<uint32_t> triangles;
};

// A grid of columns x rows cells over width x height, keeping the cells that keep() accepts; nodes are
// shared between kept cells.
template <typename Keep>
LocalShape MaskedGrid(uint32_t columns, uint32_t rows, double width, double height, Keep keep)
{
    LocalShape shape;
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> node;
    auto at = [&](uint32_t i, uint32_t j) {
        // A node is numbered on first use, so masked-out cells leave no unused points. On a 2 x 1
        // grid the first cell makes nodes 0 to 3 and the second reuses 1 and 2, giving triangles
        // 1, 4, 5 and 1, 5, 2.
        auto [it, added] = node.emplace(std::pair{i, j}, static_cast<uint32_t>(shape.points.size()));
        if (added)
            shape.points.push_back({width * i / columns, height * j / rows});
        return it->second;
    };
    for (uint32_t j = 0; j < rows; ++j) {
        for (uint32_t i = 0; i < columns; ++i) {
            if (!keep(i, j))
                continue;
            const uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            shape.triangles.insert(shape.triangles.end(), {a, b, c, a, c, d});
        }
    }
    return shape;
}

LocalShape MakeShape(ChartKind kind, const ChartRecipe& recipe, std::mt19937& random)
{
    // With zero cells the grids sized by n would have no triangles at all.
    const uint32_t n = std::max<uint32_t>(recipe.cellsPerSide, 1);
    auto all = [](uint32_t, uint32_t) { return true; };
    switch (kind) {
    case ChartKind::Square: {
        std::uniform_real_distribution<double> ratio(0.5, 1.0);
        return MaskedGrid(n, n, 1.0, ratio(random), all);
    }
    case ChartKind::Huge:
        return MaskedGrid(recipe.hugeCellsPerSide, recipe.hugeCellsPerSide, 1.0, 1.0, all);
    case ChartKind::Sliver:
        return MaskedGrid(8 * n, 1, 1.0, 0.02, all);
    case ChartKind::Ring: {
        const uint32_t k = 5 * n;
        // The frame is n cells thick around a hole of 3n x 3n cells: for n = 1, 16 of the 25 cells
        // stay.
        return MaskedGrid(k, k, 1.0, 1.0, [k, n](uint32_t i, uint32_t j) {
            return i < n || j < n || i >= k - n || j >= k - n;
        });
    }
    case ChartKind::LShape: {
        const uint32_t k = 3 * n;
        return MaskedGrid(k, k, 1.0, 1.0, [n](uint32_t i, uint32_t j) { return i < n || j < n; });
    }
    case ChartKind::UShape: {
        const uint32_t k = 3 * n;
        // The notch is n cells wide, 2n deep and open at the top: for n = 1, 7 of 9 cells stay,
        // against 5 for the L.
        return MaskedGrid(k, k, 1.0, 1.0, [k, n](uint32_t i, uint32_t j) { return i < n || i >= k - n || j < n; });
    }
    case ChartKind::Fan: {
        LocalShape shape;
        std::uniform_int_distribution<int> corners(5, 12);
        const int m = corners(random);
        shape.points.push_back({0.5, 0.5});
        for (int i = 0; i < m; ++i) {
            const double angle = 2.0 * std::numbers::pi * i / m;
            shape.points.push_back({0.5 + 0.5 * std::cos(angle), 0.5 + 0.5 * std::sin(angle)});
        }
        for (int i = 0; i < m; ++i)
            shape.triangles.insert(shape.triangles.end(),
                                   {0u, static_cast<uint32_t>(1 + i), static_cast<uint32_t>(1 + (i + 1) % m)});
        return shape;
    }
    case ChartKind::Point:
        // Three separate vertices in one place: the area is zero, yet the indices differ, so it
        // still counts as a triangle with three edges.
        return {{{0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}}, {0, 1, 2}};
    case ChartKind::Line:
        return {{{0.0, 0.0}, {1.0, 0.0}, {0.5, 0.0}}, {0, 1, 2}};
    case ChartKind::Triangle: {
        // The apex anywhere from a little behind the base's start to a little past its end: right,
        // sharp and blunt triangles.
        std::uniform_real_distribution<double> apexX(-0.3, 1.3);
        std::uniform_real_distribution<double> apexY(0.2, 1.0);
        const double x = apexX(random);
        return {{{0.0, 0.0}, {1.0, 0.0}, {x, apexY(random)}}, {0, 1, 2}};
    }
    }
    // A kind without a case yields an empty shape, for which GenerateCharts adds no polygons.
    return {};
}

double BaseSize(ChartKind kind)
{
    switch (kind) {
    case ChartKind::Huge: return 6.0;
    case ChartKind::Sliver: return 3.0;
    default: return 1.0;
    }
}

} // namespace

TestObject GenerateCharts(const ChartRecipe& recipe, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    TestObject object;
    for (uint32_t c = 0; c < recipe.charts; ++c) {
        // Kinds are dealt out in turn, so repeating one in the list raises its share. The list
        // must not be empty when charts is above zero.
        const ChartKind kind = recipe.kinds[c % recipe.kinds.size()];
        const LocalShape shape = MakeShape(kind, recipe, random);
        // The random exponent spreads sizes evenly by ratio rather than by length: a Square with a
        // spread of 6 gets a side between 0.05 and 0.3, with half of them below about 0.12.
        const double size = 0.05 * BaseSize(kind) * std::pow(recipe.sizeSpread, unit(random));
        const double angle = recipe.turn ? 2.0 * std::numbers::pi * unit(random) : 0.0;
        // Only the geometry is multiplied by this, so charts differ in surface size per UV unit by
        // up to a factor of four. Switching it off also skips a draw and shifts the later random
        // values.
        const double density = recipe.varyDensity ? 0.5 + 1.5 * unit(random) : 1.0;
        // Offsets ignore the other charts, so UVs may overlap; the result is an unpacked layout.
        const double offsetU = unit(random);
        const double offsetV = unit(random);
        const double cs = std::cos(angle);
        const double sn = std::sin(angle);
        std::vector<uint32_t> uvIndex;
        std::vector<uint32_t> geoIndex;
        for (const auto& p : shape.points) {
            const double x = p[0] * size;
            const double y = p[1] * size;
            uvIndex.push_back(object.AddUVVertex(offsetU + cs * x - sn * y, offsetV + sn * x + cs * y));
            // Each chart gets its own z plane, so no two charts share a position in space.
            geoIndex.push_back(object.AddGeoVertex(x * density, y * density, 0.25 * c));
        }
        for (size_t t = 0; t < shape.triangles.size(); t += 3) {
            object.AddPolygonIndices({geoIndex[shape.triangles[t]], geoIndex[shape.triangles[t + 1]],
                                      geoIndex[shape.triangles[t + 2]]},
                                     {uvIndex[shape.triangles[t]], uvIndex[shape.triangles[t + 1]],
                                      uvIndex[shape.triangles[t + 2]]});
        }
    }
    return object;
}

namespace {

// A w x h rectangle in the plane z, its UVs the same rectangle scaled by uvScale, turned by uvAngle and moved.
void AddRectangleQuad(TestObject& object, double w, double h, double z, double uvScale, double uvAngle, double u0,
                      double v0)
{
    const double cs = std::cos(uvAngle), sn = std::sin(uvAngle);
    std::vector<std::array<double, 3>> positions;
    std::vector<std::array<double, 2>> uvs;
    // Corners run counter-clockwise from the origin, which the turn leaves fixed, so (u0, v0) is
    // the UV of the first corner.
    for (const auto& [x, y] : std::vector<std::array<double, 2>>{{0, 0}, {w, 0}, {w, h}, {0, h}}) {
        positions.push_back({x, y, z});
        uvs.push_back({u0 + uvScale * (cs * x - sn * y), v0 + uvScale * (sn * x + cs * y)});
    }
    object.AddPolygon(positions, uvs);
}

} // namespace

TestObject MixedRectangles(uint32_t charts, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    TestObject object;
    for (uint32_t c = 0; c < charts; ++c) {
        // Short sides run from 0.2 to 2 and long sides up to four times that. The UV scale is
        // drawn separately, so a large UV rectangle need not be a large surface.
        const double side = 0.2 * std::pow(10.0, unit(random));
        const double aspect = 1.0 + 3.0 * unit(random);
        AddRectangleQuad(object, side * aspect, side, 0.5 * c, 0.02 + 0.1 * unit(random), 0.0, unit(random),
                         unit(random));
    }
    return object;
}

TestObject QuadsWithSquashedUVs(uint32_t ordinary, uint32_t squashed, uint32_t seed, double thinness)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    TestObject object;
    for (uint32_t c = 0; c < ordinary; ++c) {
        const double side = 0.5 + 1.5 * unit(random);
        const double aspect = 1.0 + unit(random);
        AddRectangleQuad(object, side * aspect, side, 0.5 * c, 0.05 + 0.15 * unit(random),
                         2.0 * std::numbers::pi * unit(random), unit(random), unit(random));
    }
    for (uint32_t c = 0; c < squashed; ++c) {
        // A 1 x 1 quad whose UV strip runs along its x side: 0.5 long, thinness * 0.5 thick.
        const double length = 0.5;
        // The squashed quads use no random draws, so their number leaves the ordinary ones
        // unchanged. Their planes start at z = -1 and go down, while the ordinary ones start at 0
        // and go up.
        const double angle = 0.3 + 0.7 * c;
        const double cs = std::cos(angle), sn = std::sin(angle);
        const double thick = length * thinness;
        const double u0 = 0.2 + 0.1 * c, v0 = 0.3;
        object.AddPolygon({{0, 0, -1.0 - c}, {1, 0, -1.0 - c}, {1, 1, -1.0 - c}, {0, 1, -1.0 - c}},
                          {{u0, v0},
                           {u0 + length * cs, v0 + length * sn},
                           {u0 + length * cs - thick * sn, v0 + length * sn + thick * cs},
                           {u0 - thick * sn, v0 + thick * cs}});
    }
    return object;
}

ChartRecipe ManySmallCharts(uint32_t charts)
{
    ChartRecipe recipe;
    recipe.kinds = {ChartKind::Square, ChartKind::Fan, ChartKind::Square, ChartKind::LShape};
    recipe.charts = charts;
    recipe.cellsPerSide = 1;
    return recipe;
}

ChartRecipe SeparateTriangles(uint32_t charts)
{
    ChartRecipe recipe;
    recipe.kinds = {ChartKind::Triangle};
    recipe.charts = charts;
    recipe.sizeSpread = 2.0;
    return recipe;
}

ChartRecipe FewHugeCharts(uint32_t charts, uint32_t cellsPerSide)
{
    ChartRecipe recipe;
    recipe.kinds = {ChartKind::Huge, ChartKind::Square, ChartKind::Fan};
    recipe.charts = charts;
    // Every third chart, starting with the first, is Huge and holds 2 * cellsPerSide *
    // cellsPerSide triangles: 20,000 for 100 cells.
    recipe.hugeCellsPerSide = cellsPerSide;
    recipe.sizeSpread = 2.0;
    return recipe;
}

ChartRecipe SliverCharts(uint32_t charts)
{
    ChartRecipe recipe;
    recipe.kinds = {ChartKind::Sliver, ChartKind::Sliver, ChartKind::Square};
    recipe.charts = charts;
    return recipe;
}

ChartRecipe ChartsWithHoles(uint32_t charts)
{
    ChartRecipe recipe;
    recipe.kinds = {ChartKind::Ring, ChartKind::Square, ChartKind::Ring, ChartKind::Fan};
    recipe.charts = charts;
    // A wide spread leaves room inside the holes: a ring of side 0.4 has a hole 0.24 wide, while
    // the smallest squares are 0.05 wide.
    recipe.sizeSpread = 8.0;
    return recipe;
}

ChartRecipe LAndUShapes(uint32_t charts)
{
    ChartRecipe recipe;
    recipe.kinds = {ChartKind::LShape, ChartKind::UShape};
    recipe.charts = charts;
    return recipe;
}

ChartRecipe MixedCharts(uint32_t charts)
{
    ChartRecipe recipe;
    // Ten entries, so 60 charts give six of each and twelve Squares. Point and Line bring in
    // charts without area.
    recipe.kinds = {ChartKind::Square, ChartKind::Ring,  ChartKind::Sliver, ChartKind::LShape, ChartKind::UShape,
                    ChartKind::Fan,    ChartKind::Point, ChartKind::Square, ChartKind::Line,   ChartKind::Huge};
    recipe.charts = charts;
    recipe.hugeCellsPerSide = 12;
    recipe.sizeSpread = 6.0;
    return recipe;
}

std::vector<uint32_t> AdjacencyFromSharedEdges(const std::vector<uint32_t>& triangles)
{
    // One slot per triangle edge, from that corner to the next, holding the neighbouring triangle
    // or 0xFFFFFFFF for none.
    std::vector<uint32_t> adjacency(triangles.size(), 0xFFFFFFFFu);
    std::unordered_map<uint64_t, uint32_t> firstSlot;
    firstSlot.reserve(triangles.size());
    for (size_t slot = 0; slot < triangles.size(); ++slot) {
        const size_t t = slot / 3;
        const uint32_t a = triangles[slot];
        const uint32_t b = triangles[3 * t + (slot % 3 + 1) % 3];
        if (a == b)
            continue;
        // The smaller index goes in the high half, so both directions of an edge give the same
        // key. For triangles 0, 1, 2 and 0, 2, 3, slots 2 and 3 meet: slot 2 gets triangle 1 and
        // slot 3 gets triangle 0.
        const uint64_t key = (uint64_t(std::min(a, b)) << 32) | std::max(a, b);
        auto [it, added] = firstSlot.emplace(key, static_cast<uint32_t>(slot));
        // Only the first two triangles on an edge are paired; a third finds the first slot taken
        // and stays without a neighbour there. A triangle is never its own neighbour.
        if (!added && adjacency[it->second] == 0xFFFFFFFFu && it->second / 3 != t) {
            adjacency[it->second] = static_cast<uint32_t>(t);
            adjacency[slot] = it->second / 3;
        }
    }
    return adjacency;
}

TriangleCharts ToTriangleCharts(const TestObject& object)
{
    TriangleCharts charts;
    const uint32_t n = object.UVVertexCount();
    charts.u.resize(n);
    charts.v.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        // UVs are stored with a stride of three, and the third value is dropped.
        charts.u[i] = object.uvVertices[3 * i];
        charts.v[i] = object.uvVertices[3 * i + 1];
    }
    // The indices are read as three per triangle, which fits the triangles GenerateCharts adds.
    // Neighbours are found by index, so corners that merely coincide do not join charts.
    charts.triangles = object.uvIndices;
    charts.adjacency = AdjacencyFromSharedEdges(charts.triangles);
    return charts;
}

} // namespace uvtest
