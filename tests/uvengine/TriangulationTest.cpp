// The ear-clipping triangulator, object data analysis and the exported triangulation.

#include "StrandelLib.h"
#include "TestMeshes.h"
#include "Unwrapper/EarClipping.h"
#include "Unwrapper/ObjectAnalysis.h"
#include "Unwrapper/ObjectImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace StrandelUnwrapper;

namespace {

// Shoelace sum over the corner pairs, where the modulo closes the ring from the last corner back
// to the first. The absolute value makes the winding irrelevant: the convex quad sums 0 + 2 + 2 +
// 0 = 4 and gives 2, and its clockwise twin sums to -4 and gives 2 as well.
double RingArea(const std::vector<Vector2>& ring)
{
    double sum = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Vector2& a = ring[i];
        const Vector2& b = ring[(i + 1) % ring.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return std::fabs(sum) / 2.0;
}

// Adds unsigned triangle areas, so a triangle that overlaps another or lies outside the ring
// raises the total instead of cancelling out. That is why comparing it with RingArea is a real
// test of coverage. The index count must be a multiple of three, because each step reads t, t + 1
// and t + 2.
double TrianglesArea(const std::vector<Vector2>& ring, const std::vector<uint32_t>& indices)
{
    double area = 0.0;
    for (size_t t = 0; t < indices.size(); t += 3)
        area += std::fabs(Cross(ring[indices[t + 1]] - ring[indices[t]], ring[indices[t + 2]] - ring[indices[t]])) / 2;
    return area;
}

struct RingCase {
    const char* name;
    std::vector<Vector2> ring;
};

TEST(EarClipping, FullTriangulationsCoverTheRingExactly)
{
    // Both windings appear, and the concave rings hold corners that point inwards or block a
    // diagonal, so a cutter that tests only the turn at a corner would fail on them.
    const std::vector<RingCase> cases = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}},
        {"convex quad", {{0, 0}, {2, 0}, {2, 1}, {0, 1}}},
        {"clockwise quad", {{0, 0}, {0, 1}, {2, 1}, {2, 0}}},
        {"midpoint on an edge", {{0, 0}, {1, 0}, {2, 0}, {1, 1}}},
        {"convex hexagon", {{2, 0}, {1, 1.7}, {-1, 1.7}, {-2, 0}, {-1, -1.7}, {1, -1.7}}},
        {"concave L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        {"concave arrow", {{0, 0}, {4, 2}, {0, 4}, {1, 2}}},
        {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"narrow notch", {{0, 0}, {3, 0}, {3, 3}, {1.51, 3}, {1.51, 0.5}, {1.49, 0.5}, {1.49, 3}, {0, 3}}},
        {"star", {{0, 3}, {0.7, 1}, {3, 1}, {1.1, -0.4}, {1.8, -2.6}, {0, -1.3}, {-1.8, -2.6}, {-1.1, -0.4},
                  {-3, 1}, {-0.7, 1}}},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> indices = EarcutRing(c.ring);
        // A simple ring of n corners is cut into n - 2 triangles: the L has 6 corners, so 4
        // triangles and 12 indices. The assertion ends the whole test, because the checks below
        // mean little with a wrong count.
        ASSERT_EQ(indices.size(), 3 * (c.ring.size() - 2));
        EXPECT_NEAR(TrianglesArea(c.ring, indices), RingArea(c.ring), 1e-9);
        // The set drops repeats, so its size equals the corner count only if no corner was left
        // out.
        std::set<uint32_t> used(indices.begin(), indices.end());
        EXPECT_EQ(used.size(), c.ring.size());
        // The area check cannot see a flat triangle. With the midpoint case, cutting 0, 1, 2 and
        // then 0, 2, 3 gives 0 + 1, which is the right total of 1, yet the first triangle is
        // degenerate. Only this loop rejects it.
        for (size_t t = 0; t < indices.size(); t += 3) {
            const Vector2& a = c.ring[indices[t]];
            EXPECT_GT(std::fabs(Cross(c.ring[indices[t + 1]] - a, c.ring[indices[t + 2]] - a)), 0.0);
        }
    }
}

