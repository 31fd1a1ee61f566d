// The packer end to end: generated inputs packed under many settings must keep every promise of the layout
// (inside the square, no overlaps, the padding in pixels, rigid motion by allowed turns); progress, status,
// cancel and thread failures behave.

#include "PackerFixture.h"
#include "packer/PackingPass.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <system_error>
#include <thread>

using namespace StrandelVectorPacker;
using namespace StrandelVectorPacker::testing;

namespace {

// The sanitizer builds look for memory and thread faults, not for layout cases: they run a part of the table.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int rowsPerInput = 2;
constexpr uint32_t manySmallCharts = 300;
constexpr uint32_t stackedQuads = 60;
constexpr uint32_t mixedCharts = 40;
#else
constexpr int rowsPerInput = 7;
constexpr uint32_t manySmallCharts = 1500;
constexpr uint32_t stackedQuads = 200;
constexpr uint32_t mixedCharts = 100;
#endif

struct TableInput {
    const char* name;
    uvtest::ChartRecipe recipe;
};

std::vector<TableInput> TableInputs()
{
    return {
        {"one chart", uvtest::ManySmallCharts(1)},
        {"7 small charts", uvtest::ManySmallCharts(7)},
        {"90 small charts", uvtest::ManySmallCharts(90)},
        {"huge charts", uvtest::FewHugeCharts(4, 14)},
        {"slivers", uvtest::SliverCharts(24)},
        {"charts with holes", uvtest::ChartsWithHoles(30)},
        {"L and U shapes", uvtest::LAndUShapes(40)},
        {"mixed with points and lines", uvtest::MixedCharts(60)},
    };
}

// Settings cycle through every value of every parameter at coprime periods, so that the table meets each
// value with many different companions without running the full cross product.
PackSettings SettingFor(size_t i)
{
    static const uint32_t sizes[][2] = {{512, 512}, {1024, 1024}, {2048, 1024}, {4096, 4096}, {1024, 2048}};
    static const double paddings[] = {0.0, 2.0, 8.0, 16.0, 4.5, 1.0, 12.0};
    PackSettings s;
    s.width = sizes[i % 5][0];
    s.height = sizes[i % 5][1];
    s.padding = paddings[i % 7];
    s.rotation = static_cast<uint32_t>(i % 4);
    s.efficient = (i / 2) % 2 == 0;
    s.preRotate = i % 3 == 1;
    s.fullRotation = (i / 3) % 2 == 1;
    s.workers = 1 + static_cast<uint32_t>(i % 3);
    return s;
}

std::string Describe(const PackSettings& s)
{
    return std::to_string(s.width) + "x" + std::to_string(s.height) + " padding " + std::to_string(s.padding) +
           " rotation " + std::to_string(s.rotation) + (s.fullRotation ? " full" : "") +
           (s.preRotate ? " pre-rotated" : "") + (s.efficient ? " efficient" : " quality") +
           (s.density ? " density" : "") + " workers " + std::to_string(s.workers);
}

uvtest::TriangleCharts Input(const uvtest::ChartRecipe& recipe, uint32_t seed)
{
    return uvtest::ToTriangleCharts(uvtest::GenerateCharts(recipe, seed));
}

} // namespace

TEST(PackingDriver, GeneratedInputsKeepEveryPromiseUnderEverySetting)
{
    size_t run = 0;
    for (const TableInput& input : TableInputs()) {
        for (int k = 0; k < rowsPerInput; ++k, ++run) {
            const PackSettings s = SettingFor(run);
            const uvtest::TriangleCharts charts = Input(input.recipe, static_cast<uint32_t>(run));
            const PackRun result = PackAndCheck(charts, s);
            ASSERT_EQ(result.result, 0);
            EXPECT_TRUE(result.report.Ok()) << input.name << ", " << Describe(s) << ": " << result.report.Summary();
        }
    }
}

