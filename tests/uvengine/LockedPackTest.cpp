// Packing free charts around locked polygons: locked UVs stay bit-identical, free charts avoid them with the
// padding and stay inside the square when they fit, and a square with no free space ends with the warning.

#include "LayoutChecker.h"
#include "StrandelLib.h"
#include "TestMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

using namespace StrandelLib;
using uvtest::TestObject;

namespace {

std::vector<std::string> warnings;
void RecordWarnings(int32_t type, int32_t, const char* text)
{
    // Type 3 carries running messages such as the number of charts being packed. They are left out
    // so that an empty list means there was no complaint.
    if (type != 3)
        warnings.push_back(text);
}

// Appends a square chart whose polygon is locked.
void AddLockedSquare(TestObject& object, double u, double v, double side)
{
    // The count before the append is the index the new polygon will get, so this line must come
    // before AddGridChart.
    object.lockedPolygons.push_back(object.PolygonCount());
    uvtest::AddGridChart(object, 1, 1, side, side, u, v, static_cast<double>(object.PolygonCount()) + 50.0);
}

class LockedPackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        warnings.clear();
        options = uvtest::DefaultOptions();
        options.statusCallback = RecordWarnings;
    }
    void TearDown() override { Release(); }

    // Results of an earlier call are released first, because the engine skips an object whose
    // result variables are occupied. The release needs the old views, so they are cleared
    // afterwards.
    int32_t Pack()
    {
        Release();
        views.clear();
        for (TestObject& object : objects)
            views.push_back(object.View());
        return PackObjects(&options, views.data(), static_cast<uint32_t>(views.size()), &errorText, &coverage,
                           &density);
    }
    void Release() { FreePackResults(views.data(), static_cast<uint32_t>(views.size()), &errorText); }
    // Results are freed through the views, and the views point into the objects. Dropping the
    // objects first would leave the release with dangling pointers.
    void ClearObjects()
    {
        Release();
        views.clear();
        objects.clear();
    }
    uvtest::ResultLayout Layout(const TestObject& object) const
    {
        return uvtest::LayoutFromResults(object.resultVertices, object.numResultVertices, object.resultIndices,
                                         object.polygonDegrees);
    }
    std::string Error() const { return errorText ? errorText : ""; }

    // Every corner of a locked polygon keeps its input UV exactly.
    static void ExpectLockedUnchanged(const TestObject& object)
    {
        // Corners of consecutive polygons lie one after another, so this offset has to advance
        // past unlocked polygons too. After two quads the third polygon starts at corner 8.
        size_t corner = 0;
        for (uint32_t p = 0; p < object.polygonDegrees.size(); ++p) {
            const uint32_t degree = object.polygonDegrees[p];
            const bool locked = std::find(object.lockedPolygons.begin(), object.lockedPolygons.end(), p) !=
                                object.lockedPolygons.end();
            for (uint32_t k = 0; locked && k < degree; ++k) {
                const uint32_t in = object.uvIndices[corner + k];
                const uint32_t out = object.resultIndices[corner + k];
                // A vertex takes three numbers; u and v are compared exactly, without a tolerance,
                // and the third is not checked.
                EXPECT_EQ(object.resultVertices[3 * out], object.uvVertices[3 * in]) << "polygon " << p;
                EXPECT_EQ(object.resultVertices[3 * out + 1], object.uvVertices[3 * in + 1]) << "polygon " << p;
            }
            corner += degree;
        }
    }

    StrandelLibOptions options{};
    // A deque keeps its elements in place when more are appended, so pointers into an object stay
    // valid.
    std::deque<TestObject> objects;
    std::vector<SimpleLibObject> views;
    char* errorText = nullptr;
    double coverage = 0.0;
    double density = 0.0;
};

} // namespace

TEST_F(LockedPackTest, FreeChartsFillTheSquareAroundLockedCharts)
{
    struct Case {
        const char* name;
        bool combine;    // the locked chart comes as a separate Keep object
        bool thinStrip;  // a long strip among squares
        bool fits;
    };
    for (const Case& c : std::vector<Case>{{"locked chart in one object", false, false, true},
                                           {"a long strip among squares", false, true, true},
                                           {"combined with a Keep object", true, false, true},
                                           {"combined without locked objects", true, false, true},
                                           {"free space exhausted", false, false, false}}) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp once per test, not per row, so options and warnings are reset
        // here by hand.
        SetUp();
        ClearObjects();
        TestObject free = uvtest::MakeRandomCharts(7, 12, 2);
        if (c.thinStrip) {
            uvtest::AddGridChart(free, 12, 1, 1.0, 0.04, 0.0, 0.0, 30.0);
            uvtest::AddGridChart(free, 1, 1, 1.0, 0.21, 0.0, 0.0, 40.0);
        }
        // The row's name takes part in the logic: the word "without" leaves out the Keep object.
        // Renaming a row can change what it tests.
        const bool withKeep = c.combine && std::string(c.name).find("without") == std::string::npos;
        if (!c.combine && c.fits)
            AddLockedSquare(free, 0.35, 0.4, 0.3);
        // The locked square covers the whole unit square, so the free charts have nowhere to go
        // inside it.
        if (!c.fits)
            AddLockedSquare(free, 0.0, 0.0, 1.0);
        // The object is copied into the deque, so all its charts must have been added by now.
        objects.push_back(free);
        if (c.combine) {
            objects.push_back(uvtest::MakeRandomCharts(11, 5, 1));
            if (withKeep) {
                TestObject keep;
                AddLockedSquare(keep, 0.5, 0.1, 0.25);
                AddLockedSquare(keep, 0.1, 0.6, 0.2);
                objects.push_back(keep);
            }
        }
        options.combine = c.combine;
        // Running out of space is a warning and not a failure, so the last row has to return
        // success as well.
        ASSERT_EQ(Pack(), PackSucceeded) << Error();

        std::vector<uvtest::ResultLayout> layouts;
        for (const TestObject& object : objects) {
            ExpectLockedUnchanged(object);
            layouts.push_back(Layout(object));
        }
        // Checking one object at a time would miss overlaps between objects, so the layouts are
        // merged first.
        const uvtest::ResultLayout merged = uvtest::MergeLayouts(layouts);
        const uvtest::LayoutCheck check = uvtest::CheckLayout(merged);
        EXPECT_TRUE(check.allFinite);
        EXPECT_EQ(check.overlappingTrianglePairs, 0u) << "free charts never overlap locked or free charts";
        if (!c.fits) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], "Overflow in the UV space detected");
            // A layout without overlaps around a full locked square has its free charts outside
            // the square. The bounds below cannot hold for this row.
            continue;
        }
        // The message is evaluated only when the check fails, so reading the first warning from an
        // empty list cannot happen.
        EXPECT_TRUE(warnings.empty()) << warnings[0];
        EXPECT_GE(check.minU, 0.0);
        EXPECT_GE(check.minV, 0.0);
        EXPECT_LE(check.maxU, 1.0);
        EXPECT_LE(check.maxV, 1.0);
        // The padding of 2 pixels holds between every two charts, locked ones included.
        const double padding = options.padding / 1024.0;
        // The search radius is twice the padding, since larger gaps read as the radius and need no
        // exact value. The tiny relative slack absorbs rounding.
        EXPECT_GE(uvtest::MinimumChartGap(merged, 2.0 * padding), padding * (1.0 - 1e-6));
    }
}