TEST(EarClipping, DegenerateRingsGiveFewerTriangles)
{
    const std::vector<RingCase> cases = {
        {"collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"repeated point", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"all one point", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {"two points", {{0, 0}, {1, 1}}},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> indices = EarcutRing(c.ring);
        // Strictly fewer indices than a full cut: under 9 for the five-corner rings and under 6
        // for the four equal points. For two points the formula gives 0, and no unsigned size is
        // below 0, so the bound 1 is used there to demand an empty result.
        EXPECT_LT(indices.size(), c.ring.size() < 3 ? 1 : 3 * (c.ring.size() - 2));
        for (uint32_t index : indices)
            EXPECT_LT(index, c.ring.size());
    }
}

TEST(EarClipping, NearDegenerateAndNonFiniteRingsStayInRange)
{
    // A sliver quad and a bow tie: any result must index the ring and stay finite in count.
    const std::vector<RingCase> cases = {
        {"sliver", {{0, 0}, {1, 1e-12}, {2, 0}, {1, 1e-12 / 3}}},
        {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}},
        {"NaN corner", {{0, 0}, {1, 0}, {std::nan(""), 1}, {0, 1}}},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> indices = EarcutRing(c.ring);
        // A full cut is allowed here, and so is a shorter one. Areas are not compared, since the
        // NaN corner makes RingArea NaN and EXPECT_NEAR fails on NaN.
        EXPECT_LE(indices.size(), 3 * (c.ring.size() - 2));
        for (uint32_t index : indices)
            EXPECT_LT(index, c.ring.size());
    }
    // The second inner list is a hole of a single point. Its presence alone must empty the result,
    // although the outer triangle could be cut.
    EXPECT_TRUE(Earcut(std::vector<std::vector<std::array<double, 2>>>{{{0, 0}, {1, 0}, {0, 1}}, {{0.1, 0.1}}})
                    .empty())
        << "hole rings are not supported";
}

// Declared ahead because the work limit test calls it before the definition further down.
ObjectRecord RecordOf(uvtest::TestObject& object);

// Large rings of the shapes that made the plain walk quadratic: it went round and round finding few ears.
std::vector<Vector2> LargeRing(const std::string& shape, size_t n)
{
    std::vector<Vector2> ring;
    if (shape == "comb") {
        // Each tooth takes four corners and the base line two. The division rounds down, so n =
        // 100000 gives 24999 teeth and, after the pop below, 2 + 4 * 24999 - 1 = 99997 corners.
        // Callers must therefore use the size of the ring and not n.
        const size_t teeth = (n - 2) / 4;
        ring = {{0, 0}, {static_cast<double>(teeth), 0}};
        // The base runs left to right, so the teeth are added right to left to keep the ring
        // counter-clockwise. Testing before the decrement lets the unsigned counter reach tooth 0
        // and stop without wrapping.
        for (size_t t = teeth; t-- > 0;) {
            for (const Vector2& v : {Vector2{t + 1.0, 10}, Vector2{t + 0.5, 10}, Vector2{t + 0.5, 1}, Vector2{t + 0.0, 1}})
                ring.push_back(v);
        }
        // Removes the last corner (0, 1), so the ring closes with a slanted edge from (0.5, 1) to
        // (0, 0).
        ring.pop_back();
        return ring;
    }
    ring.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const double angle = 2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        // In a star the odd corners sit at half the radius, which makes them point inwards. With
        // an even n the alternation also holds where the ring closes. Any other name that reaches
        // this line gives the convex ring.
        const double radius = shape == "star" && i % 2 == 1 ? 0.5 : 1.0;
        ring[i] = {radius * std::cos(angle), radius * std::sin(angle)};
    }
    return ring;
}

