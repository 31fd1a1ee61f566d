// Whole pack calls: per-object and combined results, coverage, density, rescaling, the fit into the unit
// square, the overflow warning, per-object configuration and free charts packed around locked polygons.

#include "ChartGenerators.h"
#include "LayoutChecker.h"
#include "PackCall.h"
#include "StatusReports.h"
#include "StrandelLib.h"
#include "TestMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace StrandelLib;
using uvtest::TestObject;

namespace {

using uvtest::RecordStatus;


// Holds one polygon's area twice, in 3D and in UV space. Surface over uv is the inverse square of
// the chart's scale: a unit square drawn 0.2 wide gives 1 / 0.04 = 25, and equal ratios mean equal
// texel density.
struct Area {
    double surface = 0.0;
    double uv = 0.0;
};

// Fan areas per polygon: exact for the convex polygons of these fixtures.
std::vector<Area> PolygonAreas(const TestObject& object)
{
    // Needs a successful pack first, because the UV side is read from the result arrays. The areas
    // come out in polygon order, which lets callers index them by polygon number.
    std::vector<Area> areas;
    // Offset of the current polygon's first corner. It serves both index arrays, since the 3D and
    // result indices run corner by corner in the same order even where their vertex numbers
    // differ.
    size_t corner = 0;
    for (uint32_t degree : object.polygonDegrees) {
        Area area;
        auto geo = [&](uint32_t k) {
            const uint32_t v = object.geoIndices[corner + k];
            return std::array<double, 3>{object.geoVertices[3 * v], object.geoVertices[3 * v + 1],
                                         object.geoVertices[3 * v + 2]};
        };
        auto uv = [&](uint32_t k) {
            // UV vertices are stored three numbers apiece, like positions; the third one is left
            // out of the area.
            const uint32_t v = object.resultIndices[corner + k];
            return std::array<double, 2>{object.resultVertices[3 * v], object.resultVertices[3 * v + 1]};
        };
        // A polygon with n corners splits into n - 2 triangles around corner 0, so a unit quad
        // adds 0.5 for k = 1 and 0.5 for k = 2. A degree below 3 adds nothing and leaves the area
        // at zero.
        for (uint32_t k = 1; k + 1 < degree; ++k) {
            const auto a = geo(0), b = geo(k), c = geo(k + 1);
            const double e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const double e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            const double cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                     e1[0] * e2[1] - e1[1] * e2[0]};
            area.surface += 0.5 * std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
            const auto p = uv(0), q = uv(k), r = uv(k + 1);
            // The absolute value makes a mirrored triangle count as positive area, so a flipped
            // chart measures the same as an unflipped one.
            area.uv += 0.5 * std::fabs((q[0] - p[0]) * (r[1] - p[1]) - (r[0] - p[0]) * (q[1] - p[1]));
        }
        areas.push_back(area);
        corner += degree;
    }
    return areas;
}

// Fixture for whole pack calls. A test fills objects and options, calls Pack(), then reads the
// result arrays, coverage, density, Error() and the recorded status reports.
class PackPipelineTest : public ::testing::Test, protected uvtest::PackCall {
protected:
    // Tests that loop over cases call this again by hand to drop the previous case's reports and
    // options. It leaves the objects alone, which is why those loops also call ClearObjects().
    void SetUp() override
    {
        reports.clear();
        options = uvtest::DefaultOptions();
        options.statusCallback = RecordStatus;
    }
    void TearDown() override { Release(); }

    // A reference to a list that outlives a single test, so without the clear in SetUp() reports
    // from an earlier test would be counted in the next one.
    std::vector<uvtest::StatusReport>& reports = uvtest::StatusReports();
};

