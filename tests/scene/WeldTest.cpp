/*
 * Exercises the welding of equal vertices in indexed geometry and UV arrays. WorkingObject owns
 * the arrays and hands raw pointers to DataPreProcessing, which rewrites indices and shrinks
 * vertex counts through them; the tests then read the results from the same vectors. Welded
 * vertices are numbered in the order in which corners first use them. For UVs a flag adds a rule
 * that keeps equal values apart unless the corners share a geometry vertex or an input index.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include <DataPreProcessing.h>
#include <SimpleLibVertex.h>

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// A working object over arrays of exactly the given sizes (so a read past them shows under ASan).
struct WorkingObject {
    // These vectors own the memory that object points into, so resizing one later can leave its
    // pointer dangling, and a copy of the struct would still point at the source's buffers.
    std::vector<double> geo;
    std::vector<std::uint32_t> geoIndices;
    std::vector<double> uvs;
    std::vector<std::uint32_t> uvIndices;
    StrandelLib::SimpleLibObject object{};

    WorkingObject(std::vector<double> g, std::vector<std::uint32_t> gi, std::vector<double> u,
                  std::vector<std::uint32_t> ui)
        : geo(std::move(g)), geoIndices(std::move(gi)), uvs(std::move(u)), uvIndices(std::move(ui))
    {
        // Sizes and pointers are taken from the members, since the parameters have already been
        // moved from. An empty vector becomes a null pointer, which stands for an absent array.
        object.geoVertices = geo.empty() ? nullptr : geo.data();
        object.numGeoVertices = static_cast<std::uint32_t>(geo.size() / 3);
        object.geoIndices = geoIndices.empty() ? nullptr : geoIndices.data();
        // This is the one corner count set here, and the UV indices get none of their own, so a
        // test that passes both index lists gives them equal length.
        object.numGeoIndices = static_cast<std::uint32_t>(geoIndices.size());
        object.uvVertices = uvs.empty() ? nullptr : uvs.data();
        object.numUVVertices = static_cast<std::uint32_t>(uvs.size() / 3);
        object.uvIndices = uvIndices.empty() ? nullptr : uvIndices.data();
    }

    // The vector keeps its original size after a weld; the welded vertices are its first
    // numGeoVertices triples.
    std::vector<double> weldedGeo() const { return {geo.begin(), geo.begin() + 3 * object.numGeoVertices}; }
    std::vector<double> weldedUVs() const { return {uvs.begin(), uvs.begin() + 3 * object.numUVVertices}; }
};

// A cube stored with 4 positions per face (24) and 6 quads.
std::vector<double> cubeFacePositions()
{
    // Each of the cube's 8 corners appears in three faces, so 24 stored positions hold just 8
    // distinct values.
    const int faces[6][4][3] = {
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}},
    };
    std::vector<double> positions;
    for (const auto& face : faces)
        for (const auto& corner : face)
            for (int c : corner)
                positions.push_back(c);
    return positions;
}

// Gives each corner its own vertex, so that any sharing after a weld comes from equal values and
// not from the input indices.
std::vector<std::uint32_t> iota(std::uint32_t n)
{
    std::vector<std::uint32_t> v(n);
    for (std::uint32_t i = 0; i < n; ++i)
        v[i] = i;
    return v;
}

} // namespace

TEST(Weld, VertexEqualityAndHash)
{
    const SimpleLibVertex zero{0.0, 0.0, 0.0};
    const SimpleLibVertex negativeZero{-0.0, 0.0, -0.0};
    EXPECT_EQ(zero, negativeZero);
    // The two zeros compare equal but differ in their bits, and a hash container finds equal keys
    // only if their hashes are equal too.
    EXPECT_EQ(SimpleLibVertexHash{}(zero), SimpleLibVertexHash{}(negativeZero));
    const SimpleLibVertex withNaN{notANumber, 0.0, 0.0};
    EXPECT_FALSE(withNaN == withNaN);
    // nextafter gives the closest double above 3.0, so equality has to be exact, without a
    // tolerance.
    EXPECT_FALSE((SimpleLibVertex{1.0, 2.0, 3.0} == SimpleLibVertex{1.0, 2.0, std::nextafter(3.0, 4.0)}));
}

TEST(Weld, CubeWeldsToEightPositionsInOrderOfFirstUse)
{
    WorkingObject cube(cubeFacePositions(), iota(24), {}, {});
    DataPreProcessing::preprocessInputData(cube.object, true);
    EXPECT_EQ(cube.object.numGeoVertices, 8u);
    // The third face, for example, uses (0,0,0), (0,1,0), (0,1,1) and (0,0,1), first seen as
    // vertices 0, 3, 7 and 4.
    EXPECT_EQ(cube.geoIndices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 0, 3, 7, 4,
                                                           1, 2, 6, 5, 0, 1, 5, 4, 3, 2, 6, 7}));
    EXPECT_EQ(cube.weldedGeo(), (std::vector<double>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0,
                                                     0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1}));

    // Welding again changes nothing.
    const std::vector<std::uint32_t> indices = cube.geoIndices;
    DataPreProcessing::weldGeoVertices(cube.object);
    EXPECT_EQ(cube.object.numGeoVertices, 8u);
    EXPECT_EQ(cube.geoIndices, indices);
}

TEST(Weld, GeometryTable)
{
    struct Case {
        const char* what;
        std::vector<double> positions;
        std::vector<std::uint32_t> indices;
        std::uint32_t expectedCount;
        std::vector<std::uint32_t> expectedIndices;
    };
    // In the NaN row, corners 0 and 2 both name input 0 and so keep sharing vertex 0, while input
    // 1 holds the same numbers and still becomes vertex 1. In the last row two positions exist, so
    // indices 7 and 2 are out of range and stay as they are, while 1 and 0 both become 0.
    const Case cases[] = {
        {"signed zeros weld", {0, 0, 0, -0.0, 0, -0.0, 1, 0, 0}, {0, 1, 2}, 2, {0, 0, 1}},
        {"unused positions are dropped", {5, 5, 5, 0, 0, 0, 1, 0, 0, 9, 9, 9}, {1, 2, 1}, 2, {0, 1, 0}},
        {"no corners", {0, 0, 0, 1, 1, 1}, {}, 0, {}},
        {"NaN merges with nothing, shared NaN stays shared", {notANumber, 0, 0, notANumber, 0, 0, 1, 0, 0}, {0, 1, 0, 2, 1}, 3,
         {0, 1, 0, 2, 1}},
        {"index past the positions is left alone", {0, 0, 0, 0, 0, 0}, {1, 7, 0, 2}, 1, {0, 7, 0, 2}},
    };
    for (const Case& c : cases) {
        WorkingObject object(c.positions, c.indices, {}, {});
        DataPreProcessing::weldGeoVertices(object.object);
        EXPECT_EQ(object.object.numGeoVertices, c.expectedCount) << c.what;
        EXPECT_EQ(object.geoIndices, c.expectedIndices) << c.what;
        // The result is written back into the input array, so it must never hold more vertices
        // than came in.
        EXPECT_LE(object.object.numGeoVertices, c.positions.size() / 3) << c.what;
    }
}

TEST(Weld, UVTable)
{
    struct Case {
        const char* what;
        bool splitByGeometry;
        bool withGeometry;
        std::vector<std::uint32_t> geoIndices;
        std::vector<double> uvs;
        std::vector<std::uint32_t> uvIndices;
        std::uint32_t expectedCount;
        std::vector<std::uint32_t> expectedIndices;
    };
    // UVs 0 and 1 are equal and UV 2 differs. With indices {0, 2, 1, 2}, the third corner is the
    // one whose result depends on the rule.
    const std::vector<double> origins = {0, 0, 0, 0, 0, 0, 0.5, 0.5, 0};
    // Take the second row: corner 2 has the UV of corner 0 but geometry vertex 2 and input 1
    // instead of 0 and 0, so it becomes a new vertex 2. Corner 3 also has its own geometry vertex,
    // yet it reuses input 2 and joins corner 1. In the A, B, C row, B joins A through g1 without
    // recording input 7, so C finds neither g2 nor input 7 and starts vertex 1.
    const Case cases[] = {
        {"without the rule equal UVs always merge", false, true, {0, 1, 2, 3}, origins, {0, 2, 1, 2}, 2,
         {0, 1, 0, 1}},
        {"with the rule, other geometry vertex and input index stay apart", true, true, {0, 1, 2, 3}, origins,
         {0, 2, 1, 2}, 3, {0, 1, 2, 1}},
        {"with the rule, the same geometry vertex joins", true, true, {0, 1, 0, 3}, origins, {0, 2, 1, 2}, 2,
         {0, 1, 0, 1}},
        {"rule requested without geometry indices behaves as without", true, false, {0, 1, 2, 3}, origins,
         {0, 2, 1, 2}, 2, {0, 1, 0, 1}},
        // A (input 5, g1), B (input 7, g1), C (input 7, g2), all equal UVs.
        {"a corner matched by geometry records no use", true, true, {1, 1, 2},
         {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0.25, 0.75, 0, 9, 9, 9, 0.25, 0.75, 0},
         {5, 7, 7}, 2, {0, 0, 1}},
        {"distinct UVs at one position are kept apart", true, true, {0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 1, 0},
         {0, 1, 2}, 3, {0, 1, 2}},
        {"NaN UVs merge with nothing", true, true, {0, 0, 0, 0}, {notANumber, 0, 0, notANumber, 0, 0}, {0, 1, 0, 1}, 2,
         {0, 1, 0, 1}},
        {"NaN UVs without the rule", false, true, {0, 1, 2, 3}, {notANumber, notANumber, 0, notANumber, notANumber, 0}, {0, 1, 1, 0}, 2,
         {0, 1, 1, 0}},
        {"index past the UVs is left alone", true, true, {0, 1, 0}, {0, 0, 0, 0, 0, 0}, {1, 9, 0}, 1, {0, 9, 0}},
    };
    for (const Case& c : cases) {
        // Four positions with x of 0, 3, 6 and 9 cover the geometry indices 0 to 3 that the cases
        // use.
        std::vector<double> geometry(3 * 4, 0.0);
        for (std::size_t i = 0; i < geometry.size(); i += 3)
            geometry[i] = static_cast<double>(i);
        WorkingObject object(geometry, c.geoIndices, c.uvs, c.uvIndices);
        // Only the pointer is cleared; numGeoIndices keeps its value, so the UV corners are still
        // counted.
        if (!c.withGeometry)
            object.object.geoIndices = nullptr;
        DataPreProcessing::weldUVVertices(object.object, c.splitByGeometry);
        EXPECT_EQ(object.object.numUVVertices, c.expectedCount) << c.what;
        EXPECT_EQ(object.uvIndices, c.expectedIndices) << c.what;
        EXPECT_LE(object.object.numUVVertices, c.uvs.size() / 3) << c.what;
    }
}

TEST(Weld, MissingUVsLeaveThemAloneAndTheGeometryIsStillWelded)
{
    WorkingObject object({0, 0, 0, 0, 0, 0, 1, 0, 0}, {0, 1, 2}, {0.5, 0.5, 0, 0.5, 0.5, 0}, {0, 1, 0});
    // The UV count and indices stay set, so the checks below can show that neither changes when
    // the vertex array is absent.
    object.object.uvVertices = nullptr;
    DataPreProcessing::preprocessInputData(object.object, true);
    EXPECT_EQ(object.object.numGeoVertices, 2u);
    EXPECT_EQ(object.uvIndices, (std::vector<std::uint32_t>{0, 1, 0}));
    EXPECT_EQ(object.object.numUVVertices, 2u);

    WorkingObject empty({0, 0, 0}, {}, {0, 0, 0}, {});
    // Without indices nothing says which vertices are in use, so the single position must survive
    // instead of being dropped as unused.
    empty.object.geoIndices = empty.object.uvIndices = nullptr;
    DataPreProcessing::preprocessInputData(empty.object, true);
    EXPECT_EQ(empty.object.numGeoVertices, 1u);
    // With indices present but no corners, every present array welds to nothing.
    const std::uint32_t none = 0;
    // numGeoIndices is 0 here, so the pointers merely have to be non-null to mark the index arrays
    // as present.
    empty.object.geoIndices = &none;
    empty.object.uvIndices = &none;
    DataPreProcessing::preprocessInputData(empty.object, false);
    EXPECT_EQ(empty.object.numGeoVertices, 0u);
    EXPECT_EQ(empty.object.numUVVertices, 0u);
}

TEST(Weld, WeldedUVsAreIdempotentWithoutTheRule)
{
    WorkingObject object(cubeFacePositions(), iota(24), {}, iota(24));
    object.uvs.resize(24 * 3);
    for (std::size_t i = 0; i < 24; ++i) {
        // The four corners of each face get (0,0), (1,0), (1,1) and (0,1), so the 24 entries hold
        // four distinct UVs.
        object.uvs[3 * i] = (i % 4 == 1 || i % 4 == 2) ? 1.0 : 0.0;
        object.uvs[3 * i + 1] = (i % 4 >= 2) ? 1.0 : 0.0;
    }
    // The constructor saw an empty vector and stored null and 0, so pointer and count are set
    // again once resize has fixed the buffer.
    object.object.uvVertices = object.uvs.data();
    object.object.numUVVertices = 24;
    DataPreProcessing::preprocessInputData(object.object, false);
    EXPECT_EQ(object.object.numUVVertices, 4u);
    const std::vector<std::uint32_t> once = object.uvIndices;
    // The second pass starts from the welded indices and the count of 4, and has to reproduce
    // both.
    DataPreProcessing::weldUVVertices(object.object, false);
    EXPECT_EQ(object.uvIndices, once);
    EXPECT_EQ(object.object.numUVVertices, 4u);
}

TEST(Weld, ManyNaNCornersNeverOutgrowTheArrays)
{
    // Every corner of a fan uses one of three NaN vertices: the welded lists stay within them.
    std::vector<double> positions = {notANumber, 0, 0, 0, notANumber, 0, 0, 0, notANumber};
    // Each vertex has NaN in one coordinate and so equals nothing, not even itself. If each of the
    // 3000 corners added a vertex, the output would run far past the 9 doubles; reuse by input
    // index keeps it at 3.
    std::vector<double> uvs = positions;
    std::vector<std::uint32_t> corners;
    for (int i = 0; i < 3000; ++i)
        corners.push_back(static_cast<std::uint32_t>(i % 3));
    for (bool split : {false, true}) {
        // The vectors are passed by value, so the second round starts from unwelded copies.
        WorkingObject object(positions, corners, uvs, corners);
        DataPreProcessing::preprocessInputData(object.object, split);
        EXPECT_EQ(object.object.numGeoVertices, 3u);
        EXPECT_EQ(object.object.numUVVertices, 3u);
        EXPECT_EQ(object.geo.size(), 9u);
        EXPECT_EQ(object.uvs.size(), 9u);
    }
}
