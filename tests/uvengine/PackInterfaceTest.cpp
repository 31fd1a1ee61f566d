// Result codes, error texts and status reports of the plain-function interface.

#include "PackCall.h"
#include "StatusReports.h"
#include "StrandelLib.h"
#include "TestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

using namespace StrandelLib;
using uvtest::DefaultOptions;
using uvtest::TestObject;

namespace {

using uvtest::RecordStatus;

int32_t cancelAnswer = 0;
int progressCalls = 0;

// The count lets a test prove that the engine asked at all, since an engine that never asks would
// also never cancel.
int32_t AnswerProgress(double) { ++progressCalls; return cancelAnswer; }

// Results stay in the objects until Release() or the next Pack().
class PackInterfaceTest : public ::testing::Test, protected uvtest::PackCall {
protected:
    // Also called by hand between the rows of the table tests. It resets options and reports but
    // leaves objects and tweaks alone, so those tests clear them separately.
    void SetUp() override
    {
        reports.clear();
        cancelAnswer = 0;
        progressCalls = 0;
        options = DefaultOptions();
        options.statusCallback = RecordStatus;
    }
    void TearDown() override { Release(); }

    // Refers to the shared list that RecordStatus fills, because a plain callback cannot reach the
    // fixture.
    std::vector<uvtest::StatusReport>& reports = uvtest::StatusReports();
};

TEST_F(PackInterfaceTest, CountZeroIsInvalidWithoutText)
{
    // No object was added, so the count passed on is zero.
    EXPECT_EQ(Pack(), PackInvalidInput);
    EXPECT_EQ(errorText, nullptr);
    EXPECT_EQ(coverage, 0.0);
    EXPECT_EQ(density, 0.0);
}

TEST_F(PackInterfaceTest, BadErrorTextArgumentWritesNothing)
{
    objects.push_back(uvtest::MakeQuadGrid(2, 2));
    SimpleLibObject view = objects.front().View();
    char sentinel[] = "caller text";
    char* held = sentinel;
    // The pointer already holds a text. The engine must refuse it, since storing its own text
    // there would lose the caller's.
    EXPECT_EQ(PackObjects(&options, &view, 1, &held, &coverage, &density), PackBadErrorText);
    EXPECT_EQ(held, sentinel);
    EXPECT_EQ(objects.front().resultVertices, nullptr);
    EXPECT_EQ(coverage, 0.0);
    // A missing address for the text is refused with the same code.
    EXPECT_EQ(PackObjects(&options, &view, 1, nullptr, &coverage, &density), PackBadErrorText);
    EXPECT_TRUE(reports.empty());
}

struct OptionsCase {
    const char* name;
    // A std::function is needed because some rows capture a NaN or an infinity, which a plain
    // function pointer cannot carry.
    std::function<void(StrandelLibOptions&)> change;
    const char* reason;  // null: valid
};

TEST_F(PackInterfaceTest, InvalidOptionsGiveTheFirstFailingReason)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The row with two faults fixes the order of the checks: size comes before pack mode. A
    // padding equal to the width is already too large, and 2000 fits a width of 4096 but not the
    // default height. The byte 255 reads as -1 in a signed tile count. Negative padding and
    // negative density are valid.
    const std::vector<OptionsCase> cases = {
        {"width 0", [](auto& o) { o.width = 0; }, "Width or height is invalid."},
        {"height 0", [](auto& o) { o.height = 0; }, "Width or height is invalid."},
        {"width 0 and packMode 5", [](auto& o) { o.width = 0; o.packMode = 5; }, "Width or height is invalid."},
        {"padding equal to width", [](auto& o) { o.padding = 1024.0; }, "Padding exceeds width or height."},
        {"padding above height", [](auto& o) { o.width = 4096; o.padding = 2000.0; },
         "Padding exceeds width or height."},
        {"padding NaN", [nan](auto& o) { o.padding = nan; }, "Padding is not a finite number."},
        {"padding infinite", [inf](auto& o) { o.padding = inf; }, "Padding is not a finite number."},
        {"padding minus infinity", [inf](auto& o) { o.padding = -inf; }, "Padding is not a finite number."},
        {"density NaN", [nan](auto& o) { o.density = nan; }, "Density is not a finite number."},
        {"density infinite", [inf](auto& o) { o.density = inf; }, "Density is not a finite number."},
        {"packMode 2", [](auto& o) { o.packMode = 2; }, "Unknown packMode specified."},
        {"rotation 4", [](auto& o) { o.rotation = 4; }, "Invalid rotation value specified."},
        {"tilesX byte 255", [](auto& o) { o.tilesX = static_cast<int8_t>(255); },
         "The provided tiles grid is smaller than 1*1."},
        {"tilesY 0", [](auto& o) { o.tilesY = 0; }, "The provided tiles grid is smaller than 1*1."},
        {"padding 2 on 1024", [](auto& o) { o.padding = 2.0; }, nullptr},
        {"negative padding", [](auto& o) { o.padding = -5.0; }, nullptr},
        {"negative density", [](auto& o) { o.density = -1.0; }, nullptr},
    };
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the option changed by the previous row, so that each row fails for its own
        // reason.
        SetUp();
        objects.clear();
        objects.push_back(uvtest::MakeQuadGrid(2, 2));
        c.change(options);
        const int32_t result = Pack();
        if (c.reason == nullptr) {
            EXPECT_EQ(result, PackSucceeded) << Error();
            EXPECT_EQ(errorText, nullptr);
        } else {
            EXPECT_EQ(result, PackInvalidInput);
            EXPECT_EQ(Error(), std::string("Provided options are invalid: ") + c.reason);
            // Options are checked before any object is worked on, so nothing is allocated and no
            // object is reported.
            EXPECT_EQ(objects.front().resultVertices, nullptr);
            EXPECT_TRUE(reports.empty());
        }
        Release();
    }
}