TEST_F(PackPipelineTest, ResultArraysMatchEachObjectInBothWays)
{
    objects.push_back(uvtest::MakeQuadGrid(3, 2, 0.1));
    objects.push_back(uvtest::MakeCube());
    objects.push_back(uvtest::MakeRandomCharts(7, 5, 2));
    // The same objects are packed twice without being cleared, so the second pass also checks that
    // results are replaced properly when the mode changes.
    for (bool combine : {false, true}) {
        SCOPED_TRACE(combine ? "combined" : "per object");
        options.combine = combine;
        ASSERT_EQ(Pack(), PackSucceeded) << Error();
        for (const TestObject& object : objects) {
            ASSERT_NE(object.resultIndices, nullptr);
            // Each object must index its own vertex array from 0, also when combined. If one
            // numbering ran across all the objects, the lowest index of the second object would
            // not be 0.
            uint32_t highest = 0;
            uint32_t lowest = UINT32_MAX;
            for (size_t c = 0; c < object.geoIndices.size(); ++c) {
                highest = std::max(highest, object.resultIndices[c]);
                lowest = std::min(lowest, object.resultIndices[c]);
            }
            EXPECT_EQ(lowest, 0u);
            EXPECT_LT(highest, object.numResultVertices);
            const uvtest::LayoutCheck check = uvtest::CheckLayout(Layout(object));
            EXPECT_TRUE(check.allFinite);
            EXPECT_GE(check.minU, 0.0);
            EXPECT_LE(check.maxU, 1.0);
            EXPECT_GE(check.minV, 0.0);
            EXPECT_LE(check.maxV, 1.0);
        }
        // The cube's faces are separate charts, each with four UV vertices of its own.
        EXPECT_EQ(objects[1].numResultVertices, 24u);
        EXPECT_EQ(Layout(objects[1]).chartCount, 6u);
        EXPECT_EQ(Layout(objects[2]).chartCount, 5u);
    }
}

TEST_F(PackPipelineTest, CombinedObjectsShareOneUVSpace)
{
    objects.push_back(uvtest::MakeQuadGrid(1, 1, 0.5, 0.0, 0.0));
    objects.push_back(uvtest::MakeQuadGrid(1, 1, 0.5, 0.5, 0.0));
    // With no padding the expected numbers are exact: two equal squares side by side span 1 by
    // 0.5, so together they cover 0.5 of the shared square.
    options.padding = 0.0;
    options.combine = true;
    ASSERT_EQ(Pack(), PackSucceeded) << Error();
    // Both objects' charts lie in one square side by side, never on top of each other.
    const uvtest::LayoutCheck shared = uvtest::CheckLayout(uvtest::MergeLayouts({Layout(objects[0]), Layout(objects[1])}));
    EXPECT_EQ(shared.chartCount, 2u);
    EXPECT_EQ(shared.overlappingTrianglePairs, 0u);
    EXPECT_GE(shared.minU, 0.0);
    EXPECT_GE(shared.minV, 0.0);
    EXPECT_LE(shared.maxU, 1.0);
    EXPECT_LE(shared.maxV, 1.0);
    EXPECT_NEAR(uvtest::LayoutArea(Layout(objects[0])) + uvtest::LayoutArea(Layout(objects[1])), 0.5, 1e-9)
        << "two equal squares fill half of the square they share";

    // Packed separately, each object gets the whole square to itself. The first reaches u = 1 and
    // the second starts at u = 0, although its input UVs began at 0.5; side by side in one square,
    // both could not hold.
    options.combine = false;
    ASSERT_EQ(Pack(), PackSucceeded) << Error();
    EXPECT_DOUBLE_EQ(uvtest::CheckLayout(Layout(objects[0])).maxU, 1.0);
    EXPECT_DOUBLE_EQ(uvtest::CheckLayout(Layout(objects[1])).minU, 0.0);
}

TEST_F(PackPipelineTest, CoverageAndDensityMatchAnIndependentRecomputation)
{
    objects.push_back(uvtest::MakeRandomCharts(3, 6, 3));
    objects.push_back(uvtest::MakeCube());
    for (const auto& [combine, tilesX] : std::vector<std::pair<bool, int8_t>>{{false, 1}, {true, 1}, {false, 2}}) {
        // The tile count is an int8_t, which a stream would print as a character, hence the
        // conversion to int.
        SCOPED_TRACE(testing::Message() << "combine " << combine << " tilesX " << int(tilesX));
        options.combine = combine;
        options.tilesX = tilesX;
        ASSERT_EQ(Pack(), PackSucceeded) << Error();
        // Both sums run over all the objects, also when each one has its own square, so the
        // reported coverage is a total over the objects and not an average.
        double uvArea = 0.0;
        double surfaceArea = 0.0;
        for (const TestObject& object : objects) {
            for (const Area& area : PolygonAreas(object)) {
                uvArea += area.uv;
                surfaceArea += area.surface;
            }
        }
        // Coverage is spread over the tiles: a UV area of 1.2 on two tiles counts as 0.6.
        EXPECT_NEAR(coverage, uvArea / tilesX, 1e-12);
        // Density is texels per unit of 3D length on a 1024-pixel texture, hence the square root
        // of the area ratio: a UV area of 0.25 for a surface of 1 gives 1024 * 0.5 = 512.
        EXPECT_NEAR(density, 1024.0 * std::sqrt(uvArea / surfaceArea), 1e-9);
        EXPECT_GT(coverage, 0.0);
    }
}