TEST(EarClipping, LargeRingsAreCutCompletely)
{
    for (const char* shape : {"convex", "star", "comb"}) {
        SCOPED_TRACE(shape);
        const std::vector<Vector2> ring = LargeRing(shape, 100000);
        // Starts as true, so the check for false also proves that EarcutRing writes the flag when
        // it finishes normally.
        bool limitReached = true;
        const std::vector<uint32_t> indices = EarcutRing(ring, &limitReached);
        EXPECT_FALSE(limitReached);
        ASSERT_EQ(indices.size(), 3 * (ring.size() - 2));
        // The tolerance scales with the area because rounding does: the comb covers about 137,494
        // units, which allows an error near 1.4e-4, while the convex ring covers only about 3.14.
        EXPECT_NEAR(TrianglesArea(ring, indices), RingArea(ring), 1e-9 * RingArea(ring));
        std::vector<bool> used(ring.size(), false);
        for (uint32_t index : indices)
            used[index] = true;
        EXPECT_TRUE(std::all_of(used.begin(), used.end(), [](bool u) { return u; }));
    }
}

TEST(EarClipping, RingsItCannotFinishStopAtTheWorkLimit)
{
    // 100,000 corners cycling over three positions: the walk, the cures and the splits would run for minutes.
    const Vector2 positions[3] = {{0, 0}, {1, 0}, {0, 1}};
    std::vector<Vector2> ring(100000);
    // The ring runs round the same triangle 33,333 times. The last corner has index 99,999, a
    // multiple of 3, so it repeats position (0, 0) and coincides with the first corner across the
    // closing edge too.
    for (size_t i = 0; i < ring.size(); ++i)
        ring[i] = positions[i % 3];
    bool limitReached = false;
    // Reaching the limit discards whatever was cut so far: the caller gets an empty list and not a
    // partial one, and the flag tells this case apart from a ring that simply has no ears.
    EXPECT_TRUE(EarcutRing(ring, &limitReached).empty());
    EXPECT_TRUE(limitReached);

    // The engine gives such a polygon the fan; one of a few corners is cut as before.
    uvtest::TestObject object;
    std::vector<std::array<double, 3>> corners;
    std::vector<std::array<double, 2>> uvs;
    for (const Vector2& p : ring) {
        corners.push_back({p.x, p.y, 0});
        uvs.push_back({p.x, p.y});
    }
    object.AddPolygon(corners, uvs);
    ObjectRecord record = RecordOf(object);
    ASSERT_TRUE(AnalyzeObjectData(record));
    const std::vector<uint32_t> fan = FanTriangulation(static_cast<uint32_t>(ring.size()));
    // The analysis still succeeds, and the polygon keeps the usual count of 3 * (100000 - 2) =
    // 299,994 indices, so later steps need no special case for it.
    EXPECT_EQ(record.polygonTriangleCorners.front(), fan);

    limitReached = true;
    // The same three positions twice, but with six corners the work stays below the limit. The
    // flag is set beforehand to show that a later call clears it. How many triangles come out is
    // left open, only that they are whole.
    EXPECT_EQ(EarcutRing({{0, 0}, {1, 0}, {0, 1}, {0, 0}, {1, 0}, {0, 1}}, &limitReached).size() % 3, 0u);
    EXPECT_FALSE(limitReached);
}

