// Import of valid objects, locked triangle corners and locked charts.

#include "EngineConfiguration.h"
#include "TestMeshes.h"
#include "Unwrapper/ObjectAnalysis.h"
#include "Unwrapper/ObjectImport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace StrandelUnwrapper;

namespace {

TEST(ImportObjects, OneRecordPerValidPositionInOrder)
{
    std::vector<uvtest::TestObject> objects = {uvtest::MakeQuadGrid(1, 1), uvtest::MakeCube(), uvtest::MakeQuadGrid(2, 1)};
    std::vector<StrandelLib::SimpleLibObject> views;
    for (auto& object : objects)
        views.push_back(object.View());
    uint32_t seams[4] = {0, 1, 1, 2};
    views[2].customSeams = seams;
    views[2].numCustomSeams = 4;

    // The list names the objects that passed validation; object 1 is left out. The second record
    // still carries index 2, the place in the caller's array, so results can find their way back.
    const std::vector<ObjectRecord> records = ImportObjects(UnwrapperConfig{}, views.data(), {0, 2});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].objectIndex, 0u);
    EXPECT_EQ(records[1].objectIndex, 2u);
    EXPECT_EQ(records[1].geoIndices, objects[2].geoIndices);
    EXPECT_EQ(records[1].polygonDegrees, objects[2].polygonDegrees);
    EXPECT_EQ(records[1].uvVertices.size(), objects[2].UVVertexCount());
    // Import copies the polygons and leaves the triangles to AnalyzeObjectData.
    EXPECT_TRUE(records[1].triangleGeoIndices.empty());
    EXPECT_EQ(objects[2].resultVertices, nullptr);
}

TEST(CollectLockedTriangleCorners, ListsTheCornersOfLockedPolygons)
{
    struct Case {
        std::vector<uint32_t> locked;
        std::vector<uint32_t> corners;
    };
    // The quad splits into two triangles with corners 0 to 5, and the triangle that follows has
    // corners 6 to 8. The list {1, 0, 1} comes out in polygon order, and the polygon named twice
    // is listed twice.
    for (const Case& c : std::vector<Case>{{{}, {}}, {{1}, {6, 7, 8}}, {{1, 0, 1}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 6, 7, 8}}}) {
        uvtest::TestObject object;
        object.AddPolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        object.AddPolygon({{2, 0, 0}, {3, 0, 0}, {2, 1, 0}}, {{0, 0}, {1, 0}, {0, 1}});
        object.lockedPolygons = c.locked;
        ObjectRecord record = ImportObject(object.View(), 0);
        // The analysis has to come first, since it makes the triangles whose corners are
        // collected.
        ASSERT_TRUE(AnalyzeObjectData(record));
        CollectLockedTriangleCorners(record);
        EXPECT_EQ(record.lockedCorners, c.corners);
    }
}

TEST(MarkLockedCharts, LocksAWholeChart)
{
    UnwrapperMesh mesh;
    // Corner 12 is the first corner of triangle 4 and locks its whole chart. Corner 13 belongs to
    // the same triangle and must not add the chart's triangles again.
    mesh.lockedCorners = {3 * 4 + 1, 3 * 4};  // triangle 4, chart 2
    std::vector<uint32_t> charts = {1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3};
    MarkLockedCharts(mesh, charts);
    EXPECT_EQ(mesh.lockedChartTriangles, (std::vector<uint32_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    UnwrapperMesh unlocked;
    unlocked.lockedCorners = {1};  // not a triangle's first corner
    MarkLockedCharts(unlocked, charts);
    EXPECT_TRUE(unlocked.lockedChartTriangles.empty());
}

} // namespace