TEST_F(PackPipelineTest, RescalingGivesEveryChartOneTexelDensity)
{
    objects.push_back(uvtest::MakeRandomCharts(11, 8, 2));
    options.rescale = true;
    ASSERT_EQ(Pack(), PackSucceeded) << Error();
    const std::vector<Area> areas = PolygonAreas(objects[0]);
    // The first polygon sets the reference, so the check is about equality between charts and not
    // about a particular density.
    const double reference = areas[0].surface / areas[0].uv;
    for (const Area& area : areas)
        EXPECT_NEAR(area.surface / area.uv / reference, 1.0, 1e-9);

    // Without rescaling the charts keep their different densities.
    options.rescale = false;
    ASSERT_EQ(Pack(), PackSucceeded) << Error();
    const std::vector<Area> kept = PolygonAreas(objects[0]);
    double lowest = 1e300, highest = 0.0;
    for (const Area& area : kept) {
        lowest = std::min(lowest, area.surface / area.uv);
        highest = std::max(highest, area.surface / area.uv);
    }
    // Shows that the fixture really starts with unequal densities. If it did not, the equality
    // check above would pass even when rescaling did nothing.
    EXPECT_GT(highest / lowest, 1.5);
}

TEST_F(PackPipelineTest, SquashedChartDoesNotSetTheLayoutScale)
{
    // Nineteen quads and a unit quad whose UVs are a strip with its corners nearly on one line: the strip
    // gets the length of its 3D side at the others' density, and the others keep one density between them.
    struct Case {
        const char* name;
        double density;
        int8_t tilesX;
    };
    for (const Case& c : std::vector<Case>{{"rescaled", 0.0, 1}, {"target density", 100.0, 1}, {"two tiles", 0.0, 2}}) {
        SCOPED_TRACE(c.name);
        // Restores default options and empties the reports, so that a density or tile count from
        // the previous case does not leak into this one.
        SetUp();
        ClearObjects();
        objects.push_back(uvtest::QuadsWithSquashedUVs(19, 1, 3));
        options.rescale = true;
        options.density = c.density;
        options.tilesX = c.tilesX;
        ASSERT_EQ(Pack(), PackSucceeded) << Error();
        // The text after the macro is evaluated only when the check fails, so reports[0] is not
        // touched while the list is empty.
        EXPECT_TRUE(reports.empty()) << reports[0].text;
        const TestObject& object = objects[0];
        ASSERT_TRUE(uvtest::CheckLayout(Layout(object)).allFinite);
        const std::vector<Area> areas = PolygonAreas(object);
        // One surface-to-UV ratio per tile, because each tile has its own scale. Zero means that
        // no quad of that tile has been seen yet.
        std::vector<double> tileRatio(2, 0.0);
        // Every polygon here is a quad, so polygon p starts at corner 4 * p. The u of that first
        // corner decides the tile: below 1 is the first, anything else the second.
        auto tileOf = [&](uint32_t polygon) { return object.resultVertices[3 * object.resultIndices[4 * polygon]] < 1.0 ? 0 : 1; };
        for (uint32_t p = 0; p < 19; ++p) {
            double& reference = tileRatio[tileOf(p)];
            const double ratio = areas[p].surface / areas[p].uv;
            reference = reference == 0.0 ? ratio : reference;
            EXPECT_NEAR(ratio / reference, 1.0, 1e-9) << "quad " << p;
        }
        // Bounding box of the squashed quad, which is polygon 19, right after the nineteen normal
        // ones. Its area is nearly zero and gives no usable ratio, so its length is measured
        // instead.
        double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
        for (uint32_t k = 0; k < 4; ++k) {
            const uint32_t v = object.resultIndices[4 * 19 + k];
            for (int axis = 0; axis < 2; ++axis) {
                low[axis] = std::min(low[axis], object.resultVertices[3 * v + axis]);
                high[axis] = std::max(high[axis], object.resultVertices[3 * v + axis]);
            }
        }
        const double stripLength = std::max(high[0] - low[0], high[1] - low[1]);
        // The strip is compared with the normal quads of its own tile, so at least one of them
        // must have landed there. Otherwise the ratio would still be 0 and the next check would
        // mean nothing.
        ASSERT_GT(tileRatio[tileOf(19)], 0.0);
        // The square root of an area ratio turns a UV length back into a 3D length. With a ratio
        // of 25, a strip 0.2 long gives 0.2 * 5 = 1, the side of the unit quad.
        EXPECT_NEAR(stripLength * std::sqrt(tileRatio[tileOf(19)]), 1.0, 1e-9) << "the length of its 3D side";
    }

    // The layout is as full as the one of the nineteen quads alone.
    ClearObjects();
    objects.push_back(uvtest::QuadsWithSquashedUVs(19, 0, 3));
    // Clears the tile count left by the last case. Both packs below have to run with the same
    // options for their coverages to be comparable.
    options = uvtest::DefaultOptions();
    options.rescale = true;
    ASSERT_EQ(Pack(), PackSucceeded) << Error();
    const double alone = coverage;
    ClearObjects();
    objects.push_back(uvtest::QuadsWithSquashedUVs(19, 1, 3));
    ASSERT_EQ(Pack(), PackSucceeded) << Error();
    // Had the strip been scaled to match its surface area, it would have become extremely long and
    // shrunk everything else when the layout was fitted. A loss of at most 5 percent rules that
    // out.
    EXPECT_GT(coverage, 0.95 * alone);
}