// The projection works in place: afterwards x and y hold the plane coordinates, which is what the
// 2D cutter reads.
TEST(ProjectPolygonToPlane, BuildsTheFrameFromTheCornerNormals)
{
    std::vector<Vector3> side = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}};
    ProjectPolygonToPlane(side);
    // The side lies in the plane x = 1, so x carries no shape. Its third corner (1, 1, 1) becomes
    // (1, -1): the plane's x comes from the old y, and the plane's y from the old z with its sign
    // turned.
    const std::vector<std::array<double, 2>> expected = {{0, 0}, {1, 0}, {1, -1}, {0, -1}};
    for (size_t i = 0; i < side.size(); ++i) {
        EXPECT_NEAR(side[i].x, expected[i][0], 1e-6);
        EXPECT_NEAR(side[i].y, expected[i][1], 1e-6);
    }

    // Counter-clockwise in z = 0: the corner normals point to -z, so x is mirrored; clockwise keeps it.
    std::vector<Vector3> counterClockwise = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    ProjectPolygonToPlane(counterClockwise);
    EXPECT_EQ(counterClockwise[1].x, -2.0);
    EXPECT_EQ(counterClockwise[2].y, 1.0);
    std::vector<Vector3> clockwise = {{0, 0, 0}, {0, 1, 0}, {2, 1, 0}, {2, 0, 0}};
    ProjectPolygonToPlane(clockwise);
    EXPECT_EQ(clockwise[2].x, 2.0);

    // Counter-clockwise like the mirrored quad above, so a projection would turn the x of the
    // second corner into -1. Reading back 1 shows that the points were not touched.
    std::vector<Vector3> triangle = {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}};
    ProjectPolygonToPlane(triangle);
    EXPECT_EQ(triangle[1].x, 1.0) << "fewer than four points are left alone";
}

// Goes through the library's own input struct, so the tests analyse a record built by
// ImportObject. The analysis is left to the caller, because some tests expect it to fail.
ObjectRecord RecordOf(uvtest::TestObject& object)
{
    const StrandelLib::SimpleLibObject view = object.View();
    return ImportObject(view, 0);
}

TEST(AnalyzeObjectData, QuadAndPentagonGiveLinkedTriangles)
{
    uvtest::TestObject object;
    object.AddPolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    object.AddPolygon({{2, 0, 0}, {3, 0, 0}, {3.5, 1, 0}, {2.5, 2, 0}, {1.5, 1, 0}},
                      {{0, 0}, {1, 0}, {1, 1}, {0.5, 2}, {0, 1}});
    object.AddPolygon({{0, 3, 0}, {1, 3, 0}, {0, 4, 0}}, {{0, 0}, {1, 0}, {0, 1}});
    ObjectRecord record = RecordOf(object);
    ASSERT_TRUE(AnalyzeObjectData(record));
    ASSERT_EQ(record.polygonTriangleCorners.size(), 3u);
    // Three indices per triangle, with n - 2 triangles per polygon: 2 for the quad, 3 for the
    // pentagon and 1 for the triangle. Triangles are numbered through the whole object in polygon
    // order, so these are 0 to 1, 2 to 4 and 5.
    EXPECT_EQ(record.triangleGeoIndices.size(), 3u * (2 + 3 + 1));

    // Each triangle lists its corners ascending; the quad's two triangles name each other once.
    for (const auto& corners : record.polygonTriangleCorners)
        for (size_t t = 0; t < corners.size(); t += 3)
            EXPECT_TRUE(corners[t] < corners[t + 1] && corners[t + 1] < corners[t + 2]);
    // Slots 3 * t to 3 * t + 2 hold the neighbours of triangle t, and NoIndex marks an edge
    // without one.
    auto links = [&](uint32_t t) {
        int count = 0;
        for (int e = 0; e < 3; ++e)
            count += record.triangleNeighbours[3 * t + e] != NoIndex;
        return count;
    };
    EXPECT_EQ(links(0), 1);
    EXPECT_EQ(links(1), 1);
    EXPECT_EQ(links(2) + links(3) + links(4), 4) << "the pentagon's middle triangle has two neighbours";
    // A neighbour is a triangle number in the whole object, not in the polygon, so the pentagon's
    // links must stay within 2 to 4.
    for (uint32_t t = 2; t < 5; ++t)
        for (int e = 0; e < 3; ++e) {
            const uint32_t n = record.triangleNeighbours[3 * t + e];
            EXPECT_TRUE(n == NoIndex || (n >= 2 && n < 5));
        }
    // Corners are also counted through the whole object: the quad and the pentagon use 4 + 5 = 9
    // of them, so the last polygon starts at corner 9.
    EXPECT_EQ(record.polygonTriangleCorners[2], (std::vector<uint32_t>{9, 10, 11}));
    EXPECT_EQ(links(5), 0);
}

