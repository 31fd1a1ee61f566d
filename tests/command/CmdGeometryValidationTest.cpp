/*
 * Checks CmdGeometry::validate, which tests an object's lists against each other and fills in
 * missing UVs. Each test starts from the valid mesh of twoPolygons, changes it, and looks at the
 * returned flag, the error text and the lists afterwards. Because validate can rewrite the UV
 * lists, a fresh mesh is built for each case.
 */
#include "CmdExpectedTexts.h"
#include "CmdRecords.h"
#include "CmdTestMessages.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

// One triangle and one quad over five positions, with UVs of their own.
CmdGeometry twoPolygons()
{
    CmdGeometry object;
    object.name = "Mesh";
    object.geoVertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}};
    // The first three corners belong to the triangle, the next four (0, 2, 3, 4) to the quad.
    // uvIndices runs parallel to this list, one entry per corner.
    object.geoIndices = {0, 1, 2, 0, 2, 3, 4};
    object.polygons = {3, 4};
    object.uvVertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    object.uvIndices = {0, 1, 2, 0, 2, 3, 1};
    return object;
}

// One way to damage the valid mesh, with the reason validate must then give.
struct Case {
    const char* what;
    std::function<void(CmdGeometry&)> breakIt;
    std::string reason;
};

TEST(CmdGeometryValidate, ReportsTheFirstFailingCheck)
{
    // The sizes 0xffffffff and 8 add up to 4294967303; a 32-bit sum would wrap to 7 and wrongly
    // match the seven corners. The last case breaks two rules at once, sizes and an index of 99,
    // and must report the sizes, because index ranges are checked later.
    const Case cases[] = {
        {"no positions", [](CmdGeometry& o) { o.geoVertices.clear(); },
         "it has no vertex positions (geoVertices is empty)."},
        {"no corners", [](CmdGeometry& o) { o.geoIndices.clear(); }, "it has no polygon corners (geoIndices is empty)."},
        {"no polygons", [](CmdGeometry& o) { o.polygons.clear(); }, "it has no polygons (polygons is empty)."},
        {"fewer UV indices", [](CmdGeometry& o) { o.uvIndices.pop_back(); },
         "geoIndices has 7 entries but uvIndices has 6 entries; both need one entry per polygon corner."},
        {"odd seams", [](CmdGeometry& o) { o.customSeams = {1, 2, 3}; },
         "customSeams holds an odd number of values; seams are pairs of position indices."},
        {"polygon sizes", [](CmdGeometry& o) { o.polygons = {3, 5}; },
         "the polygon sizes add up to 8 corners (geoIndices has 7)."},
        {"sizes summed in 64 bits", [](CmdGeometry& o) { o.polygons = {0xffffffffu, 8}; },
         "the polygon sizes add up to 4294967303 corners (geoIndices has 7)."},
        {"position index", [](CmdGeometry& o) { o.geoIndices[5] = 5; },
         "geoIndices holds the out-of-range position index 5."},
        {"UV index", [](CmdGeometry& o) { o.uvIndices[6] = 4000000000u; },
         "uvIndices holds the out-of-range UV vertex index 4000000000."},
        {"seam index", [](CmdGeometry& o) { o.customSeams = {0, 5}; },
         "customSeams holds the out-of-range position index 5; seams must join existing positions."},
        {"pinned in mode 2", [](CmdGeometry& o) { o.options.unwrapMode = 2; o.pinned = {1, 2}; },
         "pinned holds the out-of-range polygon number 2."},
        {"sizes before ranges", [](CmdGeometry& o) { o.polygons = {3}; o.geoIndices[0] = 99; },
         "the polygon sizes add up to 3 corners (geoIndices has 7)."},
    };
    for (const Case& c : cases) {
        CmdGeometry object = twoPolygons();
        c.breakIt(object);
        EXPECT_FALSE(object.validate()) << c.what;
        // The whole message is compared, including the object's name, so a change of wording in
        // validate has to be made here too.
        EXPECT_EQ(object.error, cmdtest::objectText("Mesh", c.reason)) << c.what;
    }
}

TEST(CmdGeometryValidate, AcceptsAValidObjectAndLeavesItAsItWas)
{
    CmdGeometry object = twoPolygons();
    // Position 4 is the last of five and polygon 1 the last of two, so both limits are tested from
    // the allowed side.
    object.customSeams = {0, 4};
    object.options.unwrapMode = 2;
    object.pinned = {0, 1};
    EXPECT_TRUE(object.validate()) << object.error;
    EXPECT_TRUE(object.error.empty());
    // Still the object's own four UVs; had they been replaced from the positions there would be
    // five.
    EXPECT_EQ(object.uvVertices.size(), 4u);
}

TEST(CmdGeometryValidate, PinnedIsOnlyCheckedWhereItIsUsed)
{
    for (uint32_t mode : {0u, 1u, 3u, 4u}) {
        CmdGeometry object = twoPolygons();
        object.options.unwrapMode = mode;
        // There is no polygon 77. Mode 2 is the one that reads pinned, so in these modes the entry
        // must not cause a refusal.
        object.pinned = {77};
        EXPECT_TRUE(object.validate()) << "mode " << mode << ": " << object.error;
    }
}

TEST(CmdGeometryValidate, MissingUVsComeFromThePositions)
{
    // Losing either UV list has the same effect: the remaining one is of no use alone, so both are
    // replaced by the positions and their indices.
    for (bool dropIndices : {false, true}) {
        CmdGeometry object = twoPolygons();
        if (dropIndices)
            object.uvIndices.clear();
        else
            object.uvVertices.clear();
        ASSERT_TRUE(object.validate()) << object.error;
        EXPECT_EQ(object.uvIndices, object.geoIndices);
        ASSERT_EQ(object.uvVertices.size(), 5u);
        EXPECT_EQ(object.uvVertices[4].x, 2.0);
    }
}

TEST(CmdGeometryValidate, NameMayBeEmptyOrBinary)
{
    // The second name holds a zero byte and a byte that is not valid UTF-8; both must reach the
    // error text unchanged and at full length.
    for (const std::string& name : {std::string(), std::string("a\0\xff", 3)}) {
        CmdGeometry object = twoPolygons();
        object.name = name;
        // Makes validation fail, since the name shows up in the error text.
        object.geoVertices.clear();
        EXPECT_FALSE(object.validate());
        EXPECT_EQ(object.error, cmdtest::objectText(name, "it has no vertex positions (geoVertices is empty)."));
    }
}

} // namespace
