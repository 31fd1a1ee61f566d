// Whole pack calls with the packer in place: generated objects and the model files of the Assimp test
// models keep every promise of the layout; objects whose polygons are all locked keep their UVs.

#include "ChartGenerators.h"
#include "PackCall.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

using namespace StrandelLib;

namespace {

// Translates the options of a call into what the checker may demand of its result, so a row of the
// table needs no expected values of its own.
uvtest::PackingPromise PromiseOf(const StrandelLibOptions& options)
{
    uvtest::PackingPromise promise;
    promise.width = options.width;
    promise.height = options.height;
    promise.paddingPixels = options.padding;
    // Each higher rotation setting halves the step: 0 gives 180 degrees, 1 gives 90, 2 gives 45
    // and 3 gives 22.5.
    const double step = 180.0 / double(1u << options.rotation);
    promise.rotationStep = step * std::numbers::pi / 180.0;
    // Counts the turns besides the unturned position, hence the minus one. With rotation 1 that is
    // 180 / 90 - 1 = 1, or 360 / 90 - 1 = 3 with full rotation; rotation 0 without full rotation
    // leaves 0.
    promise.rotationSteps = static_cast<uint32_t>((options.fullRotation ? 360.0 : 180.0) / step) - 1;
    promise.anyRotation = options.preRotate;
    // A target density sets the size of the charts, so the layout is then not held to the unit
    // square.
    promise.insideUnitSquare = options.density <= 0.0;
    promise.motionInPixels = options.density <= 0.0;
    return promise;
}

// Checks each object's own layout, or the shared layout of all objects when they were combined.
void ExpectPromisesKept(const uvtest::PackCall& call, const std::string& what)
{
    // One promise serves all objects of the call; just its reference corners are replaced before a
    // check.
    uvtest::PackingPromise promise = PromiseOf(call.options);
    // Rescaling (asked for, or implied by a target density) gives each chart its own scale.
    const bool rescaled = call.options.rescale || call.options.density > 0.0;
    std::vector<uvtest::ResultLayout> layouts;
    std::vector<std::array<uvtest::LayoutPoint, 3>> references;
    for (const auto& object : call.objects) {
        layouts.push_back(call.Layout(object));
        const auto corners = uvtest::ReferenceCorners(object.uvVertices.data(), object.uvIndices.data(),
                                                      object.polygonDegrees);
        if (!call.options.combine) {
            // The reference corners tie the packed triangles to their input shape. They are left
            // empty when charts are scaled one by one, since the layout then has no common scale
            // to compare with.
            promise.referenceCorners = rescaled ? decltype(corners){} : corners;
            const auto report = uvtest::CheckPackedLayout(layouts.back(), promise);
            EXPECT_TRUE(report.Ok()) << what << ": " << report.Summary();
        }
        // Appended in the same object order as the layouts, because the merged check needs both
        // lists to line up.
        references.insert(references.end(), corners.begin(), corners.end());
    }
    // Combined objects share one square, and an overlap between charts of two objects shows up in
    // the merged layout alone.
    if (call.options.combine) {
        promise.referenceCorners = rescaled ? decltype(references){} : references;
        const auto report = uvtest::CheckPackedLayout(uvtest::MergeLayouts(layouts), promise);
        EXPECT_TRUE(report.Ok()) << what << ": " << report.Summary();
    }
}

} // namespace

TEST(PackObjectsLayout, GeneratedObjectsKeepEveryPromiseThroughTheWholeCall)
{
    struct Row {
        const char* name;
        uvtest::ChartRecipe recipe;
        uint32_t width, height;
        double padding;
        uint8_t rotation;
        bool combine, rescale, preRotate, quality;
        double density;
    };
    // The fields are set by position, so a new field in the struct must be added at the same place
    // in each row. Input shapes are compared in the three rows that have neither rescale nor a
    // density.
    const Row rows[] = {
        {"small charts", uvtest::ManySmallCharts(60), 1024, 1024, 4, 1, false, false, false, false, 0},
        {"mixed, combined", uvtest::MixedCharts(40), 2048, 2048, 8, 2, true, false, false, true, 0},
        {"holes, rescaled", uvtest::ChartsWithHoles(20), 1024, 512, 2, 0, false, true, false, false, 0},
        {"L and U, pre-rotated", uvtest::LAndUShapes(30), 512, 512, 6, 3, false, false, true, false, 0},
        {"slivers, target density", uvtest::SliverCharts(16), 1024, 1024, 4, 1, false, false, false, false, 300},
        {"huge charts, combined and rescaled", uvtest::FewHugeCharts(3, 12), 4096, 4096, 16, 1, true, true, false,
         false, 0},
    };
    uint32_t seed = 0;
    for (const Row& row : rows) {
        uvtest::PackCall call;
        call.options.width = row.width;
        call.options.height = row.height;
        call.options.padding = row.padding;
        call.options.rotation = row.rotation;
        call.options.combine = row.combine;
        call.options.rescale = row.rescale;
        call.options.preRotate = row.preRotate;
        call.options.packMode = row.quality ? 1 : 0;
        call.options.density = row.density;
        // Row n takes seeds 2n - 1 and 2n, so runs repeat exactly, but a row inserted in the
        // middle changes the inputs of those after it.
        call.objects.push_back(uvtest::GenerateCharts(row.recipe, ++seed));
        // The second object gives the combined rows something to combine.
        call.objects.push_back(uvtest::GenerateCharts(uvtest::ManySmallCharts(10), ++seed));
        ASSERT_EQ(call.Pack(), PackSucceeded) << row.name << ": " << call.Error();
        ExpectPromisesKept(call, row.name);
    }
}