TEST_F(PackInterfaceTest, NegativePaddingCountsAsNoPadding)
{
    objects.push_back(uvtest::MakeQuadGrid(2, 2));
    options.padding = -50.0;
    ASSERT_EQ(Pack(), PackSucceeded) << Error();
    const TestObject& object = objects.front();
    // The extremes start at the opposite ends, so they reach 0 and 1 only if result vertices lie
    // there.
    double minU = 1.0, maxU = 0.0;
    for (uint32_t v = 0; v < object.numResultVertices; ++v) {
        minU = std::min(minU, object.resultVertices[3 * v]);
        maxU = std::max(maxU, object.resultVertices[3 * v]);
    }
    EXPECT_DOUBLE_EQ(minU, 0.0);
    EXPECT_DOUBLE_EQ(maxU, 1.0);
}

struct ObjectCase {
    const char* name;
    // Gets the object that owns the arrays and the view that the engine reads. A row can change
    // either, but a vector given new contents also needs its pointer set again in the view.
    std::function<void(TestObject&, SimpleLibObject&)> change;
    const char* message;
};

TEST_F(PackInterfaceTest, InvalidObjectsAreReportedAndSkipped)
{
    static uint32_t bigDegrees[2] = {0x80000000u, 0x80000004u};  // wraps to 4 in 32 bits
    // An address the engine never allocated, standing in for an occupied result variable. It is
    // compared and not read. The variables are static so that the lambdas can use them without a
    // capture.
    static double* occupiedVertices = reinterpret_cast<double*>(&bigDegrees);
    static uint32_t* occupiedIndices = bigDegrees;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<ObjectCase> cases = {
        {"geo index out of range", [](auto&, auto& v) { v.numGeoVertices = 3; },
         "Invalid geoIndices input data was encountered. "},
        {"corners without geometry vertices", [](auto&, auto& v) { v.numGeoVertices = 0; },
         "Invalid geoIndices input data was encountered. "},
        {"null geoIndices", [](auto&, auto& v) { v.geoIndices = nullptr; },
         "Invalid geoIndices input data was encountered. "},
        {"degree sum differs", [](auto&, auto& v) { v.numPolygons = 0; },
         "Invalid polygonDegrees input data was encountered. "},
        {"degree sum wraps in 32 bits", [](auto& o, auto& v) {
             o.polygonDegrees = {bigDegrees[0], bigDegrees[1]};
             v.polygonDegrees = o.polygonDegrees.data();
             v.numPolygons = 2;
             // The true sum of the degrees is 0x100000004. Added up in 32 bits it would equal this
             // 4 and pass, so the engine has to sum in a wider type.
             v.numGeoIndices = 4;
         }, "Invalid polygonDegrees input data was encountered. "},
        {"a polygon of two corners", [](auto& o, auto& v) {
             // 4 + 2 + 6 + 4 is 16, the same as four quads. The check of the sum passes and the
             // row reaches the check of the single degrees.
             o.polygonDegrees = {4, 2, 6, 4};  // same corner count
             v.polygonDegrees = o.polygonDegrees.data();
         }, "Polygon 1 has fewer than 3 corners."},
        {"a polygon of no corner", [](auto& o, auto& v) {
             // A trailing degree of 0 leaves the sum at 16, so again only the check of the single
             // degrees can catch it.
             o.polygonDegrees = {4, 4, 4, 4, 0};
             v.polygonDegrees = o.polygonDegrees.data();
             v.numPolygons = 5;
         }, "Polygon 4 has fewer than 3 corners."},
        {"no UV vertices", [](auto&, auto& v) { v.numUVVertices = 0; }, "No uv data provided for this object."},
        {"null uvIndices", [](auto&, auto& v) { v.uvIndices = nullptr; }, "No uv data provided for this object."},
        {"null uvVertices", [](auto&, auto& v) { v.uvVertices = nullptr; }, "No uv data provided for this object."},
        {"geo and UV both bad", [](auto&, auto& v) { v.numGeoVertices = 1; v.uvIndices = nullptr; },
         "Invalid geoIndices input data was encountered. "},
        {"UV index out of range", [](auto&, auto& v) { v.numUVVertices = 2; },
         "Invalid uvIndices input data was encountered. "},
        {"locked polygon out of range", [](auto& o, auto& v) {
             // The 2 x 2 grid has polygons 0 to 3, so 4 is the first index out of range.
             o.lockedPolygons = {4};
             v.lockedPolygons = o.lockedPolygons.data();
             v.numLockedPolygons = 1;
         }, "Invalid lockedPolygons input data was encountered. "},
        {"locked polygons without polygons", [](auto& o, auto& v) {
             o.lockedPolygons = {0};
             v.lockedPolygons = o.lockedPolygons.data();
             v.numLockedPolygons = 1;
             v.numPolygons = 0;
             // With no polygons the degree sum is 0, so the corner count must be 0 too; otherwise
             // the earlier degree check would answer first.
             v.numGeoIndices = 0;
         }, "Invalid lockedPolygons input data was encountered. "},
        {"NaN position", [nan](auto& o, auto&) { o.geoVertices[4] = nan; },
         "Invalid geoVertices input data was encountered. "},
        {"infinite UV", [](auto& o, auto&) { o.uvVertices[0] = std::numeric_limits<double>::infinity(); },
         "Invalid uvVertices input data was encountered. "},
        {"null resultVertices", [](auto&, auto& v) { v.resultVertices = nullptr; },
         "An invalid pointer for resultVertices was provided."},
        {"occupied resultVertices", [](auto&, auto& v) { *v.resultVertices = occupiedVertices; },
         "An invalid pointer for resultVertices was provided."},
        {"occupied resultIndices", [](auto&, auto& v) { *v.resultIndices = occupiedIndices; },
         "An invalid pointer for resultIndices was provided."},
        {"null numResultVertices", [](auto&, auto& v) { v.numResultVertices = nullptr; },
         "An invalid pointer for numResultVertices was provided."},
    };
    for (const ObjectCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        objects.clear();
        tweaks.clear();
        // Object 0 stays valid, so the call as a whole succeeds and the single report must concern
        // object 1.
        objects.push_back(uvtest::MakeQuadGrid(2, 2));
        objects.push_back(uvtest::MakeQuadGrid(2, 2));
        // The tweak is applied to the view of object 1 inside Pack. It captures the row and the
        // objects by reference, which is why the list is emptied before each new row.
        tweaks.push_back({1, [&](SimpleLibObject& view) { c.change(objects[1], view); }});
        EXPECT_EQ(Pack(), PackSucceeded) << Error();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].type, 1);
        EXPECT_EQ(reports[0].objectIndex, 1);
        EXPECT_EQ(reports[0].text, c.message);
        EXPECT_NE(objects[0].resultVertices, nullptr);
        // The engine neither wrote into nor released the skipped object's variables.
        if (views[1].resultVertices != nullptr && *views[1].resultVertices != occupiedVertices) {
            EXPECT_EQ(objects[1].resultVertices, nullptr);
        }
        // The check is left out where the row itself took the variable away or filled it.
        if (views[1].resultIndices != nullptr && *views[1].resultIndices != occupiedIndices) {
            EXPECT_EQ(objects[1].resultIndices, nullptr);
        }
        // The caller's own pointers are the caller's to clear before releasing.
        objects[1].resultVertices = nullptr;
        objects[1].resultIndices = nullptr;
        Release();
    }
}