TEST(PackingDriver, ManySmallChartsKeepThePaddingAfterTheLayoutIsScaledDown)
{
    // Scaled into the square, a layout of many small padded charts shrinks a lot: the packing-space padding
    // must grow so that the final gap still holds the requested pixels.
    PackSettings s;
    s.padding = 8.0;
    s.workers = 4;
    const PackRun result = PackAndCheck(Input(uvtest::ManySmallCharts(manySmallCharts), 3), s);
    ASSERT_EQ(result.result, 0);
    EXPECT_TRUE(result.report.Ok()) << result.report.Summary();
    EXPECT_GE(result.report.minGapPixels, 8.0 - 1e-4);
    EXPECT_LT(result.report.minGapPixels, 8.0 * 1.6) << "the padding is not wildly overestimated";
}

TEST(PackingDriver, WithADensityChartsKeepTheirSizeAndThePaddingInPixels)
{
    for (const auto& [width, height] : {std::pair{1024u, 1024u}, std::pair{2048u, 512u}}) {
        PackSettings s;
        s.width = width;
        s.height = height;
        s.padding = 6.0;
        s.density = true;
        const PackRun result = PackAndCheck(Input(uvtest::MixedCharts(80), 9), s);
        ASSERT_EQ(result.result, 0);
        EXPECT_TRUE(result.report.Ok()) << width << "x" << height << ": " << result.report.Summary();
        // Without a fit, the charts keep their UV size.
        EXPECT_NEAR(result.report.commonScale, 1.0, 1e-9);
    }
}

TEST(PackingDriver, OneWorkerGivesTheSameLayoutEveryTime)
{
    PackSettings s;
    s.workers = 1;
    s.rotation = 2;
    const uvtest::TriangleCharts input = Input(uvtest::MixedCharts(40), 21);
    const PackRun first = PackAndCheck(input, s);
    const PackRun second = PackAndCheck(input, s);
    ASSERT_EQ(first.packed.size(), second.packed.size());
    for (size_t i = 0; i < first.packed.size(); ++i)
        ASSERT_EQ(first.packed[i], second.packed[i]) << i;
}