TEST(AnalyzeObjectData, BadPolygonNamesItsNumberAndKeepsEarlierTriangles)
{
    uvtest::TestObject object = uvtest::MakeQuadGrid(4, 1);
    // Two corners cannot form a triangle. The grid supplies polygons 0 to 3, so this one is number
    // 4 in the error text.
    object.AddPolygonIndices({0, 1}, {0, 1});
    ObjectRecord record = RecordOf(object);
    EXPECT_FALSE(AnalyzeObjectData(record));
    EXPECT_EQ(record.errorText, "Data analysis failed. Bad topology data in polygon 4");
    // The analysis stops at the bad polygon and adds no entry for it, while the four before it
    // keep theirs.
    EXPECT_EQ(record.polygonTriangleCorners.size(), 4u);

    uvtest::TestObject first;
    first.AddPolygon({{0, 0, 0}, {1, 0, 0}}, {{0, 0}, {1, 0}});
    ObjectRecord firstRecord = RecordOf(first);
    EXPECT_FALSE(AnalyzeObjectData(firstRecord));
    EXPECT_EQ(firstRecord.errorText, "Data analysis failed. Bad topology data in polygon 0");

    // A record without polygons counts as success with nothing to do, not as bad topology.
    ObjectRecord empty;
    EXPECT_TRUE(AnalyzeObjectData(empty));
    EXPECT_TRUE(empty.triangleGeoIndices.empty());
}

TEST(AnalyzeObjectData, LargeConcavePolygonIsCutAndLinkedAsATree)
{
    // A 300-corner comb: the triangles of a polygon form a tree across its diagonals.
    std::vector<std::array<double, 3>> corners;
    std::vector<std::array<double, 2>> uvs;
    // Each tooth gives two corners at the bottom and two at the top, and two more close the left
    // side: 4 * 74 + 2 = 298 corners, so 296 triangles.
    const int teeth = 74;
    for (int i = 0; i < teeth; ++i) {
        corners.push_back({2.0 * i, 0, 0});
        corners.push_back({2.0 * i + 1, 0, 0});
    }
    // Walks back from right to left so the outline does not cross itself. Tips alternate between 3
    // and 2.5, and the notches between them go down to 1.
    for (int i = teeth - 1; i >= 0; --i) {
        corners.push_back({2.0 * i + 1, i % 2 ? 3.0 : 2.5, 0});
        corners.push_back({2.0 * i + 0.5, 1, 0});
    }
    corners.insert(corners.begin(), {-1, -1, 0});
    corners.push_back({-1, 4, 0});
    for (const auto& corner : corners)
        uvs.push_back({corner[0] / 200, corner[1] / 200});
    uvtest::TestObject object;
    object.AddPolygon(corners, uvs);
    ObjectRecord record = RecordOf(object);
    ASSERT_TRUE(AnalyzeObjectData(record));
    const size_t triangles = corners.size() - 2;
    ASSERT_EQ(record.triangleNeighbours.size(), 3 * triangles);
    size_t links = 0;
    for (uint32_t t = 0; t < triangles; ++t) {
        for (int e = 0; e < 3; ++e) {
            const uint32_t n = record.triangleNeighbours[3 * t + e];
            if (n == NoIndex)
                continue;
            ++links;
            // Links must be mutual: if t names n, then exactly one of the three edges of n names
            // t.
            int back = 0;
            for (int f = 0; f < 3; ++f)
                back += record.triangleNeighbours[3 * n + f] == t;
            EXPECT_EQ(back, 1);
        }
    }
    // A tree of 296 triangles has 295 connections, and each is counted from both sides, which
    // makes 590. A lower count would mean a separated piece, a higher one a cycle.
    EXPECT_EQ(links, 2 * (triangles - 1));
}

