// The tile stage: grouping and merging of charts, one tile per group filled row by row, the overflow
// warning, locked charts that stay in place, and whole pack calls over a tile grid.

#include "LayoutChecker.h"
#include "PackCall.h"
#include "StrandelLib.h"
#include "TestMeshes.h"
#include "TileLayout.h"
#include "Unwrapper/Charts.h"
#include "Unwrapper/ObjectImport.h"
#include "packer/TileDistribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace StrandelUnwrapper;

namespace {

// A square chart of one quad; its geometry has the size of its UVs, so every chart has one density.
struct Square {
    double u = 0.0;
    double v = 0.0;
    double side = 0.1;
    bool locked = false;
};

// The adjacency has three entries per triangle. Entry 3 * t + e names the triangle across edge e,
// which runs from corner e to the next one, or is NoIndex where there is none.
struct StageInput {
    UnwrapperMesh mesh;
    ChartAdjacency adjacency;
};

// Two triangles per square, linked across their diagonal; locked squares get their corners and charts
// marked as the pipeline marks them.
StageInput MakeSquares(const std::vector<Square>& squares)
{
    StageInput input;
    UnwrapperMesh& mesh = input.mesh;
    for (size_t k = 0; k < squares.size(); ++k) {
        const Square& s = squares[k];
        const uint32_t base = static_cast<uint32_t>(mesh.uvVertices.size());
        // Lower-left corner first, then counterclockwise. The first element has to name std::pair
        // because a bare braced list has no type to deduce.
        for (const auto& [du, dv] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) {
            mesh.uvVertices.push_back({s.u + du * s.side, s.v + dv * s.side, 0.0});
            // The height k puts each square in its own plane, so squares never touch in 3D even if
            // their UVs overlap.
            mesh.geoVertices.push_back({s.u + du * s.side, s.v + dv * s.side, static_cast<double>(k)});
        }
        // Has to be read before the corners below are appended, since it is the index of the first
        // of the two new triangles.
        const uint32_t t = static_cast<uint32_t>(mesh.TriangleCount());
        for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) {
            // The list size before the push is the number of the corner about to be added, so this
            // must come first. For a locked third square the corners 12 to 17 are recorded.
            if (s.locked)
                mesh.lockedCorners.push_back(static_cast<uint32_t>(mesh.triangleUVIndices.size()));
            mesh.triangleUVIndices.push_back(base + corner);
            mesh.triangleGeoIndices.push_back(base + corner);
        }
        // The triangles use corners 0, 1, 2 and 0, 2, 3. Their common diagonal is the third edge
        // of the first and the first edge of the second, so the links stand in the third and
        // fourth of the six entries.
        input.adjacency.insert(input.adjacency.end(), {NoIndex, NoIndex, t + 1, t, NoIndex, NoIndex});
    }
    // Runs after the loop because it needs the complete adjacency and the full list of locked
    // corners.
    MarkLockedCharts(mesh, ExtractCharts(input.adjacency));
    return input;
}

// The defaults are filled in first and then overridden. Zero padding keeps margins out of the
// expected positions.
UnwrapperConfig TileConfig(int32_t tilesX, int32_t tilesY)
{
    UnwrapperConfig config;
    InitUnwrapperConfig(config);
    config.mode = PackExistingMode;
    config.useTiles = 1;
    config.tilesX = tilesX;
    config.tilesY = tilesY;
    config.padding = 0.0;
    return config;
}

// Takes the place of the packer and leaves the UVs alone, so a test using it sees just what the
// tile stage does by itself.
void KeepLayout(UnwrapperMesh&, const ChartAdjacency&) {}

// Starts inverted, with the minimum above the maximum, so the first point added replaces all four
// limits. A box without points stays inverted.
struct UVBox {
    double minU = 1e300, minV = 1e300, maxU = -1e300, maxV = -1e300;
};

UVBox BoxOfTriangles(const UnwrapperMesh& mesh, std::initializer_list<uint32_t> triangles)
{
    UVBox box;
    for (uint32_t t : triangles) {
        for (uint32_t c = 0; c < 3; ++c) {
            const Vector3& uv = mesh.uvVertices[mesh.triangleUVIndices[3 * t + c]];
            box.minU = std::min(box.minU, uv.x);
            box.minV = std::min(box.minV, uv.y);
            box.maxU = std::max(box.maxU, uv.x);
            box.maxV = std::max(box.maxV, uv.y);
        }
    }
    return box;
}

