/*
 * Checks single steps of CmdHandler without running the engine: turning request options into
 * engine options, building the engine's view of the objects, copying results back and limiting
 * progress messages. The tests fill handler.objects directly instead of decoding a request.
 * CmdResultStorage has one slot per object, and the index ties each slot to its object, so it must
 * be resized to the number of objects before prepareLibObjects or writeResultsToGeometryData is
 * called.
 */
#include "CmdHandler.h"
#include "CmdTestMessages.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace {

using StrandelLib::StrandelLibOptions;

// A change to default request options and a test on the engine options that come out.
struct OptionCase {
    const char* what;
    std::function<void(CmdOptions&)> set;
    std::function<bool(const StrandelLibOptions&)> holds;
};

TEST(CmdPackOptions, MapsRequestOptionsOntoTheEngine)
{
    const double nan = std::nan("");
    // Sizes are held between 1 and 32768; negative or non-finite padding and density become 0. The
    // small integers behave as if cut to a signed byte first: 256 becomes 0, 257 becomes 1 and 255
    // becomes -1. What is left is then limited, so packMode 7 ends as 1 and rotation 7 as 3.
    const OptionCase cases[] = {
        {"defaults", [](CmdOptions&) {},
         [](const StrandelLibOptions& e) {
             // Density is 0 here because useDensity is off by default; the "density unused" case
             // shows that a value sent without the flag is dropped.
             return e.width == 1024 && e.height == 1024 && e.padding == 2.0 && e.density == 0.0 && e.packMode == 0
                 && !e.combine && e.rotation == 1 && e.preRotate && !e.fullRotation && e.rescale && e.tilesX == 1
                 && e.tilesY == 1;
         }},
        {"width 0", [](CmdOptions& o) { o.width = 0; }, [](const StrandelLibOptions& e) { return e.width == 1; }},
        {"width 40000", [](CmdOptions& o) { o.width = 40000; }, [](const StrandelLibOptions& e) { return e.width == 32768; }},
        {"height 0", [](CmdOptions& o) { o.height = 0; }, [](const StrandelLibOptions& e) { return e.height == 1; }},
        {"padding -3", [](CmdOptions& o) { o.padding = -3; }, [](const StrandelLibOptions& e) { return e.padding == 0.0; }},
        {"padding NaN", [=](CmdOptions& o) { o.padding = nan; }, [](const StrandelLibOptions& e) { return e.padding == 0.0; }},
        {"padding +inf", [](CmdOptions& o) { o.padding = INFINITY; }, [](const StrandelLibOptions& e) { return e.padding == 0.0; }},
        {"density unused", [](CmdOptions& o) { o.density = 300; }, [](const StrandelLibOptions& e) { return e.density == 0.0; }},
        {"density used", [](CmdOptions& o) { o.useDensity = true; o.density = 300; },
         [](const StrandelLibOptions& e) { return e.density == 300.0; }},
        {"density -1", [](CmdOptions& o) { o.useDensity = true; o.density = -1; },
         [](const StrandelLibOptions& e) { return e.density == 0.0; }},
        {"density NaN", [=](CmdOptions& o) { o.useDensity = true; o.density = nan; },
         [](const StrandelLibOptions& e) { return e.density == 0.0; }},
        {"density inf", [](CmdOptions& o) { o.useDensity = true; o.density = INFINITY; },
         [](const StrandelLibOptions& e) { return e.density == 0.0; }},
        {"packMode 256", [](CmdOptions& o) { o.packMode = 256; }, [](const StrandelLibOptions& e) { return e.packMode == 0; }},
        {"packMode 7", [](CmdOptions& o) { o.packMode = 7; }, [](const StrandelLibOptions& e) { return e.packMode == 1; }},
        {"rotation 7", [](CmdOptions& o) { o.rotation = 7; }, [](const StrandelLibOptions& e) { return e.rotation == 3; }},
        {"rotation 256", [](CmdOptions& o) { o.rotation = 256; }, [](const StrandelLibOptions& e) { return e.rotation == 0; }},
        {"tilesX 257", [](CmdOptions& o) { o.tilesX = 257; }, [](const StrandelLibOptions& e) { return e.tilesX == 1; }},
        {"tilesY 255", [](CmdOptions& o) { o.tilesY = 255; }, [](const StrandelLibOptions& e) { return e.tilesY == -1; }},
        {"flags", [](CmdOptions& o) { o.combine = true; o.preRotate = false; o.fullRotation = true; o.rescale = false; },
         [](const StrandelLibOptions& e) { return e.combine && !e.preRotate && e.fullRotation && !e.rescale; }},
    };
    for (const OptionCase& c : cases) {
        // Starts from the defaults for each case, so one case cannot influence the next.
        CmdOptions options;
        c.set(options);
        const StrandelLibOptions engine = CmdHandler::createPackOptions(options);
        EXPECT_TRUE(c.holds(engine)) << c.what;
        EXPECT_NE(engine.progressCallback, nullptr);
    }
}

TEST(CmdLibObjects, LockedPolygonsFollowTheUnwrapMode)
{
    // Expected locks for a row of five polygons with polygon 1 pinned. Mode 2 takes the pinned
    // list, mode 3 names all five whatever is pinned, and the other modes lock nothing.
    const std::pair<uint32_t, std::vector<uint32_t>> cases[] = {
        {0, {}}, {1, {}}, {2, {1}}, {3, {0, 1, 2, 3, 4}}, {4, {}},
    };
    for (const auto& [mode, locked] : cases) {
        CmdHandler handler(CmdConverterType::Binary);
        handler.objects = {cmdtest::quadGrid(1, "a", 5, 1)};
        handler.objects[0].options.unwrapMode = mode;
        handler.objects[0].pinned = {1};
        // Must stay alive as long as the prepared objects, which hold pointers into its slots.
        CmdHandler::CmdResultStorage storage;
        storage.resize(1);
        const auto lib = handler.prepareLibObjects(storage);
        ASSERT_EQ(lib.size(), 1u);
        // Read as a pointer and a count; a count of zero gives an empty list without reading
        // through the pointer.
        std::vector<uint32_t> got(lib[0].lockedPolygons, lib[0].lockedPolygons + lib[0].numLockedPolygons);
        EXPECT_EQ(got, locked) << "mode " << mode;
    }
}