TEST_F(PackPipelineTest, TargetDensityIsMetWithoutFitting)
{
    objects.push_back(uvtest::MakeRandomCharts(5, 4, 2));
    // With 40 texels per unit on 1024 pixels, a 3D length of 1 becomes 40 / 1024, about 0.039, in
    // UV space. This size is kept as it is and not stretched to fill the square.
    options.density = 40.0;
    options.rescale = false;  // a target density rescales anyway
    ASSERT_EQ(Pack(), PackSucceeded) << Error();
    for (const Area& area : PolygonAreas(objects[0]))
        EXPECT_NEAR(1024.0 * std::sqrt(area.uv / area.surface), 40.0, 1e-9);
    EXPECT_NEAR(density, 40.0, 1e-9);
}

TEST_F(PackPipelineTest, FittedLayoutKeepsHalfThePaddingFromTheBorder)
{
    struct Case {
        uint32_t width, height;
        double padding;
    };
    objects.push_back(uvtest::MakeQuadGrid(4, 2, 0.2, 0.3, 0.1));
    for (const Case& c : std::vector<Case>{{1024, 1024, 8.0}, {1024, 1024, 0.0}, {2048, 1024, 16.0}}) {
        SCOPED_TRACE(c.width);
        options.width = c.width;
        options.height = c.height;
        options.padding = c.padding;
        ASSERT_EQ(Pack(), PackSucceeded) << Error();
        // Half the padding in pixels, divided by the longer texture side. Padding 8 on 1024 and
        // padding 16 on 2048 both give 4 / 1024 = 0.00390625.
        const double margin = c.padding / 2.0 / std::max(c.width, c.height);
        const uvtest::LayoutCheck check = uvtest::CheckLayout(Layout(objects[0]));
        EXPECT_NEAR(check.minU, margin, 1e-12);
        EXPECT_NEAR(check.minV, margin, 1e-12);
        // 4 x 2 quads: u is the larger extent on a square texture; on 2048 x 1024, v is doubled and both
        // extents are equal.
        EXPECT_NEAR(check.maxU, 1.0 - margin, 1e-12);
        // On a square texture the 4 by 2 grid is half as high as it is wide, so the margin cancels
        // out and the top lands on 0.5 for every padding.
        const double expectedMaxV = c.width == c.height ? margin + (1.0 - 2 * margin) / 2.0 : 1.0 - margin;
        EXPECT_NEAR(check.maxV, expectedMaxV, 1e-12);
        // The reports are not cleared between these cases, so the check also covers the cases that
        // ran before.
        EXPECT_TRUE(reports.empty());
    }
}

// A small chart that fits at every density and size, packed first: a warning must name the object after it.
TestObject SmallFittingChart()
{
    TestObject small;
    uvtest::AddGridChart(small, 1, 1, 0.05, 0.1, 0.0, 0.0);
    return small;
}