TEST(AnalyzeObjectData, CollinearPolygonFallsBackToAFan)
{
    uvtest::TestObject object;
    object.AddPolygon({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
                      {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    ObjectRecord record = RecordOf(object);
    ASSERT_TRUE(AnalyzeObjectData(record));
    // No corner on a line makes an ear, yet the polygon is not rejected as one with two corners
    // is. It gets the fan from corner 0, whose flat triangles keep the expected count of 3 * (5 -
    // 2) = 9 indices.
    EXPECT_EQ(record.polygonTriangleCorners[0], (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
}

TEST(MapResultToPolygonCorners, SharedCornersTakeTheLastTriangle)
{
    ObjectRecord record;
    record.polygonDegrees = {4};
    record.polygonTriangleCorners = {{0, 1, 2, 0, 2, 3}};
    // Runs parallel to the triangle corners above. Corner 0 is first given 10 and then 20, corner
    // 2 first 12 and then 22, so the second triangle decides both. Corners 1 and 3 occur once and
    // keep 11 and 23.
    record.resultTriangleUVIndices = {10, 11, 12, 20, 22, 23};
    MapResultToPolygonCorners(record);
    ASSERT_EQ(record.resultPolygonUVIndices.size(), 1u);
    EXPECT_EQ(record.resultPolygonUVIndices[0], (std::vector<uint32_t>{20, 11, 22, 23}));
}

TEST(MapResultToPolygonCorners, NeverLetsAnUnusedCornerOut)
{
    // A triangulation that skips corner 1 (two triangles over corners 0, 2, 3).
    ObjectRecord record;
    record.polygonDegrees = {4, 3};
    // The second polygon's corners start at 4, after the four of the first, and its result values
    // start at position 6. A mapping that lost either offset would not give 8, 9, 10 below.
    record.polygonTriangleCorners = {{0, 2, 3, 0, 2, 3}, {4, 5, 6}};
    record.resultTriangleUVIndices = {5, 6, 7, 5, 6, 7, 8, 9, 10};
    MapResultToPolygonCorners(record);
    // Which index the skipped corner receives is left open. It only has to be a real one, because
    // NoIndex in a result would be used as a vertex number.
    for (const auto& polygon : record.resultPolygonUVIndices)
        for (uint32_t index : polygon)
            EXPECT_NE(index, NoIndex);
    EXPECT_EQ(record.resultPolygonUVIndices[1], (std::vector<uint32_t>{8, 9, 10}));
}

// The exported triangulation on small fixtures.
struct TriangulateCase {
    const char* name;
    uvtest::TestObject object;
    // Expected number of indices, which is three for each triangle.
    size_t values;
};

// The order of the cases matters: the areas expected in SmallFixtures are matched to them by
// position.
std::vector<TriangulateCase> TriangulateCases()
{
    std::vector<TriangulateCase> cases;
    uvtest::TestObject quad;
    quad.AddPolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    cases.push_back({"quad", quad, 6});
    uvtest::TestObject pentagon;
    pentagon.AddPolygon({{0, 0, 0}, {2, 0, 0}, {2.5, 1, 0}, {1, 2, 0}, {-0.5, 1, 0}},
                        {{0, 0}, {1, 0}, {1, 1}, {0.5, 2}, {0, 1}});
    cases.push_back({"pentagon", pentagon, 9});
    uvtest::TestObject lShape;
    lShape.AddPolygon({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}},
                      {{0, 0}, {1, 0}, {1, 0.5}, {0.5, 0.5}, {0.5, 1}, {0, 1}});
    cases.push_back({"concave L", lShape, 12});
    uvtest::TestObject notch;
    notch.AddPolygon({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {1.6, 3, 0}, {1.6, 0.4, 0}, {1.4, 0.4, 0}, {1.4, 3, 0},
                      {0, 3, 0}},
                     {{0, 0}, {1, 0}, {1, 1}, {0.53, 1}, {0.53, 0.13}, {0.47, 0.13}, {0.47, 1}, {0, 1}});
    cases.push_back({"polygon with a notch", notch, 18});
    cases.push_back({"cube", uvtest::MakeCube(), 36});
    // The first polygon is a valid triangle, but the second has only two corners, and that empties
    // the result for the whole object.
    uvtest::TestObject degreeTwo;
    degreeTwo.AddPolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0}, {1, 0}, {1, 1}});
    degreeTwo.AddPolygon({{0, 0, 0}, {1, 0, 0}}, {{0, 0}, {1, 0}});
    cases.push_back({"degree-2 polygon", degreeTwo, 0});
    return cases;
}

// The indices name geometry vertices directly, not polygon corners, so they address the coordinate
// array in steps of three. With a count of 0 the pointer is not read and may be null.
double SurfaceArea(const uvtest::TestObject& object, const uint32_t* triangles, uint32_t count)
{
    double area = 0.0;
    for (uint32_t t = 0; t < count; t += 3) {
        auto p = [&](uint32_t k) {
            const uint32_t v = triangles[t + k];
            return Vector3{object.geoVertices[3 * v], object.geoVertices[3 * v + 1], object.geoVertices[3 * v + 2]};
        };
        area += TriangleArea(p(0), p(1), p(2));
    }
    return area;
}

TEST(TriangulatePolygons, SmallFixtures)
{
    // The notch is 0.2 wide and 2.6 deep, so its polygon covers 9 - 0.52 = 8.48. A fan across it
    // or across the L would give a larger sum.
    const std::vector<double> expectedArea = {1.0, 4.0, 3.0, 8.48, 6.0, 0.0};
    std::vector<TriangulateCase> cases = TriangulateCases();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        StrandelLib::SimpleLibObject view = cases[i].object.View();
        // An arbitrary start value, so the case that expects 0 passes only if the call writes the
        // count.
        uint32_t count = 12345;
        uint32_t* buffer = nullptr;
        StrandelLib::TriangulatePolygons(&view, &count, &buffer);
        EXPECT_EQ(count, cases[i].values);
        for (uint32_t k = 0; k < count; ++k)
            EXPECT_LT(buffer[k], view.numGeoVertices);
        EXPECT_NEAR(SurfaceArea(cases[i].object, buffer, count), expectedArea[i], 1e-9);
        // The caller owns the buffer and returns it here. Passing the address lets the function
        // reset the pointer, so it cannot be used or freed again by mistake.
        StrandelLib::FreeIndexBuffer(&buffer);
        EXPECT_EQ(buffer, nullptr);
    }
}