// The engine objects borrow from handler.objects and the storage instead of copying. Resizing or
// replacing either one after prepareLibObjects would leave the pointers dangling.
TEST(CmdLibObjects, ViewsPointIntoTheRequestAndTheResultSlots)
{
    CmdHandler handler(CmdConverterType::Binary);
    handler.objects = {cmdtest::quadGrid(1, "a", 2, 1), cmdtest::quadGrid(2, "b", 1, 1)};
    handler.objects[1].customSeams = {0, 1};
    CmdHandler::CmdResultStorage storage;
    storage.resize(2);
    const auto lib = handler.prepareLibObjects(storage);
    const CmdGeometry& second = handler.objects[1];
    // Vertices are handed over as a flat run of doubles starting at the first x, which relies on
    // x, y and z lying next to each other.
    EXPECT_EQ(lib[1].geoVertices, &second.geoVertices[0].x);
    // Counts vertices, not doubles: the four corners of one quad.
    EXPECT_EQ(lib[1].numGeoVertices, 4u);
    EXPECT_EQ(lib[1].geoIndices, second.geoIndices.data());
    EXPECT_EQ(lib[1].numGeoIndices, 4u);
    EXPECT_EQ(lib[1].numPolygons, 1u);
    // Counts the values and not the pairs, so one seam gives 2.
    EXPECT_EQ(lib[1].numCustomSeams, 2u);
    EXPECT_EQ(lib[1].uvVertices, &second.uvVertices[0].x);
    EXPECT_EQ(lib[1].uvIndices, second.uvIndices.data());
    // An object without seams gets a null pointer.
    EXPECT_EQ(lib[0].customSeams, nullptr);
    // Slot 1 belongs to object 1, so what the engine writes through these pointers lands where
    // writeResultsToGeometryData looks for that object.
    EXPECT_EQ(lib[1].resultVertices, &storage.resultVertices[1]);
    EXPECT_EQ(lib[1].numResultVertices, &storage.numResultVertices[1]);
    EXPECT_EQ(lib[1].resultIndices, &storage.resultIndices[1]);
}

TEST(CmdResults, SplitsTheIndicesPerPolygonAndKeepsObjectsWithoutResults)
{
    CmdHandler handler(CmdConverterType::Binary);
    CmdGeometry first;
    // The sizes add up to 6, the number of result indices below. Uneven sizes, including a single
    // corner, show that the split follows them.
    first.polygons = {3, 1, 2};
    CmdGeometry skipped = cmdtest::quadGrid(2, "b", 1, 1);
    handler.objects = {first, skipped};

    // Three doubles per vertex. The odd last value checks that the third coordinate is copied too.
    double vertices[] = {0.1, 0.2, 0.0, 0.3, 0.4, 0.0, 0.5, 0.6, 7.0};
    uint32_t indices[] = {0, 1, 2, 2, 1, 0};
    CmdHandler::CmdResultStorage storage;
    storage.resize(2);
    storage.resultVertices[0] = vertices;
    storage.numResultVertices[0] = 3;
    storage.resultIndices[0] = indices;
    // The second object's slots were not filled, which is how an object without results looks.
    handler.writeResultsToGeometryData(storage);

    const CmdGeometry& packed = handler.objects[0];
    ASSERT_EQ(packed.uvVertices.size(), 3u);
    EXPECT_EQ(packed.uvVertices[2].x, 0.5);
    EXPECT_EQ(packed.uvVertices[2].z, 7.0);
    // The six indices 0 1 2 2 1 0 are cut into runs of 3, 1 and 2.
    EXPECT_EQ(packed.resultUVIndices,
              (std::vector<std::vector<uint32_t>>{{0, 1, 2}, {2}, {1, 0}}));
    // Its original four UVs remain, and the empty result list marks it as having no result.
    EXPECT_EQ(handler.objects[1].uvVertices.size(), 4u);
    EXPECT_TRUE(handler.objects[1].resultUVIndices.empty());
}

TEST(CmdProgress, AtMostOneMessagePerSecond)
{
    using namespace std::chrono_literals;
    const auto start = std::chrono::steady_clock::time_point{} + 100s;
    auto lastSend = start;
    // The order matters, because a call that returns true moves lastSend forward. After the send
    // at 1 s, the calls at 1.5 s and one nanosecond before 2 s are too early, and 2 s is exactly
    // due. The second call at 7 s finds no time passed since the first.
    const std::pair<std::chrono::nanoseconds, bool> calls[] = {
        {0ns, false}, {999'999'999ns, false}, {1s, true}, {1500ms, false}, {1999'999'999ns, false}, {2s, true},
        {7s, true}, {7s, false},
    };
    for (const auto& [after, due] : calls)
        EXPECT_EQ(CmdHandler::isProgressDue(lastSend, start + after), due) << after.count() << " ns";
    // Refused calls must leave lastSend alone; otherwise frequent calls would keep pushing the
    // next message back.
    EXPECT_EQ(lastSend, start + 7s);
}

} // namespace