// The tile a square (triangles 2k, 2k + 1) lies in, or (-1, -1).
uvtest::TileCell TileOfSquare(const UnwrapperMesh& mesh, uint32_t k)
{
    const UVBox box = BoxOfTriangles(mesh, {2 * k, 2 * k + 1});
    // The largest possible grid keeps the lookup from rejecting a square that landed beyond the
    // configured columns or rows, so a failing test can show the cell it really went to. The
    // tolerance of 1e-12 covers squares that touch a tile border.
    constexpr int32_t anyGrid = std::numeric_limits<int32_t>::max();
    return uvtest::TileOfBox(box.minU, box.minV, box.maxU, box.maxV, anyGrid, anyGrid, 1e-12);
}

TEST(TileStageTest, ChartsGoIntoTilesRowByRowAfterTheSmallestAreMerged)
{
    struct Case {
        const char* name;
        int32_t tilesX, tilesY;
        std::vector<Square> squares;
        std::vector<uvtest::TileCell> expected;  // tile of every square
    };
    const auto side = [](double area) { return std::sqrt(area) / 10.0; };
    // Tiles fill along u first, so the third group of a 2 x 2 grid goes to (0, 1). In the last
    // case the areas are 0.01, 0.04 and 0.09 for two tiles: the first two join and share (0, 0),
    // and the third gets (0, 1).
    const std::vector<Case> cases = {
        {"2 x 1, two charts", 2, 1, {{0.1, 0.1, 0.2}, {0.5, 0.5, 0.3}}, {{0, 0}, {1, 0}}},
        {"3 x 1, two charts: column 2 stays empty", 3, 1, {{0.1, 0.1, 0.2}, {0.5, 0.5, 0.3}}, {{0, 0}, {1, 0}}},
        // Areas 1 .. 5: the two smallest join (3), leaving 3, 3, 4, 5 for the four tiles.
        {"2 x 2, five charts",
         2,
         2,
         {{0.0, 0.0, side(1)}, {0.2, 0.0, side(2)}, {0.4, 0.0, side(3)}, {0.6, 0.0, side(4)}, {0.8, 0.0, side(5)}},
         {{0, 0}, {0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"1 x 2, three charts in one column", 1, 2, {{0.0, 0.0, 0.1}, {0.3, 0.0, 0.2}, {0.6, 0.0, 0.3}},
         {{0, 0}, {0, 0}, {0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageInput input = MakeSquares(c.squares);
        UnwrapperConfig config = TileConfig(c.tilesX, c.tilesY);
        std::vector<std::string> reports;
        config.status = [&](int32_t, const std::string& text) { reports.push_back(text); };
        // The stage works on input.mesh itself. The results are read from that mesh afterwards, so
        // it has to outlive the stage.
        TileStage stage(input.mesh);
        DistributeChartsToTiles(stage, input.adjacency, config, {}, KeepLayout);
        for (uint32_t k = 0; k < c.squares.size(); ++k)
            EXPECT_EQ(TileOfSquare(input.mesh, k), c.expected[k]) << "square " << k;
        EXPECT_TRUE(reports.empty());
        // Every triangle knows its group.
        for (uint32_t t = 0; t < stage.tileOfTriangle.size(); ++t)
            EXPECT_EQ(stage.tileOfTriangle[t], stage.tileOfTriangle[t ^ 1u]);
    }
}

TEST(TileStageTest, MergingJoinsTheTwoSmallestGroups)
{
    const auto side = [](double area) { return std::sqrt(area) / 10.0; };
    StageInput input =
        MakeSquares({{0.0, 0.0, side(1)}, {0.2, 0.0, side(2)}, {0.4, 0.0, side(3)}, {0.6, 0.0, side(4)},
                     {0.8, 0.0, side(5)}});
    TileStage stage(input.mesh);
    GroupAndMergeTiles(stage, input.adjacency, 4);
    ASSERT_EQ(stage.groups.size(), 4u);
    const std::vector<std::pair<double, uint32_t>> areas = GroupAreas(stage);
    ASSERT_EQ(areas.size(), 4u);
    // side(n) gives a square of area n / 100. The charts of 0.01 and 0.02 join to 0.03, next to
    // the untouched 0.03, 0.04 and 0.05.
    const std::vector<double> expected = {0.03, 0.03, 0.04, 0.05};
    for (size_t i = 0; i < areas.size(); ++i)
        EXPECT_NEAR(areas[i].first, expected[i], 1e-12);
    // The smallest chart joined the next smallest at the end of its list; keys were renumbered from 0.
    EXPECT_EQ(stage.groups[0], (std::vector<uint32_t>{2, 3, 0, 1}));
    // Triangles 8 and 9 are the fifth square. One of five groups is gone, so the last key is 3 and
    // not 4.
    EXPECT_EQ(stage.groups[3], (std::vector<uint32_t>{8, 9}));
}

TEST(TileStageTest, OverflowIsReportedOnceWithTheTileCount)
{
    struct Case {
        uint32_t overflowingTiles;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{0, nullptr},
                                           {1, "Overflow for 1 UV tile detected"},
                                           {2, "Overflow for 2 UV tiles detected"},
                                           {3, "Overflow for 3 UV tiles detected"}}) {
        SCOPED_TRACE(c.overflowingTiles);
        // Three charts on a 3 x 1 grid need no merging, so the pack function runs once per chart
        // and the number of overflowing tiles can be chosen freely from 0 to 3.
        StageInput input = MakeSquares({{0.1, 0.1, 0.2}, {0.4, 0.4, 0.2}, {0.7, 0.7, 0.2}});
        UnwrapperConfig config = TileConfig(3, 1);
        config.fitToSquare = false;  // as with locked charts or a target density: packed UVs stay as they are
        std::vector<std::pair<int32_t, std::string>> reports;
        config.status = [&](int32_t type, const std::string& text) { reports.push_back({type, text}); };
        uint32_t packed = 0;
        const TilePackFunction packTile = [&](UnwrapperMesh& mesh, const ChartAdjacency&) {
            // The counter goes up on every call, while the comparison uses its old value. With
            // overflowingTiles = 2 the first two calls shift their UVs out of the unit square and
            // the third leaves them inside.
            if (packed++ < c.overflowingTiles) {
                for (Vector3& uv : mesh.uvVertices)
                    uv.x += 1.5;
            }
        };
        TileStage stage(input.mesh);
        EXPECT_EQ(DistributeChartsToTiles(stage, input.adjacency, config, {}, packTile), 3u);
        EXPECT_EQ(packed, 3u);
        if (c.text == nullptr) {
            EXPECT_TRUE(reports.empty());
        } else {
            // Stops here when the count is wrong, because the next checks read reports[0].
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0].first, 1);
            EXPECT_EQ(reports[0].second, c.text);
        }
    }
}

TEST(TileStageTest, LockedChartsStayAndAreSeenOnlyInTheirOwnTile)
{
    // Two free charts and a locked one lying in tile (1, 0) of a 2 x 1 grid.
    StageInput input = MakeSquares({{0.1, 0.1, 0.2}, {0.5, 0.5, 0.2}, {1.3, 0.3, 0.2, true}});
    // Each square owns four UVs, so the locked third one starts at index 8.
    const std::vector<Vector3> lockedBefore(input.mesh.uvVertices.begin() + 8, input.mesh.uvVertices.end());
    UnwrapperConfig config = TileConfig(2, 1);
    config.fitToSquare = false;
    config.lockedFlag = true;
    config.rescale = true;
    std::vector<std::string> reports;
    config.status = [&](int32_t, const std::string& text) { reports.push_back(text); };

    struct TileSeen {
        size_t lockedCorners = 0;
        UVBox lockedBox;
    };
    std::vector<TileSeen> seen;
    // Called once per tile with that tile's small mesh. It changes nothing and records what a
    // packer would see of the locked chart.
    const TilePackFunction packTile = [&](UnwrapperMesh& mesh, const ChartAdjacency& adjacency) {
        TileSeen tile;
        tile.lockedCorners = mesh.lockedCorners.size();
        for (uint32_t corner : mesh.lockedCorners) {
            const Vector3& uv = mesh.uvVertices[mesh.triangleUVIndices[corner]];
            tile.lockedBox.minU = std::min(tile.lockedBox.minU, uv.x);
            tile.lockedBox.maxU = std::max(tile.lockedBox.maxU, uv.x);
        }
        // The locked chart keeps its own diagonal link, in the tile's numbering.
        EXPECT_EQ(adjacency.size(), 12u);
        // A tile holds one free chart and the locked one: 4 triangles, 12 entries. The locked pair
        // is 4 and 5 in the whole mesh but 2 and 3 here, so the third edge of triangle 2 must name
        // 3 and not 5.
        EXPECT_EQ(adjacency[3 * 2 + 2], 3u);
        seen.push_back(tile);
    };
    TileStage stage(input.mesh);
    DistributeChartsToTiles(stage, input.adjacency, config, {}, packTile);

    ASSERT_EQ(seen.size(), 2u) << "the locked group takes no tile of its own";
    EXPECT_EQ(seen[0].lockedCorners, 6u);
    EXPECT_DOUBLE_EQ(seen[0].lockedBox.minU, 1.3) << "tile (0, 0) sees the locked chart outside its square";
    EXPECT_DOUBLE_EQ(seen[1].lockedBox.minU, 1.3 - 1.0) << "tile (1, 0) sees it moved into its square";
    // The message is built only when the check fails, so reports[0] exists whenever it is read.
    EXPECT_TRUE(reports.empty()) << "the locked chart of another tile is no overflow: " << reports[0];
    // The stage switches the flag off in the caller's config. The config is therefore changed by
    // the call and cannot be reused as if it still held the requested settings.
    EXPECT_FALSE(config.rescale);

    const std::vector<Vector3> lockedAfter(input.mesh.uvVertices.begin() + 8, input.mesh.uvVertices.end());
    // Compared without tolerance: moving the locked chart into a tile's square and back must not
    // leave even a rounding error in the object.
    EXPECT_EQ(lockedAfter, lockedBefore);
    EXPECT_EQ(TileOfSquare(input.mesh, 0), (uvtest::TileCell{0, 0}));
    EXPECT_EQ(TileOfSquare(input.mesh, 1), (uvtest::TileCell{1, 0}));
    // Locked triangles carry a key of their own instead of the number of the tile they lie in.
    EXPECT_EQ(stage.tileOfTriangle[4], LockedGroupKey);
    // The small meshes are back to their own charts.
    for (const auto& [key, tile] : stage.tileMeshes)
        EXPECT_EQ(tile.uvVertices.size(), 4u);
}

TEST(TileStageTest, AnObjectWithoutTrianglesIsLeftAlone)
{
    UnwrapperMesh mesh;
    mesh.uvVertices = {{0.5, 0.5, 0.0}};
    UnwrapperConfig config = TileConfig(2, 2);
    TileStage stage(mesh);
    uint32_t packed = 0;
    // The result is 1 although nothing was packed, so it cannot be read as the number of calls
    // made to the pack function.
    EXPECT_EQ(DistributeChartsToTiles(stage, {}, config, {},
                                      [&](UnwrapperMesh&, const ChartAdjacency&) { ++packed; }),
              1u);
    EXPECT_EQ(packed, 0u);
    EXPECT_EQ(mesh.uvVertices[0], (Vector3{0.5, 0.5, 0.0}));
}

TEST(TileStageTest, ATileWithoutUVAreaIsNotHandedToThePacker)
{
    // The second square has side 0, so all its corners share one point. It still takes up a tile
    // of its own, (1, 0), even though the packer is called just once.
    StageInput input = MakeSquares({{0.1, 0.1, 0.2}, {0.5, 0.5, 0.0}});
    UnwrapperConfig config = TileConfig(2, 1);
    uint32_t packed = 0;
    TileStage stage(input.mesh);
    DistributeChartsToTiles(stage, input.adjacency, config, {},
                            [&](UnwrapperMesh&, const ChartAdjacency&) { ++packed; });
    EXPECT_EQ(packed, 1u);
    EXPECT_EQ(TileOfSquare(input.mesh, 1), (uvtest::TileCell{1, 0}));
}

TEST(TileStageTest, AdjacencyNamingNoTriangleOfTheMeshIsIgnored)
{
    StageInput input = MakeSquares({{0.1, 0.1, 0.2}, {0.5, 0.5, 0.2}});
    input.adjacency[0] = 99;  // a broken entry must not be followed
    // Two triangles per square need 12 entries, so the last triangle loses its three. Triangle 2
    // still names it in entry 8, which leaves that link one-sided.
    input.adjacency.resize(9);  // and a short list reads as "no neighbour"
    UnwrapperConfig config = TileConfig(2, 1);
    TileStage stage(input.mesh);
    DistributeChartsToTiles(stage, input.adjacency, config, {}, KeepLayout);
    EXPECT_EQ(TileOfSquare(input.mesh, 0).column, 0);
}

// Whole pack calls over a tile grid.

using uvtest::TestObject;

int32_t cancelAfterCalls = 0;
int32_t progressCalls = 0;
// Returns 0 until the call numbered cancelAfterCalls and 1 from then on. The callback receives no
// context, so the counters live at namespace level and a test must set both before packing. Left
// at 0, cancelAfterCalls would cancel on the first call.
int32_t CancelLater(double)
{
    ++progressCalls;
    return progressCalls >= cancelAfterCalls ? 1 : 0;
}

// The warnings of a pack call (the packer's information texts are not collected).
std::vector<std::pair<int32_t, std::string>> packWarnings;
// The text is copied into a string, so the pointer is not needed after the callback returns.
void RecordWarning(int32_t type, int32_t objectIndex, const char* text)
{
    if (type == 1)
        packWarnings.push_back({objectIndex, text});
}

void AddSquareChart(TestObject& object, double u, double v, double side)
{
    // The side is passed for both surface and UVs, which gives every chart the same density. The
    // last value is the number of polygons added so far, so it differs from chart to chart.
    uvtest::AddGridChart(object, 1, 1, side, side, u, v, static_cast<double>(object.PolygonCount()));
}

// Charts laid out along u without touching: their layout needs no packing to be valid.
TestObject MakeChartRow(uint32_t charts)
{
    TestObject object;
    // Charts start 0.1 apart and are 0.02 to 0.05 wide, so at least 0.05 stays free between them.
    // Long rows run past u = 1: chart 39 starts at 3.9.
    for (uint32_t c = 0; c < charts; ++c)
        AddSquareChart(object, 0.1 * c, 0.05 * (c % 3), 0.02 + 0.01 * (c % 4));
    return object;
}

class TiledPackTest : public ::testing::Test, protected uvtest::PackCall {
protected:
    void SetUp() override
    {
        packWarnings.clear();
        options = uvtest::DefaultOptions();
        options.statusCallback = RecordWarning;
    }
    void TearDown() override { Release(); }
};

TEST_F(TiledPackTest, EveryChartLiesInOneTileAndTilesFillRowByRow)
{
    struct Case {
        int8_t tilesX, tilesY;
        uint32_t charts;
        bool combine;
    };
    for (const Case& c : std::vector<Case>{{2, 1, 2, false},
                                           {3, 1, 2, false},
                                           {2, 2, 7, false},
                                           {3, 2, 4, true},
                                           {1, 3, 5, false},
                                           {4, 4, 40, true}}) {
        SCOPED_TRACE(testing::Message() << int(c.tilesX) << " x " << int(c.tilesY) << ", " << c.charts
                                        << " charts, combine " << c.combine);
        // The framework calls SetUp once per test, not once per case. Calling it again restores
        // the default options and empties the warnings, so nothing carries over from the case
        // before.
        SetUp();
        ClearObjects();
        objects.push_back(MakeChartRow(c.charts));
        if (c.combine)
            objects.push_back(MakeChartRow(3));
        options.tilesX = c.tilesX;
        options.tilesY = c.tilesY;
        options.combine = c.combine;
        ASSERT_EQ(Pack(), StrandelLib::PackSucceeded) << Error();

        const int32_t tiles = c.tilesX * c.tilesY;
        std::vector<uint32_t> perTile(static_cast<size_t>(tiles), 0);
        double area = 0.0;
        for (const TestObject& object : objects) {
            const uvtest::ResultLayout layout = Layout(object);
            const uvtest::LayoutCheck check = uvtest::CheckLayout(layout);
            EXPECT_TRUE(check.allFinite);
            EXPECT_EQ(check.overlappingTrianglePairs, 0u);
            const std::vector<uvtest::TileCell> cells = uvtest::TilesOfCharts(layout, c.tilesX, c.tilesY);
            for (size_t k = 0; k < cells.size(); ++k)
                EXPECT_GE(cells[k].column, 0) << "chart " << k << " lies in no single tile";
            // Counts are added up over the objects because combined objects share one grid. A tile
            // may hold charts of both.
            const std::vector<uint32_t> counts = uvtest::ChartsPerTile(cells, c.tilesX, c.tilesY);
            for (size_t t = 0; t < counts.size(); ++t)
                perTile[t] += counts[t];
            area += uvtest::LayoutArea(layout);
        }
        // The used tiles are the first ones in row order: no gap before a used tile.
        const uint32_t charts = c.charts + (c.combine ? 3 : 0);
        // With fewer charts than tiles each chart gets its own: 2 charts on 3 x 1 use 2 tiles.
        // Otherwise the grid is full: 4 + 3 combined charts on 3 x 2 use all 6.
        const size_t used = std::min<size_t>(charts, perTile.size());
        for (size_t t = 0; t < perTile.size(); ++t)
            EXPECT_EQ(perTile[t] > 0, t < used) << "tile " << t;
        // Coverage refers to the whole grid, so an empty tile lowers it too: two charts on 3 x 1
        // are still divided by 3.
        EXPECT_NEAR(coverage, area / tiles, 1e-12);
        EXPECT_TRUE(packWarnings.empty());
    }
}

TEST_F(TiledPackTest, LockedChartsKeepTheirUVsWithoutFalseOverflowWarnings)
{
    struct Case {
        const char* name;
        bool combine;
    };
    for (const Case& c : std::vector<Case>{{"one object", false}, {"a Keep object combined", true}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        ClearObjects();
        TestObject free;
        AddSquareChart(free, 0.1, 0.1, 0.2);
        AddSquareChart(free, 0.6, 0.6, 0.2);
        TestObject keep;
        AddSquareChart(keep, 1.3, 0.3, 0.2);  // lies in tile (1, 0)
        keep.lockedPolygons = {0};
        // Both variants contain the same three charts. The locked one is either an object of its
        // own or polygon 2 of the single object, and in both it belongs to the last object in the
        // list.
        if (c.combine) {
            objects.push_back(free);
            objects.push_back(keep);
        } else {
            AddSquareChart(free, 1.3, 0.3, 0.2);
            free.lockedPolygons = {2};
            objects.push_back(free);
        }
        options.tilesX = 2;
        options.combine = c.combine;
        ASSERT_EQ(Pack(), StrandelLib::PackSucceeded) << Error();
        EXPECT_TRUE(packWarnings.empty()) << packWarnings[0].second;

        const TestObject& locked = objects.back();
        // In the single object two quads with four corners each come before the locked one, so its
        // corners start at 8.
        const uint32_t firstLockedCorner = c.combine ? 0 : 8;
        for (uint32_t corner = firstLockedCorner; corner < locked.uvIndices.size(); ++corner) {
            // Input and result may number their vertices differently, so values are compared
            // corner by corner through both index lists. Each vertex takes three numbers, of which
            // the first two are u and v.
            const uint32_t in = locked.uvIndices[corner];
            const uint32_t out = locked.resultIndices[corner];
            EXPECT_EQ(locked.resultVertices[3 * out], locked.uvVertices[3 * in]);
            EXPECT_EQ(locked.resultVertices[3 * out + 1], locked.uvVertices[3 * in + 1]);
        }
        for (const TestObject& object : objects) {
            const uvtest::ResultLayout layout = Layout(object);
            EXPECT_EQ(uvtest::CheckLayout(layout).overlappingTrianglePairs, 0u);
            for (const uvtest::TileCell& cell : uvtest::TilesOfCharts(layout, 2, 1))
                EXPECT_GE(cell.column, 0);
        }
    }
}

TEST_F(TiledPackTest, AChartWithoutUVAreaGetsATileAndStaysFinite)
{
    TestObject object;
    AddSquareChart(object, 0.1, 0.1, 0.2);
    uvtest::AddGridChart(object, 1, 1, 0.2, 0.0, 0.5, 0.5, 1.0);  // a real surface with its UVs on one point
    objects.push_back(object);
    options.tilesX = 2;
    ASSERT_EQ(Pack(), StrandelLib::PackSucceeded) << Error();
    const uvtest::ResultLayout layout = Layout(objects[0]);
    EXPECT_TRUE(uvtest::CheckLayout(layout).allFinite);
    // Even a chart collapsed to one point must be found inside a single tile, the second one here.
    const std::vector<uvtest::TileCell> cells = uvtest::TilesOfCharts(layout, 2, 1);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0], (uvtest::TileCell{0, 0}));
    EXPECT_EQ(cells[1], (uvtest::TileCell{1, 0}));
}

TEST_F(TiledPackTest, ACancelDuringALaterTileEndsTheWholeCall)
{
    // Four charts on a 2 x 2 grid give one chart per tile.
    objects.push_back(MakeChartRow(4));
    options.tilesX = 2;
    options.tilesY = 2;
    options.progressCallback = CancelLater;
    progressCalls = 0;
    // The first progress call lets the work go on and the second one cancels it.
    cancelAfterCalls = 2;
    EXPECT_EQ(Pack(), StrandelLib::PackCanceled);
    EXPECT_GE(progressCalls, 2);
    // A cancelled call hands out no partial result, and it sets no error text because cancelling
    // is reported through the return value alone.
    EXPECT_EQ(objects[0].resultVertices, nullptr);
    EXPECT_EQ(objects[0].resultIndices, nullptr);
    EXPECT_EQ(errorText, nullptr);
}

} // namespace