TEST(TriangulatePolygons, InconsistentObjectsGiveAnEmptyList)
{
    const std::vector<std::pair<const char*, std::function<void(StrandelLib::SimpleLibObject&)>>> breaks = {
        {"geometry index out of range", [](auto& v) { v.numGeoVertices = 2; }},
        {"UV index out of range", [](auto& v) { v.numUVVertices = 1; }},
        {"degrees exceed the corners", [](auto& v) { v.numGeoIndices = 3; }},
        {"null geometry indices", [](auto& v) { v.geoIndices = nullptr; }},
        {"null UV vertices", [](auto& v) { v.uvVertices = nullptr; }},
    };
    for (const auto& [name, breakIt] : breaks) {
        SCOPED_TRACE(name);
        uvtest::TestObject object = uvtest::MakeQuadGrid(2, 2);
        StrandelLib::SimpleLibObject view = object.View();
        // Only the view is changed, and each round builds a new object, so one broken field is
        // tested at a time.
        breakIt(view);
        uint32_t count = 7;
        uint32_t* buffer = nullptr;
        StrandelLib::TriangulatePolygons(&view, &count, &buffer);
        EXPECT_EQ(count, 0u);
        // Releasing must also work after a rejected call, so callers need no separate path for it.
        StrandelLib::FreeIndexBuffer(&buffer);
    }
    StrandelLib::FreeIndexBuffer(nullptr);
}

} // namespace