// Copies of one quad stacked on the same UVs, each a chart of its own: every worker finds equally good
// positions, so the race between them shows at once.
uvtest::TriangleCharts StackedQuads(uint32_t copies)
{
    uvtest::TriangleCharts input;
    for (uint32_t c = 0; c < copies; ++c) {
        const uint32_t base = static_cast<uint32_t>(input.u.size());
        input.u.insert(input.u.end(), {0.2, 0.3, 0.3, 0.2});
        input.v.insert(input.v.end(), {0.2, 0.2, 0.25, 0.25});
        input.triangles.insert(input.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    input.adjacency = uvtest::AdjacencyFromSharedEdges(input.triangles);
    return input;
}

TEST(PackingDriver, SeveralWorkersGiveOneLayoutForOneInput)
{
    const std::pair<const char*, uvtest::TriangleCharts> inputs[] = {
        {"stacked quads", StackedQuads(stackedQuads)},
        {"mixed charts", Input(uvtest::MixedCharts(mixedCharts), 5)},
    };
    for (const auto& [name, input] : inputs) {
        for (const uint32_t workers : {3u, 8u}) {
            PackSettings s;
            s.workers = workers;
            s.efficient = workers == 3;
            const PackRun first = PackAndCheck(input, s);
            ASSERT_EQ(first.result, 0);
            EXPECT_TRUE(first.report.Ok()) << name << ": " << first.report.Summary();
            for (int again = 0; again < 3; ++again) {
                const PackRun next = PackAndCheck(input, s);
                ASSERT_EQ(next.packed.size(), first.packed.size());
                for (size_t i = 0; i < first.packed.size(); ++i)
                    ASSERT_EQ(next.packed[i], first.packed[i]) << name << ", " << workers << " workers, point " << i;
            }
        }
    }
}

TEST(PackingDriver, CopiesOfOneChartPackAsDenselyAsDistinctCharts)
{
    // Square copies are exactly as wide as the column the first ones form: the scan's last position, one step
    // past the used width, is the only one beside that column and must not be lost to rounding, or the
    // copies pile up in one column.
    for (const uint32_t workers : {1u, 3u, 8u}) {
        PackSettings s;
        s.workers = workers;
        s.padding = 2.0;
        uvtest::TriangleCharts squares = StackedQuads(stackedQuads);
        for (double& v : squares.v)
            v = v == 0.25 ? 0.3 : v;
        const PackRun run = PackAndCheck(squares, s);
        ASSERT_EQ(run.result, 0);
        EXPECT_TRUE(run.report.Ok()) << run.report.Summary();
        EXPECT_GT(run.report.coverage, 0.6) << workers << " workers";
    }
}

TEST(PackingDriver, ProgressRisesAndStatusTextsComeOncePerPass)
{
    PackSettings s;
    s.padding = 0.0;
    s.workers = 3;
    std::vector<float> progress;
    std::vector<std::pair<int32_t, std::string>> status;
    auto params = MakeParams(s);
    params.progress = [&](float value) {
        progress.push_back(value);
        return 0;
    };
    params.status = [&](int32_t type, const std::string& text) { status.emplace_back(type, text); };
    PackerState state;
    const uvtest::TriangleCharts input = Input(uvtest::ManySmallCharts(25), 4);
    const PackRun run = PackAndCheck(input, s, params, state);
    ASSERT_EQ(run.result, 0);
    EXPECT_TRUE(run.report.Ok()) << run.report.Summary();
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[0], (std::pair<int32_t, std::string>{3, "Preparing data for packing"}));
    EXPECT_EQ(status[1], (std::pair<int32_t, std::string>{3, "Packing 25 charts"}));
    // Five asks without progress between the stages of the preparation (points, charts, the two halves of
    // the arrangement, arranged pass), then one report per chart placed.
    ASSERT_EQ(progress.size(), 5u + 25u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(progress[i], 0.0f);
    for (size_t i = 0; i < 25; ++i)
        EXPECT_EQ(progress[5 + i], float(i) / 25.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST(PackingDriver, ARepeatedPassKeepsProgressRisingAndTheDenserLayout)
{
    // The first padding, from charts' boxes on shelves, leaves much to spare here: a tighter pass follows.
    PackSettings s;
    s.width = s.height = 4096;
    s.padding = 16.0;
    s.rotation = 2;
    s.workers = 2;
    std::vector<float> progress;
    std::vector<std::string> status;
    auto params = MakeParams(s);
    params.progress = [&](float value) {
        progress.push_back(value);
        return 0;
    };
    params.status = [&](int32_t, const std::string& text) { status.push_back(text); };
    PackerState state;
    const PackRun run = PackAndCheck(Input(uvtest::MixedCharts(120), 3), s, params, state);
    ASSERT_EQ(run.result, 0);
    EXPECT_TRUE(run.report.Ok()) << run.report.Summary();
    ASSERT_EQ(status.size(), 4u);
    EXPECT_EQ(status[2], "Preparing data for packing");
    EXPECT_EQ(status[3], "Packing 120 charts");
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress.back(), 1.0f);
    EXPECT_LT(run.report.minGapPixels, 16.0 * 1.15) << "the tighter pass was kept";
}

TEST(PackingDriver, CancelAtAnyProgressCallStopsAndLeavesThePointsAlone)
{
    const uvtest::TriangleCharts input = Input(uvtest::ManySmallCharts(30), 5);
    for (int cancelAt : {1, 2, 15, 30}) {
        PackSettings s;
        s.workers = 3;
        int calls = 0;
        auto params = MakeParams(s);
        params.progress = [&](float) { return ++calls == cancelAt ? 1 : 0; };
        PackerState state;
        state.workerCount = s.workers;
        std::vector<Vec2> points = InputPoints(input);
        const std::vector<Vec2> before = points;
        EXPECT_EQ(PackChartsThreaded(state, points, input.triangles, input.adjacency, params, {}), 1);
        EXPECT_EQ(calls, cancelAt);
        EXPECT_EQ(points, before);
    }
}

// A pass over hundreds of thousands of charts prepares them for seconds before it places the first: the
// driver asks between the preparation's stages, and a cancel there ends the call before any chart is placed
// (no "Packing" text) and without asking again.
TEST(PackingDriver, ACancelDuringThePreparationEndsItBeforeAnyChartIsPlaced)
{
    const uvtest::TriangleCharts input = Input(uvtest::SeparateTriangles(200), 3);
    for (int cancelAt : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(cancelAt);
        PackSettings s;
        s.workers = 2;
        int calls = 0;
        bool placing = false;
        auto params = MakeParams(s);
        params.progress = [&](float) { return ++calls == cancelAt ? 1 : 0; };
        params.status = [&](int32_t, const std::string& text) { placing = placing || text.rfind("Packing ", 0) == 0; };
        PackerState state;
        state.workerCount = s.workers;
        std::vector<Vec2> points = InputPoints(input);
        const std::vector<Vec2> before = points;
        EXPECT_EQ(PackChartsThreaded(state, points, input.triangles, input.adjacency, params, {}), 1);
        EXPECT_EQ(calls, cancelAt) << "no ask after the cancel";
        EXPECT_EQ(placing, cancelAt > 5) << "the first five asks come before the first chart is placed";
        EXPECT_EQ(points, before);
    }
}

TEST(PackingDriver, AThreadThatCannotStartFailsTheCallAfterJoiningTheOthers)
{
    const uvtest::TriangleCharts input = Input(uvtest::ManySmallCharts(12), 6);
    auto pack = [&](int failAt, int& started) {
        PackerState state;
        state.workerCount = 3;
        state.startThread = [&](std::function<void()> body) {
            if (started++ == failAt)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            return std::thread(std::move(body));
        };
        std::vector<Vec2> points = InputPoints(input);
        PackChartsThreaded(state, points, input.triangles, input.adjacency, MakeParams(PackSettings{}), {});
    };
    int all = 0;
    pack(-1, all);
    // The outline, padding and orientation threads start first; the last two are the placement workers'
    // (the driver's thread is the third scanner), which wait for work once started.
    ASSERT_GE(all, 4);
    for (int failAt : {0, all / 2, all - 2, all - 1}) {
        int started = 0;
        try {
            pack(failAt, started);
            ADD_FAILURE() << "expected a failure when thread " << failAt << " cannot start";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()).rfind("Could not start a packing thread: ", 0), 0u) << error.what();
        }
    }
}

TEST(PackingDriver, DegenerateObjectsFailWithATextOrStayPut)
{
    const auto params = MakeParams(PackSettings{});
    PackerState state;
    std::vector<Vec2> noPoints;
    EXPECT_EQ(PackChartsThreaded(state, noPoints, {}, {}, params, {}), 0) << "no triangle, no chart";

    std::vector<Vec2> collapsed{{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0.2, 0.2}, {0.2, 0.2}, {0.2, 0.2}};
    const std::vector<uint32_t> triangles{0, 1, 2, 3, 4, 5};
    const std::vector<uint32_t> adjacency(6, 0xFFFFFFFFu);
    try {
        PackChartsThreaded(state, collapsed, triangles, adjacency, params, {});
        ADD_FAILURE() << "a layout without area has no packing";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "UV map has area of zero. Unable to repack.");
    }

    // Every chart locked: nothing moves.
    const uvtest::TriangleCharts input = Input(uvtest::ManySmallCharts(3), 2);
    std::vector<Vec2> points = InputPoints(input);
    const std::vector<Vec2> before = points;
    std::vector<uint32_t> allCorners(input.triangles.size());
    for (size_t i = 0; i < allCorners.size(); ++i)
        allCorners[i] = static_cast<uint32_t>(i);
    EXPECT_EQ(PackChartsThreaded(state, points, input.triangles, input.adjacency, params, allCorners), 0);
    EXPECT_EQ(points, before);
    // Some charts locked: the locked triangle's corners stay exactly where they were.
    ASSERT_EQ(PackChartsThreaded(state, points, input.triangles, input.adjacency, params, {0, 1, 2}), 0);
    for (uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(points[input.triangles[k]], before[input.triangles[k]]);
}

TEST(PackingDriver, TwoCallsAtOnceKeepTheirOwnStatistics)
{
    const uvtest::TriangleCharts a = Input(uvtest::ManySmallCharts(50), 12);
    const uvtest::TriangleCharts b = Input(uvtest::ChartsWithHoles(20), 13);
    PackRun resultA;
    PackRun resultB;
    PackSettings s;
    s.workers = 2;
    std::thread first([&] { resultA = PackAndCheck(a, s); });
    std::thread second([&] { resultB = PackAndCheck(b, s); });
    first.join();
    second.join();
    EXPECT_TRUE(resultA.report.Ok()) << resultA.report.Summary();
    EXPECT_TRUE(resultB.report.Ok()) << resultB.report.Summary();
}

namespace {

struct UVRect {
    double x, y, w, h;
};

// Each rectangle is one chart of two triangles with its own four UV points.
uvtest::TriangleCharts RectangleCharts(const std::vector<UVRect>& rects)
{
    uvtest::TriangleCharts charts;
    for (const UVRect& r : rects) {
        const uint32_t base = static_cast<uint32_t>(charts.u.size());
        charts.u.insert(charts.u.end(), {r.x, r.x + r.w, r.x + r.w, r.x});
        charts.v.insert(charts.v.end(), {r.y, r.y, r.y + r.h, r.y + r.h});
        charts.triangles.insert(charts.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    charts.adjacency = uvtest::AdjacencyFromSharedEdges(charts.triangles);
    return charts;
}

} // namespace

// Charts in placing order (by their number) of a pass at scale s with the given padding.
std::vector<int32_t> PlacingOrder(const uvtest::TriangleCharts& input, const std::vector<uint8_t>& locked, double s,
                                  double padding)
{
    std::vector<Vec2> points = InputPoints(input);
    const std::vector<uint32_t> triangleCharts = StrandelUnwrapper::ExtractCharts(input.adjacency);
    PackPass pass;
    InitPackPass(pass, points, input.triangles, triangleCharts, 1, 1e-8, s, PackerState{}.startThread);
    PrepareBaseCharts(pass, locked);
    std::vector<PackChart> charts;
    std::vector<uint32_t> pointCharts;
    const auto params = MakeParams(PackSettings{});
    ArrangePassCharts(pass, padding, charts, pointCharts, false, params.rotationSteps, params.rotationAngle);
    std::vector<int32_t> order;
    for (const PackChart& chart : charts)
        order.push_back(chart.index);
    return order;
}

TEST(PackingDriver, ChartsPackedAroundALockedChartAreWrittenBackByIdentityWhenPassesReorderThem)
{
    // Charts are placed largest padded box first. The padding does not grow with the pass scale, so these
    // rectangles, whose padded boxes are equal at one scale, come in one order above it (squarer first) and
    // in the other below it: the first pass and the kept pass order them differently.
    const PackSettings settings;
    const double halfGap = settings.padding / settings.width / 2.0;
    const double tie = 1.0;
    const double key = 0.01 * tie * tie;
    std::vector<UVRect> rects{{0.0, 0.0, 1.0, 0.6}};
    for (double w : {0.1, 0.15, 0.2, 0.3, 0.4})
        rects.push_back({2.0, 2.0, w, (key / (w * tie + 2 * halfGap) - 2 * halfGap) / tie});
    const uvtest::TriangleCharts input = RectangleCharts(rects);
    const std::vector<uint32_t> lockedCorners{0, 1, 2, 3, 4, 5};
    std::vector<uint8_t> locked(rects.size(), 0);
    locked[0] = 1;

    std::vector<Vec2> points = InputPoints(input);
    const std::vector<Vec2> before = points;
    PackerState state;
    state.workerCount = 2;
    ASSERT_EQ(PackChartsThreaded(state, points, input.triangles, input.adjacency, MakeParams(settings), lockedCorners), 0);

    for (uint32_t k = 0; k < 4; ++k)
        EXPECT_EQ(points[k], before[k]) << "the locked chart stays bit-identical";
    // The kept pass's scale, from the size of a free chart (packing space is UV space here).
    PackPass unit;
    const std::vector<uint32_t> triangleCharts = StrandelUnwrapper::ExtractCharts(input.adjacency);
    InitPackPass(unit, before, input.triangles, triangleCharts, 1, 1e-8, 1.0, state.startThread);
    const double grown = std::hypot(points[6].x - points[4].x, points[6].y - points[4].y) /
                         std::hypot(before[6].x - before[4].x, before[6].y - before[4].y);
    const double kept = grown / unit.scale;
    ASSERT_NE(PlacingOrder(input, locked, 0.75, halfGap), PlacingOrder(input, locked, kept, halfGap))
        << "the fixture must reorder its charts between the first pass and the kept pass (scale " << kept << ")";

    // The whole layout: inside the square, no overlaps, the padding between every two charts.
    uvtest::ResultLayout layout;
    uvtest::ResultLayout freeLayout;
    uvtest::PackingPromise freePromise;
    for (const Vec2& p : points) {
        layout.uvs.push_back({p.x, p.y});
        freeLayout.uvs.push_back({p.x, p.y});
    }
    for (size_t t = 0; t < triangleCharts.size(); ++t) {
        const uint32_t* c = &input.triangles[3 * t];
        layout.triangles.push_back({c[0], c[1], c[2]});
        layout.triangleChart.push_back(triangleCharts[t] - 1);
        if (triangleCharts[t] == 1)
            continue;
        freeLayout.triangles.push_back({c[0], c[1], c[2]});
        freeLayout.triangleChart.push_back(triangleCharts[t] - 2);
        freePromise.referenceCorners.push_back({uvtest::LayoutPoint{before[c[0]].x, before[c[0]].y},
                                                uvtest::LayoutPoint{before[c[1]].x, before[c[1]].y},
                                                uvtest::LayoutPoint{before[c[2]].x, before[c[2]].y}});
    }
    layout.chartCount = static_cast<uint32_t>(rects.size());
    freeLayout.chartCount = layout.chartCount - 1;
    uvtest::PackingPromise promise;
    promise.paddingPixels = settings.padding;
    const uvtest::PackedLayoutReport report = uvtest::CheckPackedLayout(layout, promise);
    EXPECT_TRUE(report.Ok()) << report.Summary();

    // Every free chart is its own input moved rigidly, turned by a multiple of 90 degrees and scaled by the
    // kept pass's scale: a chart given another chart's transform would fail here.
    const auto params = MakeParams(settings);
    freePromise.paddingPixels = settings.padding;
    freePromise.motionInPixels = false;
    freePromise.rotationStep = params.rotationAngle;
    freePromise.rotationSteps = params.rotationSteps;
    const uvtest::PackedLayoutReport freeReport = uvtest::CheckPackedLayout(freeLayout, freePromise);
    EXPECT_TRUE(freeReport.Ok()) << freeReport.Summary();
    EXPECT_NEAR(freeReport.commonScale, grown, 1e-9);
}
