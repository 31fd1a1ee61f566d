// Flattening of new charts by box projection: the class vote, the cuts between projections, and whole runs
// of the unwrapping mode through the per-object pipeline (the packing interface never selects it).

#include "EngineErrors.h"
#include "TestMeshes.h"
#include "Unwrapper/Adjacency.h"
#include "Unwrapper/Charts.h"
#include "Unwrapper/FlattenUVGenerator.h"
#include "Unwrapper/ObjectAnalysis.h"
#include "Unwrapper/ObjectImport.h"
#include "Unwrapper/Unwrapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <array>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace StrandelUnwrapper;
using uvtest::TestObject;

namespace {

// Expected both from the generator directly and from the whole pipeline. The tests compare the
// complete text, so a change of wording in the engine must be repeated here.
constexpr const char* NothingToUnwrapText =
    "The current projection settings have filtered out all surfaces, there is nothing left to unwrap.";

// Turns a test object into a record with triangles and neighbour links, the state the generator
// and the pipeline runs start from. EXPECT is used because ASSERT cannot leave a function that
// returns a value; after a failed analysis the incomplete record is still returned.
ObjectRecord Analysed(TestObject& object)
{
    ObjectRecord record = ImportObject(object.View(), 0);
    EXPECT_TRUE(AnalyzeObjectData(record)) << record.errorText;
    return record;
}

// Uses x and y and ignores z. The result is positive for counterclockwise corners: (0,0), (1,0),
// (0,1) gives 0.5, and swapping two corners gives -0.5. A mirrored triangle therefore shows up as
// a negative area.
double SignedArea(const Vector3& a, const Vector3& b, const Vector3& c)
{
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

// The generator's input as the pipeline prepares it: one UV vertex per corner holding its position.
struct GeneratorInput {
    std::vector<Vector3> uvs;
    std::vector<uint32_t> indices;
    ChartAdjacency adjacency;
    std::vector<uint32_t> links;
};

// Gives each triangle its own three UV vertices, so that two triangles meeting at an edge can be
// projected in different directions without pulling on a shared vertex. Corner k ends up at
// uvs[k], and the tests below index the UVs by corner because of this.
GeneratorInput CornerInput(const ObjectRecord& record, bool joinCoplanar = false)
{
    GeneratorInput input;
    for (uint32_t g : record.triangleGeoIndices) {
        // The index is the size before the push, so the indices run 0, 1, 2 and so on without
        // repeats.
        input.indices.push_back(static_cast<uint32_t>(input.uvs.size()));
        input.uvs.push_back(record.geoVertices[g]);
    }
    const UnwrapperMesh mesh(record.geoVertices, record.triangleGeoIndices, record.uvVertices,
                             record.triangleUVIndices);
    // The links are copied into the result because the generator needs them again beside the
    // adjacency.
    input.links = record.triangleNeighbours;
    input.adjacency = BuildGeometryAdjacency(mesh, input.links, EdgeCuts{});
    // The flat grid test asks for this step so that its quads are joined before flattening; the
    // cube test goes without it.
    if (joinCoplanar)
        ComputeEdgeAngles(mesh, input.links, input.adjacency, 0.1f);
    return input;
}

TEST(FlattenUVGeneratorTest, ACubeUnfoldsIntoSixFacesWithTheirClasses)
{
    TestObject cube = uvtest::MakeCube();  // faces -z, +z, -y, +y, -x, +x, wound outwards
    GeneratorInput input = CornerInput(Analysed(cube));
    // The generator works on the caller's vectors: after Generate the projected UVs are read from
    // input.uvs and the cuts from input.adjacency.
    FlattenUVGenerator generator(input.uvs, input.indices, input.adjacency, input.links);
    generator.Generate();

    const std::vector<uint32_t> expected = {MinusZ, MinusZ, PlusZ, PlusZ, MinusY, MinusY,
                                            PlusY,  PlusY,  MinusX, MinusX, PlusX, PlusX};
    EXPECT_EQ(generator.Classes(), expected);
    // All twelve cube edges are cut; only the diagonals of the faces remain, on both sides.
    size_t links = 0;
    // A link is stored at both triangles it joins, so the six face diagonals count twice: 6 * 2 =
    // 12.
    for (uint32_t n : input.adjacency)
        links += n != NoIndex;
    EXPECT_EQ(links, 12u);
    // Charts are numbered from 1 in triangle order. With two triangles per face, triangles 0 and 1
    // get chart 1, and triangles 10 and 11 get chart 6.
    const std::vector<uint32_t> charts = ExtractCharts(input.adjacency);
    EXPECT_EQ(ChartCount(charts), 6u);
    for (size_t t = 0; t < charts.size(); ++t)
        EXPECT_EQ(charts[t], t / 2 + 1);
    // Every face keeps its orientation and comes out as a unit square.
    for (size_t t = 0; t < 12; ++t) {
        // Half a unit square is 0.5. The sign matters as much as the size: a projection for one of
        // the minus directions that did not flip an axis would give -0.5.
        const double area = SignedArea(input.uvs[3 * t], input.uvs[3 * t + 1], input.uvs[3 * t + 2]);
        EXPECT_DOUBLE_EQ(area, 0.5) << "triangle " << t;
    }
}

TEST(FlattenUVGeneratorTest, AFlatGridIsOneGroupThatKeepsXAndY)
{
    TestObject grid = uvtest::MakeQuadGrid(3, 2);
    const ObjectRecord record = Analysed(grid);
    GeneratorInput input = CornerInput(record, true);
    FlattenUVGenerator generator(input.uvs, input.indices, input.adjacency, input.links);
    generator.Generate();
    // 3 * 2 quads make 12 triangles, all facing +z.
    EXPECT_EQ(generator.Classes(), std::vector<uint32_t>(12, PlusZ));
    EXPECT_EQ(ChartCount(ExtractCharts(input.adjacency)), 1u);
    for (size_t corner = 0; corner < input.uvs.size(); ++corner) {
        const Vector3& position = record.geoVertices[record.triangleGeoIndices[corner]];
        // This projection keeps x and y unscaled and unmoved, and sets z to 0, so exact comparison
        // is possible.
        EXPECT_EQ(input.uvs[corner], (Vector3{position.x, position.y, 0.0}));
    }
}

TEST(FlattenUVGeneratorTest, AGroupTakesTheClassOfItsLargestArea)
{
    struct Case {
        const char* name;
        std::vector<Vector3> corners;   // three per triangle
        // An entry is the number of the neighbouring triangle, or NoIndex at an open edge.
        std::vector<uint32_t> links;    // polygon links, three per triangle
        std::vector<uint32_t> classes;
        std::vector<Vector3> projected;  // of the first triangle
    };
    // In the second case the cross products are (6, 0, 0) and (0, 0, 4), so the areas are 3 and 2.
    // The two triangles link to each other and vote as one group, and the smaller one is projected
    // along x although it faces +z. In the third case the second triangle has area, which keeps
    // the run from ending with the error for an empty surface.
    const std::vector<Case> cases = {
        {"normal (1, 1, 0): the tie goes to +X",
         {{0, 0, 0}, {-1, 1, 0}, {0, 0, 1}},
         {NoIndex, NoIndex, NoIndex},
         {PlusX},
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
        {"+X of area 3 outvotes +Z of area 2",
         {{0, 0, 0}, {0, 2, 0}, {0, 0, 3}, {0, 0, 0}, {-2, 0, 0}, {0, -2, 0}},
         {NoIndex, NoIndex, 1, NoIndex, NoIndex, 0},
         {PlusX, PlusX},
         {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}}},
        {"a group without area takes +X",
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
         {NoIndex, NoIndex, NoIndex, NoIndex, NoIndex, NoIndex},
         {PlusX, PlusZ},
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"-Z projects to (x, -y)",
         {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
         {NoIndex, NoIndex, NoIndex},
         {MinusZ},
         {{0, 0, 0}, {0, -1, 0}, {1, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vector3> uvs = c.corners;
        std::vector<uint32_t> indices(uvs.size());
        for (size_t k = 0; k < indices.size(); ++k)
            indices[k] = static_cast<uint32_t>(k);
        // Both vectors start from the same links. They are separate copies because the generator
        // changes the adjacency and the table row must stay constant.
        ChartAdjacency adjacency = c.links;
        std::vector<uint32_t> links = c.links;
        FlattenUVGenerator generator(uvs, indices, adjacency, links);
        generator.Generate();
        EXPECT_EQ(generator.Classes(), c.classes);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(uvs[k], c.projected[k]) << "corner " << k;
    }
}

TEST(FlattenUVGeneratorTest, NoSurfaceToUnwrapIsAnEngineError)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // No row offers a usable total area: it is missing, zero, infinite or not a number. In the
    // overflow row the product 1e200 * 1e200 exceeds the range of a double and becomes infinite,
    // although each coordinate is finite.
    const std::vector<std::pair<const char*, std::vector<Vector3>>> cases = {
        {"no triangles", {}},
        {"one point", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}},
        {"a line", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}},
        {"areas beyond the largest double", {{0, 0, 0}, {1e200, 0, 0}, {0, 1e200, 0}}},
        {"a coordinate that is not a number", {{0, 0, 0}, {1, 0, 0}, {0, nan, 0}}},
    };
    for (const auto& [name, corners] : cases) {
        SCOPED_TRACE(name);
        std::vector<Vector3> uvs = corners;
        std::vector<uint32_t> indices(uvs.size());
        for (size_t k = 0; k < indices.size(); ++k)
            indices[k] = static_cast<uint32_t>(k);
        // With no neighbours, each triangle stands alone, so the error cannot come from the
        // linking.
        ChartAdjacency adjacency(indices.size(), NoIndex);
        std::vector<uint32_t> links(indices.size(), NoIndex);
        FlattenUVGenerator generator(uvs, indices, adjacency, links);
        try {
            generator.Generate();
            // Reached when Generate returns normally; without this line a missing error would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.message, NothingToUnwrapText);
        }
    }
}

// The unwrapping mode through the per-object pipeline.

UnwrapperConfig UnwrapConfig()
{
    // The mode is set after the defaults, so that InitUnwrapperConfig cannot overwrite it.
    UnwrapperConfig config;
    InitUnwrapperConfig(config);
    config.mode = FlattenAndPackMode;
    return config;
}

struct FlattenRun {
    std::vector<Vector3> uvs;
    std::vector<uint32_t> indices;
    // Holds one entry per output UV vertex, which the cylinder test checks.
    std::vector<uint32_t> welded;
    uint32_t charts = 0;
};

// Runs the unwrapper without the guard that ProcessObjectGuarded adds, so an engine exception
// would leave this function and fail the calling test.
FlattenRun RunFlatten(const ObjectRecord& record)
{
    Unwrapper unwrapper(UnwrapConfig());
    FlattenRun run;
    ChartAdjacency adjacency;
    EXPECT_TRUE(unwrapper.Run(record.geoVertices, record.triangleGeoIndices, record.uvVertices,
                              record.triangleUVIndices, record.triangleNeighbours, run.uvs, run.indices, run.welded,
                              adjacency, {}));
    // The charts handed to the packer: the geometry adjacency as the flattening cut it.
    run.charts = ChartCount(ExtractCharts(unwrapper.GeometryAdjacency()));
    return run;
}

// An upright cylinder of segments side quads around the z axis with two capping polygons, wound outwards.
TestObject MakeCylinder(uint32_t segments)
{
    TestObject object;
    const double step = 2.0 * std::numbers::pi / segments;
    // The lower ring takes indices 0 to segments - 1 at z = 0, the upper ring the next segments
    // indices at z = 2. A vertex and the one above it therefore differ by segments.
    for (uint32_t level = 0; level < 2; ++level) {
        for (uint32_t k = 0; k < segments; ++k) {
            const double angle = step * k;
            object.AddGeoVertex(std::cos(angle), std::sin(angle), 2.0 * level);
        }
    }
    std::vector<uint32_t> bottom, top;
    for (uint32_t k = 0; k < segments; ++k) {
        // The remainder closes the ring: with 16 segments, vertex 15 is followed by vertex 0.
        const uint32_t next = (k + 1) % segments;
        // Along the ring first, then up: for the quad at angle 0 this is +y followed by +z, whose
        // cross product points along +x, away from the axis.
        const std::vector<uint32_t> quad = {k, next, segments + next, segments + k};
        object.AddPolygonIndices(quad, quad);
        top.push_back(segments + k);
        // The lower ring is listed backwards, 15 down to 0 for 16 segments, so that its normal
        // points to -z. In forward order the bottom cap would face into the cylinder.
        bottom.push_back(segments - 1 - k);
    }
    object.AddPolygonIndices(top, top);
    object.AddPolygonIndices(bottom, bottom);
    // The caller's UVs do not matter to this mode; the positions serve as UVs.
    object.uvVertices = object.geoVertices;
    return object;
}

TEST(FlattenAndPackTest, ACylinderFlattensWithoutFlippedTriangles)
{
    // 16 segments put no side normal on a diagonal: four side charts, one per direction, and the two caps.
    TestObject cylinder = MakeCylinder(16);
    // The side normals lie at 11.25, 33.75, 56.25 degrees and so on, and the class changes at 45
    // degrees. Each of the four directions therefore takes four neighbouring quads.
    const FlattenRun run = RunFlatten(Analysed(cylinder));
    // Without this check the loops below would pass on an empty result.
    ASSERT_FALSE(run.indices.empty());
    for (const Vector3& uv : run.uvs)
        EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y) && std::isfinite(uv.z));
    for (size_t t = 0; t < run.indices.size() / 3; ++t) {
        const double area =
            SignedArea(run.uvs[run.indices[3 * t]], run.uvs[run.indices[3 * t + 1]], run.uvs[run.indices[3 * t + 2]]);
        // The comparison is strict, so a triangle squeezed to a line fails just as a flipped one
        // does.
        EXPECT_GT(area, 0.0) << "triangle " << t;
    }
    EXPECT_EQ(run.charts, 6u);
    // Equal UVs were welded: a side chart shares the vertices along its inner edges.
    EXPECT_LT(run.uvs.size(), run.indices.size());
    ASSERT_EQ(run.welded.size(), run.uvs.size());
    // The set compares exact doubles. Equal sizes mean that no two output vertices hold the same
    // UV, so the welding left no duplicates.
    std::set<std::tuple<double, double, double>> distinct;
    for (const Vector3& uv : run.uvs)
        distinct.insert({uv.x, uv.y, uv.z});
    EXPECT_EQ(distinct.size(), run.uvs.size());
}

TEST(FlattenAndPackTest, CubeAndFlatGridGiveTheirCharts)
{
    TestObject cube = uvtest::MakeCube();
    EXPECT_EQ(RunFlatten(Analysed(cube)).charts, 6u);

    // A flat grid facing +z, joined across its quads as nearly coplanar, is one chart.
    TestObject grid = uvtest::MakeQuadGrid(3, 2);
    const FlattenRun run = RunFlatten(Analysed(grid));
    EXPECT_EQ(run.charts, 1u);
    // The grid has 4 * 3 = 12 points, so the 36 triangle corners were welded down to one vertex
    // per point.
    EXPECT_EQ(run.uvs.size(), 12u);
}

TEST(FlattenAndPackTest, DegenerateObjectsFailWithAClearText)
{
    struct Case {
        const char* name;
        std::vector<std::array<double, 3>> corners;  // one polygon; empty: no polygon at all
        const char* error;
    };
    // An object without polygons already fails while the adjacency is resolved, before any
    // flattening, and so has a different text. The large square has finite corners, but its area
    // of 1e600 does not fit in a double.
    const std::vector<Case> cases = {
        {"no polygons", {}, "Could not resolve geometry adjacency for mesh"},
        {"all corners on one point", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, NothingToUnwrapText},
        {"corners on a line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, NothingToUnwrapText},
        {"too large for a finite area", {{0, 0, 0}, {1e300, 0, 0}, {1e300, 1e300, 0}, {0, 1e300, 0}},
         NothingToUnwrapText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestObject object;
        if (!c.corners.empty())
            object.AddPolygon(c.corners, std::vector<std::array<double, 2>>(c.corners.size(), {0.0, 0.0}));
        ObjectRecord record = Analysed(object);
        ChartAdjacency adjacency;
        // The guarded call turns the engine's exception into a false result and leaves the text in
        // the record.
        EXPECT_FALSE(ProcessObjectGuarded(UnwrapConfig(), record, adjacency));
        EXPECT_EQ(record.errorText, c.error);
        EXPECT_TRUE(record.resultUVVertices.empty());
    }

    // A collapsed polygon beside a real one is no error and stays finite.
    TestObject mixed = uvtest::MakeQuadGrid(1, 1);
    // The triangle has no area and no neighbour, so it forms a group without a vote. The quad
    // beside it supplies the area that keeps the run valid.
    mixed.AddPolygon({{5, 5, 5}, {5, 5, 5}, {5, 5, 5}}, {{0, 0}, {0, 0}, {0, 0}});
    ObjectRecord record = Analysed(mixed);
    ChartAdjacency adjacency;
    ASSERT_TRUE(ProcessObjectGuarded(UnwrapConfig(), record, adjacency)) << record.errorText;
    for (const Vector3& uv : record.resultUVVertices)
        EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
}

} // namespace