// An overflow is a warning and not a failure: the call succeeds, reports once with type 1 and
// still writes the layout. Fitting pulls in UVs that start at offset 3, whereas a target density
// or locked polygons can leave the layout outside the square.
TEST_F(PackPipelineTest, OverflowWarningComesExactlyWhenTheLayoutLeavesTheSquareAndNamesTheObject)
{
    struct Case {
        const char* name;
        double density;
        double uvOffset;
        bool lockAll;
        bool combine;
        bool warns;
    };
    // At density 2000 a 3D length of 1 becomes 2000 / 1024, about 1.95 in UV, too long for the
    // square; at 10 it is about 0.01. Locked at offset 0.2, the grid spans 0.2 to 0.4 and stays
    // inside, while at 1.5 it lies outside.
    for (const Case& c : std::vector<Case>{{"fitted", 0.0, 3.0, false, false, false},
                                           {"small target density", 10.0, 0.0, false, false, false},
                                           {"large target density", 2000.0, 0.0, false, false, true},
                                           {"large target density, combined", 2000.0, 0.0, false, true, true},
                                           {"locked inside", 0.0, 0.2, true, false, false},
                                           {"locked outside", 0.0, 1.5, true, false, true}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        ClearObjects();
        // Takes position 0, so a report that used a default or a wrong index could not pass for
        // the expected 1.
        objects.push_back(SmallFittingChart());
        objects.push_back(uvtest::MakeQuadGrid(2, 2, 0.1, c.uvOffset, c.uvOffset));
        if (c.lockAll)
            objects[1].lockedPolygons = {0, 1, 2, 3};
        options.density = c.density;
        options.combine = c.combine;
        ASSERT_EQ(Pack(), PackSucceeded) << Error();
        if (c.warns) {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0].type, 1);
            EXPECT_EQ(reports[0].objectIndex, c.combine ? -1 : 1)
                << "the object's position; -1 for the objects packed together";
            EXPECT_EQ(reports[0].text, "Overflow in the UV space detected");
        } else {
            EXPECT_TRUE(reports.empty()) << reports[0].text;
        }
        EXPECT_NE(objects[1].resultVertices, nullptr) << "the results are still written";
    }
}

TEST_F(PackPipelineTest, ChartsThatThePaddingLeavesNoRoomForArePackedWithAWarningNamingTheObject)
{
    struct Case {
        const char* name;
        uint32_t size;
        bool warns;
    };
    // 300 one-triangle charts with 2 pixels between them: a 48-pixel texture leaves them less than a pixel
    // each, a 512-pixel texture plenty.
    for (const Case& c : std::vector<Case>{{"no room", 48, true}, {"room", 512, false}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        ClearObjects();
        objects.push_back(SmallFittingChart());
        objects.push_back(uvtest::GenerateCharts(uvtest::SeparateTriangles(300), 4));
        options.width = options.height = c.size;
        ASSERT_EQ(Pack(), PackSucceeded) << Error();
        // Only reports of type 1 are counted, so the test does not depend on whether reports of
        // other types arrive.
        std::vector<uvtest::StatusReport> warnings;
        for (const uvtest::StatusReport& report : reports)
            if (report.type == 1)
                warnings.push_back(report);
        if (c.warns) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0].objectIndex, 1) << "the object's position";
            EXPECT_EQ(warnings[0].text, "The padding and resolution leave no room for 300 charts");
        } else {
            EXPECT_TRUE(warnings.empty()) << warnings[0].text;
        }
        // The layout is still written, fitted into the square with the padding kept.
        ASSERT_NE(objects[1].resultVertices, nullptr);
        // The layout is checked against the texture size and padding that were asked for, in both
        // cases: running out of room may shrink the charts but may not break the padding.
        uvtest::PackingPromise promise;
        promise.width = promise.height = c.size;
        promise.paddingPixels = options.padding;
        const uvtest::PackedLayoutReport report = uvtest::CheckPackedLayout(Layout(objects[1]), promise);
        EXPECT_TRUE(report.Ok()) << report.Summary();
    }
}

TEST_F(PackPipelineTest, FailureNamesTheObjectThatEndedTheCall)
{
    // The first object can be packed, so the failure arises at position 1 and the reported index
    // is distinct from the first object's. The report carries type 2 and the same text that
    // Error() returns.
    objects.push_back(uvtest::MakeQuadGrid(2, 2));
    objects.push_back(uvtest::MakeQuadGrid(2, 2, 0.0, 0.5, 0.5));  // every UV on one point
    EXPECT_EQ(Pack(), PackFailed);
    EXPECT_EQ(Error(), "UV map has area of zero. Unable to repack.");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].type, 2);
    EXPECT_EQ(reports[0].objectIndex, 1) << "the failing object's position";
    EXPECT_EQ(reports[0].text, Error());
}