TEST_F(PackInterfaceTest, ObjectThreeOfFiveInvalid)
{
    for (int i = 0; i < 5; ++i)
        objects.push_back(uvtest::MakeQuadGrid(2 + i, 2));
    // A gap in the middle shows that the report carries the caller's index and that the results
    // after the skipped object do not shift.
    tweaks.push_back({3, [](SimpleLibObject& view) { view.numUVVertices = 0; }});
    ASSERT_EQ(Pack(), PackSucceeded) << Error();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].objectIndex, 3);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        if (i == 3) {
            EXPECT_EQ(objects[i].resultVertices, nullptr);
            EXPECT_EQ(objects[i].resultIndices, nullptr);
        } else {
            EXPECT_NE(objects[i].resultVertices, nullptr);
            EXPECT_NE(objects[i].resultIndices, nullptr);
            EXPECT_GT(objects[i].numResultVertices, 0u);
        }
    }
}

TEST_F(PackInterfaceTest, AllObjectsInvalidGivesOneReportEachAndNoText)
{
    for (int i = 0; i < 3; ++i) {
        objects.push_back(uvtest::MakeQuadGrid(1, 1));
        // The view loses its UV indices while the object keeps them.
        tweaks.push_back({static_cast<size_t>(i), [](SimpleLibObject& view) { view.uvIndices = nullptr; }});
    }
    // With no valid object left the result is invalid input without a text; the reasons went out
    // through the status reports.
    EXPECT_EQ(Pack(), PackInvalidInput);
    EXPECT_EQ(errorText, nullptr);
    ASSERT_EQ(reports.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reports[i].objectIndex, i);

    // Without a status callback they are skipped silently.
    SetUp();
    // Objects and tweaks are still those from above, so the same three objects are refused again.
    options.statusCallback = nullptr;
    EXPECT_EQ(Pack(), PackInvalidInput);
    EXPECT_TRUE(reports.empty());
}