TEST(PackObjectsLayout, LockedObjectsAndLockedPolygonsKeepTheirUVs)
{
    uvtest::PackCall keep;
    keep.objects.push_back(uvtest::GenerateCharts(uvtest::ManySmallCharts(5), 3));
    // The reference stays valid because nothing is added to the list after it is taken.
    uvtest::TestObject& object = keep.objects.back();
    for (uint32_t p = 0; p < object.PolygonCount(); ++p)
        object.lockedPolygons.push_back(p);
    ASSERT_EQ(keep.Pack(), PackSucceeded) << keep.Error();
    // Compares corner by corner through both index lists, as the result may number its vertices
    // differently. The equality is exact, with no tolerance; the third value of each vertex is not
    // compared.
    for (size_t c = 0; c < object.uvIndices.size(); ++c) {
        const uint32_t in = object.uvIndices[c];
        const uint32_t out = object.resultIndices[c];
        EXPECT_EQ(object.resultVertices[3 * out], object.uvVertices[3 * in]);
        EXPECT_EQ(object.resultVertices[3 * out + 1], object.uvVertices[3 * in + 1]);
    }

    // Partly locked: the locked polygon stays, the other charts are packed around it.
    uvtest::PackCall partly;
    partly.objects.push_back(uvtest::GenerateCharts(uvtest::ManySmallCharts(5), 4));
    uvtest::TestObject& some = partly.objects.back();
    some.lockedPolygons = {0};
    ASSERT_EQ(partly.Pack(), PackSucceeded) << partly.Error();
    // Polygon 0 owns the first corners of the index list, so counting from zero up to its degree
    // visits just the locked ones.
    for (uint32_t c = 0; c < some.polygonDegrees[0]; ++c) {
        EXPECT_EQ(some.resultVertices[3 * some.resultIndices[c]], some.uvVertices[3 * some.uvIndices[c]]);
        EXPECT_EQ(some.resultVertices[3 * some.resultIndices[c] + 1], some.uvVertices[3 * some.uvIndices[c] + 1]);
    }
    EXPECT_EQ(uvtest::CheckLayout(partly.Layout(some)).overlappingTrianglePairs, 0u);
}

namespace {

// The callback receives nothing but the progress value, so its counter and its record live here.
// The run lambda resets them before each call.
int progressCalls = 0;
int cancelAtCall = 0;
std::vector<double> progressValues;
int32_t CancelAtCall(double value)
{
    progressValues.push_back(value);
    // Counting starts at 1, so a cancelAtCall of 0 matches no call and the pack runs to its end.
    return ++progressCalls == cancelAtCall ? 1 : 0;
}

} // namespace

TEST(PackObjectsLayout, CancelAtAnyProgressCallReleasesEverything)
{
    // A first run counts the progress calls; then each of a spread of them cancels.
    auto run = [](int cancelAt) {
        progressCalls = 0;
        cancelAtCall = cancelAt;
        progressValues.clear();
        uvtest::PackCall call;
        call.options.progressCallback = CancelAtCall;
        // Fixed seeds make the call count of the first run valid for the cancelling runs.
        call.objects.push_back(uvtest::GenerateCharts(uvtest::ManySmallCharts(20), 8));
        call.objects.push_back(uvtest::GenerateCharts(uvtest::ChartsWithHoles(6), 9));
        const int32_t result = call.Pack();
        if (cancelAt > 0) {
            EXPECT_EQ(result, PackCanceled) << "cancel at call " << cancelAt;
            EXPECT_EQ(call.errorText, nullptr);
            for (const auto& object : call.objects)
                EXPECT_EQ(object.resultVertices, nullptr);
        } else {
            EXPECT_EQ(result, PackSucceeded) << call.Error();
        }
        return progressCalls;
    };
    const int calls = run(0);
    // Keeps calls / 2 and calls - 1 above zero, since a zero would mean no cancel at all. With 5
    // calls the list becomes 1, 2, 2, 4, 5.
    ASSERT_GT(calls, 4);
    // The record still holds the uncancelled run here; the next run clears it, so this check must
    // come first.
    for (double value : progressValues)
        EXPECT_TRUE(value >= 0.0 && value <= 1.0);
    for (int cancelAt : {1, 2, calls / 2, calls - 1, calls})
        run(cancelAt);
}