TEST_F(PackPipelineTest, ResultsDoNotDependOnObjectOrder)
{
    // A Keep object (every polygon locked) must keep its UVs whether or not a Pack object came before it.
    TestObject keep = uvtest::MakeQuadGrid(2, 2, 0.1, 0.6, 0.6);
    keep.lockedPolygons = {0, 1, 2, 3};
    const TestObject pack = uvtest::MakeQuadGrid(3, 1, 0.2, 0.0, 0.0);

    // Holds the kept object's UVs once for each order, listed per corner. The result may number
    // its vertices differently from the input, so comparing vertex arrays directly would test the
    // numbering too.
    std::vector<std::vector<double>> keepResults;
    for (bool keepFirst : {true, false}) {
        ClearObjects();
        objects.push_back(keepFirst ? keep : pack);
        objects.push_back(keepFirst ? pack : keep);
        ASSERT_EQ(Pack(), PackSucceeded) << Error();
        const TestObject& kept = objects[keepFirst ? 0 : 1];
        std::vector<double> perCorner;
        for (size_t c = 0; c < kept.uvIndices.size(); ++c) {
            perCorner.push_back(kept.resultVertices[3 * kept.resultIndices[c]]);
            perCorner.push_back(kept.resultVertices[3 * kept.resultIndices[c] + 1]);
            // Each corner is looked up through the input indices on one side and the result
            // indices on the other, which pairs the same corner in both.
            EXPECT_DOUBLE_EQ(perCorner[2 * c], kept.uvVertices[3 * kept.uvIndices[c]]);
            EXPECT_DOUBLE_EQ(perCorner[2 * c + 1], kept.uvVertices[3 * kept.uvIndices[c] + 1]);
        }
        keepResults.push_back(perCorner);
        // The Pack object is fitted whatever came before it.
        EXPECT_NEAR(uvtest::CheckLayout(Layout(objects[keepFirst ? 1 : 0])).minU, 1.0 / 1024.0, 1e-12);
    }
    EXPECT_EQ(keepResults[0], keepResults[1]);
}

TEST_F(PackPipelineTest, ZeroAreaUVsFailWithTheirText)
{
    for (bool rescale : {false, true}) {
        for (bool combine : {false, true}) {
            SCOPED_TRACE(testing::Message() << "rescale " << rescale << " combine " << combine);
            ClearObjects();
            objects.push_back(uvtest::MakeQuadGrid(2, 2, 0.0, 0.5, 0.5));  // every UV on one point
            options.rescale = rescale;
            options.combine = combine;
            EXPECT_EQ(Pack(), PackFailed);
            EXPECT_EQ(Error(), "UV map has area of zero. Unable to repack.");
            // A failed call hands out no result array, so callers must check the return value
            // before they read one.
            EXPECT_EQ(objects[0].resultVertices, nullptr);
        }
    }
    // A line is as flat as a point.
    ClearObjects();
    TestObject line = uvtest::MakeQuadGrid(2, 1, 0.1);
    // Sets the second number of each UV vertex, its v, to one value. The grid keeps its width but
    // loses its height, so every polygon has area zero. The loops above have left rescale and
    // combine on for this pack.
    for (size_t v = 1; v < line.uvVertices.size(); v += 3)
        line.uvVertices[v] = 0.25;
    objects.push_back(line);
    EXPECT_EQ(Pack(), PackFailed);
    EXPECT_EQ(Error(), "UV map has area of zero. Unable to repack.");
}