TEST_F(PackInterfaceTest, ObjectWithoutPolygonsFailsInThePipeline)
{
    objects.push_back(uvtest::MakeQuadGrid(1, 1));
    // One UV vertex and one UV index get the object past the check for missing UV data. It counts
    // as valid and fails later, hence PackFailed and not PackInvalidInput.
    TestObject empty;
    empty.AddUVVertex(0.0, 0.0);
    empty.uvIndices = {0};  // present, though no corner reads it
    objects.push_back(empty);
    EXPECT_EQ(Pack(), PackFailed);
    EXPECT_EQ(Error(), "Could not resolve geometry adjacency for mesh");

    Release();
    // The combined run takes another path and ends with the general text for the same object.
    options.combine = true;
    EXPECT_EQ(Pack(), PackFailed);
    EXPECT_EQ(Error(), "Unknown error. Check input data for correctness.");
}

TEST_F(PackInterfaceTest, CancelReleasesOnlyWhatTheCallAllocated)
{
    // Object 1 is skipped for its occupied result variable: a pointer the engine never allocated. Releasing
    // it on cancel would corrupt the heap (the sanitizer build catches a free of this stack address).
    double callerOwned[3] = {1.0, 2.0, 3.0};
    objects.push_back(uvtest::MakeQuadGrid(2, 2));
    objects.push_back(uvtest::MakeQuadGrid(2, 2));
    objects[1].resultVertices = callerOwned;
    options.progressCallback = AnswerProgress;
    // An answer of 1 cancels at the first progress call.
    cancelAnswer = 1;
    EXPECT_EQ(Pack(), PackCanceled);
    EXPECT_GT(progressCalls, 0);
    EXPECT_EQ(errorText, nullptr);
    // A canceled call hands out nothing: results that were already allocated are released and the
    // pointers are null again.
    EXPECT_EQ(objects[0].resultVertices, nullptr);
    EXPECT_EQ(objects[0].resultIndices, nullptr);
    EXPECT_EQ(objects[1].resultVertices, callerOwned);
    EXPECT_EQ(coverage, -1.0) << "coverage is not stored on cancel";
    // TearDown releases the results, and it would try to free this stack array if the pointer
    // stayed.
    objects[1].resultVertices = nullptr;
}