// Areas are products of two lengths, so they leave the range of doubles long before the lengths
// do. Each cause must end in its own message and not in an infinite or NaN layout.
TEST_F(PackPipelineTest, AreasOutOfTheRangeOfDoublesFailWithTheirCause)
{
    struct Case {
        const char* name;
        double positionScale;
        double uvScale;
        double density;
        int8_t tilesX;
        const char* text;
    };
    const char* const uvOverflow = "UV map area is too large to compute: the UV coordinates overflow. Unable to repack.";
    const char* const uvUnderflow =
        "UV map area is too small to compute: the UV coordinates lie too close together. Unable to repack.";
    const char* const surfaceOverflow =
        "Surface area is too large to compute: the vertex positions overflow. Unable to repack.";
    const char* const noSurface =
        "Surface has area of zero or too small to compute: no texel density can be measured. Unable to repack.";
    const char* const densityOverflow = "Texel density is too large: the rescaled UV map overflows. Unable to repack.";
    const char* const densityUnderflow =
        "Texel density is too small: the rescaled UV map has no area left to compute. Unable to repack.";
    // Doubles run from about 4.9e-324 to 1.8e308. Lengths near 1e200 give areas near 1e400, which
    // become infinite, and lengths near 1e-200 give 1e-400, which becomes 0. Density 1e-160 is the
    // subtle case: the scale 1e-160 / 1024 is still a valid number, but its square, about 1e-326,
    // is not.
    for (const Case& c : std::vector<Case>{{"positions near 1e200", 1e200, 1.0, 0.0, 1, surfaceOverflow},
                                           {"positions near 1e-200", 1e-200, 1.0, 0.0, 1, noSurface},
                                           {"UVs scaled by 1e-300", 1.0, 1e-300, 0.0, 1, uvUnderflow},
                                           {"UVs scaled by 1e-300 on tiles", 1.0, 1e-300, 0.0, 2, uvUnderflow},
                                           {"UVs scaled by 1e200", 1.0, 1e200, 0.0, 1, uvOverflow},
                                           {"density 1e300", 1.0, 1.0, 1e300, 1, densityOverflow},
                                           {"density 1e300 on tiles", 1.0, 1.0, 1e300, 2, densityOverflow},
                                           {"density 1e-300", 1.0, 1.0, 1e-300, 1, densityUnderflow},
                                           {"density 1e-160", 1.0, 1.0, 1e-160, 1, densityUnderflow},
                                           {"density 1e-300 on tiles", 1.0, 1.0, 1e-300, 2, densityUnderflow}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        ClearObjects();
        objects.push_back(uvtest::MakeRandomCharts(3, 5, 2));
        // Positions and UVs are scaled apart from each other, so that each case has a single cause
        // and the message can be tied to it.
        for (double& value : objects[0].geoVertices)
            value *= c.positionScale;
        for (double& value : objects[0].uvVertices)
            value *= c.uvScale;
        options.rescale = true;
        options.density = c.density;
        options.tilesX = c.tilesX;
        EXPECT_EQ(Pack(), PackFailed);
        EXPECT_EQ(Error(), c.text);
        EXPECT_EQ(objects[0].resultVertices, nullptr);
    }
}

TEST_F(PackPipelineTest, TiledRunsRescaleEvenWithoutTheSwitchAndNormaliseEveryTileOnItsOwn)
{
    objects.push_back(uvtest::MakeRandomCharts(13, 8, 2));
    options.tilesX = 2;
    // Left off on purpose: with more than one tile the charts must still be brought to a common
    // density.
    options.rescale = false;
    ASSERT_EQ(Pack(), PackSucceeded) << Error();
    // The charts sharing a tile have one texel density; each tile has its own scale.
    const std::vector<Area> areas = PolygonAreas(objects[0]);
    // Despite its name, this holds surface over UV area, so a larger value means fewer texels per
    // unit. The first polygon found in a tile sets that tile's reference.
    std::vector<double> tileDensity(2, 0.0);
    size_t corner = 0;
    for (size_t p = 0; p < areas.size(); ++p) {
        const double u = objects[0].resultVertices[3 * objects[0].resultIndices[corner]];
        // Moves on only after the first corner's u has been read. The step is the polygon's own
        // degree, since these charts need not consist of quads alone.
        corner += objects[0].polygonDegrees[p];
        double& reference = tileDensity[u < 1.0 ? 0 : 1];
        const double ratio = areas[p].surface / areas[p].uv;
        if (reference == 0.0)
            reference = ratio;
        EXPECT_NEAR(ratio / reference, 1.0, 1e-9);
    }
    // The reference stays 0 when no polygon lands in the second tile, and then the checks above
    // would have tested a single tile.
    EXPECT_GT(tileDensity[1], 0.0) << "both tiles are used";
    EXPECT_TRUE(uvtest::CheckLayout(Layout(objects[0])).allFinite);
}

// Appends a square chart whose polygon is locked.
void AddLockedSquare(TestObject& object, double u, double v, double side)
{
    // Must come before the chart is added, because the current count is the index the new polygon
    // will get. On an empty object the first call locks polygon 0 and the second locks polygon 1.
    object.lockedPolygons.push_back(object.PolygonCount());
    uvtest::AddGridChart(object, 1, 1, side, side, u, v, static_cast<double>(object.PolygonCount()) + 50.0);
}

// Every corner of a locked polygon keeps its input UV exactly.
void ExpectLockedUnchanged(const TestObject& object)
{
    size_t corner = 0;
    for (uint32_t p = 0; p < object.polygonDegrees.size(); ++p) {
        const uint32_t degree = object.polygonDegrees[p];
        const bool locked = std::find(object.lockedPolygons.begin(), object.lockedPolygons.end(), p) !=
                            object.lockedPolygons.end();
        // An unlocked polygon skips this loop but still advances the corner offset below;
        // otherwise every later polygon would be compared at the wrong corners.
        for (uint32_t k = 0; locked && k < degree; ++k) {
            const uint32_t in = object.uvIndices[corner + k];
            const uint32_t out = object.resultIndices[corner + k];
            // Compared for exact equality, without a tolerance: locked UVs must be passed through
            // as they are, and even a rounding error from scaling them there and back would fail.
            EXPECT_EQ(object.resultVertices[3 * out], object.uvVertices[3 * in]) << "polygon " << p;
            EXPECT_EQ(object.resultVertices[3 * out + 1], object.uvVertices[3 * in + 1]) << "polygon " << p;
        }
        corner += degree;
    }
}


TEST_F(PackPipelineTest, FreeChartsFillTheSquareAroundLockedCharts)
{
    // Free charts fill the square around locked polygons, keep the padding from them, and a square with no
    // free space ends the search with the overflow warning.
    struct Case {
        const char* name;
        bool combine;
        bool withKeep;   // combined: the locked charts come as a separate Keep object
        bool thinStrip;  // a long strip among squares
        bool fits;
    };
    for (const Case& c : std::vector<Case>{{"locked chart in one object", false, false, false, true},
                                           {"a long strip among squares", false, false, true, true},
                                           {"combined with a Keep object", true, true, false, true},
                                           {"combined without locked objects", true, false, false, true},
                                           {"free space exhausted", false, false, false, false}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        ClearObjects();
        TestObject free = uvtest::MakeRandomCharts(7, 12, 2);
        if (c.thinStrip) {
            uvtest::AddGridChart(free, 12, 1, 1.0, 0.04, 0.0, 0.0, 30.0);
            uvtest::AddGridChart(free, 1, 1, 1.0, 0.21, 0.0, 0.0, 40.0);
        }
        // The locked square covers 0.35 to 0.65 in u and 0.4 to 0.7 in v, in the middle of the
        // layout, so the free charts have to be placed around it.
        if (!c.combine && c.fits)
            AddLockedSquare(free, 0.35, 0.4, 0.3);
        // Locks the whole unit square, which leaves no free space inside it.
        if (!c.fits)
            AddLockedSquare(free, 0.0, 0.0, 1.0);
        objects.push_back(free);
        if (c.combine) {
            objects.push_back(uvtest::MakeRandomCharts(11, 5, 1));
            if (c.withKeep) {
                TestObject keep;
                // The two locked squares must not touch each other, since the overlap count below
                // includes locked charts: one spans 0.5 to 0.75 by 0.1 to 0.35, the other 0.1 to
                // 0.3 by 0.6 to 0.8.
                AddLockedSquare(keep, 0.5, 0.1, 0.25);
                AddLockedSquare(keep, 0.1, 0.6, 0.2);
                objects.push_back(keep);
            }
        }
        options.combine = c.combine;
        ASSERT_EQ(Pack(), PackSucceeded) << Error();

        std::vector<uvtest::ResultLayout> layouts;
        for (const TestObject& object : objects) {
            ExpectLockedUnchanged(object);
            layouts.push_back(Layout(object));
        }
        // Merging puts the charts of all the objects into one layout, so overlaps and gaps are
        // also found between charts of different objects.
        const uvtest::ResultLayout merged = uvtest::MergeLayouts(layouts);
        const uvtest::LayoutCheck check = uvtest::CheckLayout(merged);
        EXPECT_TRUE(check.allFinite);
        // Checked before the exhausted case leaves the loop. With the whole square locked, the
        // free charts must then lie outside it and not on top of the locked one.
        EXPECT_EQ(check.overlappingTrianglePairs, 0u) << "free charts never overlap locked or free charts";
        if (!c.fits) {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0].text, "Overflow in the UV space detected");
            continue;
        }
        EXPECT_TRUE(reports.empty()) << reports[0].text;
        EXPECT_GE(check.minU, 0.0);
        EXPECT_GE(check.minV, 0.0);
        EXPECT_LE(check.maxU, 1.0);
        EXPECT_LE(check.maxV, 1.0);
        // The padding of 2 pixels holds between every two charts, locked ones included.
        const double padding = options.padding / 1024.0;
        // The required gap is 2 / 1024 = 0.001953125. The relative slack of one millionth allows
        // for rounding when the charts are moved and scaled.
        EXPECT_GE(uvtest::MinimumChartGap(merged, 2.0 * padding), padding * (1.0 - 1e-6));
    }
}

} // namespace