std::vector<std::string> packerTexts;
// Keeps the running messages of type 3, which announce the packing, and drops the rest.
void RecordPackerText(int32_t type, int32_t, const char* text)
{
    if (type == 3)
        packerTexts.push_back(text);
}

TEST_F(PackInterfaceTest, ACancelIsNoticedBeforeThePackerStarts)
{
    objects.push_back(uvtest::MakeCopiesSharingOneUVLayout(60));
    options.progressCallback = AnswerProgress;
    options.statusCallback = RecordPackerText;
    packerTexts.clear();
    cancelAnswer = 1;
    EXPECT_EQ(Pack(), PackCanceled);
    EXPECT_GT(progressCalls, 0);
    // Searching backwards from position 0 finds the word only at the start of the text, which
    // makes this a test for a prefix.
    for (const std::string& text : packerTexts)
        EXPECT_NE(text.rfind("Packing ", 0), 0u) << "the packer started before the cancel was noticed";

    // Without the cancel every copy is a chart of its own.
    cancelAnswer = 0;
    // The second run appends to the same list, so the last text is the one that counts. The copies
    // share one UV layout and must still be counted as 60 charts and not as one.
    ASSERT_EQ(Pack(), PackSucceeded);
    ASSERT_FALSE(packerTexts.empty());
    EXPECT_EQ(packerTexts.back(), "Packing 60 charts");
}

TEST_F(PackInterfaceTest, OnlyAnAnswerOfOneCancels)
{
    objects.push_back(uvtest::MakeQuadGrid(2, 2));
    options.progressCallback = AnswerProgress;
    cancelAnswer = 2;
    EXPECT_EQ(Pack(), PackSucceeded);
    // Shows that the engine did receive the answer 2 and went on regardless.
    EXPECT_GT(progressCalls, 0);
}

TEST_F(PackInterfaceTest, FreePackResultsLeavesEverythingNull)
{
    objects.push_back(uvtest::MakeQuadGrid(2, 2));
    objects.push_back(uvtest::MakeCube());
    ASSERT_EQ(Pack(), PackSucceeded);
    // Read before the release, to compare with the value left afterwards.
    const uint32_t counted = objects[0].numResultVertices;
    Release();
    for (const TestObject& object : objects) {
        EXPECT_EQ(object.resultVertices, nullptr);
        EXPECT_EQ(object.resultIndices, nullptr);
    }
    EXPECT_EQ(objects[0].numResultVertices, counted) << "the count is left as it was";

    // A text alone is released with a count of 0.
    options.width = 0;
    // Fails on the options, so there is a text to release but no results.
    EXPECT_EQ(Pack(), PackInvalidInput);
    ASSERT_NE(errorText, nullptr);
    FreePackResults(nullptr, 0, &errorText);
    EXPECT_EQ(errorText, nullptr);
}

TEST_F(PackInterfaceTest, MissingOptionsOrObjectsAreInvalidInput)
{
    objects.push_back(uvtest::MakeQuadGrid(1, 1));
    SimpleLibObject view = objects.front().View();
    EXPECT_EQ(PackObjects(nullptr, &view, 1, &errorText, &coverage, &density), PackInvalidInput);
    EXPECT_EQ(Error(), "Provided options are invalid: No options were provided.");
    // The text has to be released before the next call, which would otherwise refuse the occupied
    // pointer with PackBadErrorText.
    FreePackResults(nullptr, 0, &errorText);
    // A count of 3 without an array is refused before any object is read. Coverage and density may
    // be null, and no text is written.
    EXPECT_EQ(PackObjects(&options, nullptr, 3, &errorText, nullptr, nullptr), PackInvalidInput);
    EXPECT_EQ(errorText, nullptr);
}

TEST_F(PackInterfaceTest, LibraryCode) { EXPECT_EQ(GetLibraryCode(), 10800); }

} // namespace
