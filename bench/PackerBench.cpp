// Packer figures on generated inputs: for each input and setting, charts, triangles, coverage, the union
// coverage of a raster at the texture size, the smallest gap in pixels, overlapping chart pairs, wall time
// with one worker and with one worker per hardware thread, a hash of the packed coordinates (equal hashes:
// the same layout, bit for bit), warnings, and the peak memory of the run. Every case runs
// in its own child process, so that its peak memory is its own. The locked cases repack a packed layout
// with every tenth chart locked where it lies, as an artist does after fixing some charts by hand.
//
// Usage: packer_bench [--quick] [--no-single] [--workers N] [--case NAME]
//
// --workers sets the worker count of the multi-worker runs (default: one per hardware thread).

#include "ChartGenerators.h"
#include "LayoutChecker.h"
#include "packer/PackingDriver.h"

#include "Unwrapper/Charts.h"
#include "Unwrapper/Rescaler.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

using namespace StrandelVectorPacker;

namespace {

struct Setting {
    const char* name;
    uint32_t size;
    double padding;
    uint32_t rotation; // 0: 180, 1: 90, 2: 45, 3: 22.5 degrees
    bool efficient;
};

struct Case {
    std::string name;
    std::function<uvtest::TestObject()> make;
    Setting setting;
    bool timeOneWorker;
    bool lockTenth = false;
};

// Worker count of the multi-worker runs; 0 means one per hardware thread.
uint32_t workerOption = 0;

// Charts shaped like gears: `corners` outline corners each (alternating radii 1 and 0.92), fanned from the
// centre, side by side. Their outlines are long, so every drop step meets thousands of segment pairs.
uvtest::TestObject GearCharts(uint32_t charts, uint32_t corners)
{
    uvtest::TestObject object;
    for (uint32_t c = 0; c < charts; ++c) {
        const double cx = 2.5 * c;
        const uint32_t centreUV = object.AddUVVertex(cx, 0.0);
        const uint32_t centreGeo = object.AddGeoVertex(cx, 0.0, 0.0);
        std::vector<uint32_t> uv, geo;
        for (uint32_t k = 0; k < corners; ++k) {
            const double angle = 2.0 * std::numbers::pi * k / corners;
            const double r = k % 2 == 0 ? 1.0 : 0.92;
            uv.push_back(object.AddUVVertex(cx + r * std::cos(angle), r * std::sin(angle)));
            geo.push_back(object.AddGeoVertex(cx + r * std::cos(angle), r * std::sin(angle), 0.0));
        }
        for (uint32_t k = 0; k < corners; ++k)
            object.AddPolygonIndices({centreGeo, geo[k], geo[(k + 1) % corners]},
                                     {centreUV, uv[k], uv[(k + 1) % corners]});
    }
    return object;
}

StrandelUnwrapper::PackParams Params(const Setting& s)
{
    StrandelUnwrapper::PackParams params;
    params.aspect = 1.0;
    params.paddingFraction = s.padding / s.size;
    const double step = 180.0 / double(1u << s.rotation);
    params.rotationSteps = static_cast<uint32_t>(180.0 / step) - 1;
    params.rotationAngle = step * std::numbers::pi / 180.0;
    params.efficient = s.efficient;
    params.noDensity = true;
    return params;
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec * 1e-6;
}

// Packs like the per-object pipeline; returns the wall time in seconds (cpu receives the processor time).
double Pack(const std::vector<Vec2>& input, const uvtest::TriangleCharts& charts, const Setting& s, uint32_t workers,
            const std::vector<uint32_t>& lockedCorners, std::vector<Vec2>& packed, double& cpu, int& passes,
            std::vector<std::string>& warnings)
{
    warnings.clear();
    packed = input;
    PackerState state;
    state.workerCount = workers;
    const double cpuStart = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    StrandelUnwrapper::PackParams params = Params(s);
    passes = 0;
    params.status = [&](int32_t type, const std::string& text) {
        passes += text.rfind("Packing ", 0) == 0 ? 1 : 0;
        if (type == 1)
            warnings.push_back(text);
    };
    try {
        PackChartsThreaded(state, packed, charts.triangles, charts.adjacency, params, lockedCorners);
    } catch (const std::exception& failure) {
        warnings.push_back(std::string("failed: ") + failure.what());
    }
    cpu = CpuSeconds() - cpuStart;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fit into the unit square that the pipeline applies to a layout without locked charts.
void FitToSquare(const uvtest::TriangleCharts& charts, const Setting& s, std::vector<Vec2>& packed)
{
    StrandelUnwrapper::UnwrapperMesh mesh;
    mesh.uvVertices.resize(packed.size());
    for (size_t i = 0; i < packed.size(); ++i)
        mesh.uvVertices[i] = {packed[i].x, packed[i].y, 0.0};
    mesh.triangleUVIndices = charts.triangles;
    StrandelUnwrapper::FitUVsToUnitSquare(s.size, s.size, mesh, true, s.padding);
    for (size_t i = 0; i < packed.size(); ++i)
        packed[i] = {mesh.uvVertices[i].x, mesh.uvVertices[i].y};
}

// Corners of every triangle of every tenth chart.
std::vector<uint32_t> TenthChartCorners(const std::vector<uint32_t>& chartOfTriangle)
{
    std::vector<uint32_t> corners;
    for (uint32_t t = 0; t < chartOfTriangle.size(); ++t)
        if ((chartOfTriangle[t] - 1) % 10 == 0)
            for (uint32_t k = 0; k < 3; ++k)
                corners.push_back(3 * t + k);
    return corners;
}

// FNV-1a over the bits of every packed coordinate.
uint64_t LayoutHash(const std::vector<Vec2>& packed)
{
    uint64_t hash = 14695981039346656037ull;
    auto add = [&](double value) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int b = 0; b < 8; ++b) {
            hash ^= (bits >> (8 * b)) & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    for (const Vec2& p : packed) {
        add(p.x);
        add(p.y);
    }
    return hash;
}

void RunCase(const Case& c)
{
    const uvtest::TriangleCharts input = uvtest::ToTriangleCharts(c.make());
    const std::vector<uint32_t> charts = StrandelUnwrapper::ExtractCharts(input.adjacency);
    const uint32_t all = workerOption != 0 ? workerOption : std::max(1u, std::thread::hardware_concurrency());
    std::vector<Vec2> start(input.u.size());
    for (size_t i = 0; i < start.size(); ++i)
        start[i] = {input.u[i], input.v[i]};
    std::vector<Vec2> packed;
    double cpuOne = 0.0;
    double cpuAll = 0.0;
    int passes = 0;
    std::vector<uint32_t> lockedCorners;
    std::vector<std::string> warnings;
    if (c.lockTenth) {
        Pack(start, input, c.setting, all, {}, packed, cpuAll, passes, warnings);
        FitToSquare(input, c.setting, packed);
        start = packed;
        lockedCorners = TenthChartCorners(charts);
    }
    const double oneWorker =
        c.timeOneWorker ? Pack(start, input, c.setting, 1, lockedCorners, packed, cpuOne, passes, warnings) : 0.0;
    const uint64_t hashOne = c.timeOneWorker ? LayoutHash(packed) : 0;
    const double allWorkers = Pack(start, input, c.setting, all, lockedCorners, packed, cpuAll, passes, warnings);
    const uint64_t hashAll = LayoutHash(packed);
    // Locked charts keep their place, so the pipeline writes such a layout as it is.
    if (!c.lockTenth)
        FitToSquare(input, c.setting, packed);

    uvtest::ResultLayout layout;
    for (const Vec2& p : packed)
        layout.uvs.push_back({p.x, p.y});
    for (size_t t = 0; t < charts.size(); ++t) {
        layout.triangles.push_back({input.triangles[3 * t], input.triangles[3 * t + 1], input.triangles[3 * t + 2]});
        layout.triangleChart.push_back(charts[t] - 1);
        layout.chartCount = std::max(layout.chartCount, charts[t]);
    }
    uvtest::PackingPromise promise;
    promise.width = promise.height = c.setting.size;
    promise.paddingPixels = c.setting.padding;
    promise.rasterCoverage = true;
    promise.gapSearchPixels = 32.0;
    const uvtest::PackedLayoutReport report = uvtest::CheckPackedLayout(layout, promise);

    std::printf("%-28s %-24s %7u %9zu %8.4f %8.4f %8.3f %5zu %9.2f %9.2f %7.1f %8.2f %8.2f %6d %016llx %016llx %s\n",
                c.name.c_str(), c.setting.name, report.charts, report.triangles, report.coverage, report.rasterCoverage,
                report.minGapPixels, report.overlappingChartPairs, oneWorker, allWorkers,
                oneWorker > 0.0 ? oneWorker / allWorkers : 0.0, cpuOne, cpuAll, passes,
                static_cast<unsigned long long>(hashOne), static_cast<unsigned long long>(hashAll),
                report.Ok() ? "ok" : "PROMISE BROKEN");
    for (const std::string& warning : warnings)
        std::printf("%-28s warning: %s\n", "", warning.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    bool quick = false;
    bool single = true;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
        else if (std::strcmp(argv[i], "--no-single") == 0)
            single = false;
        else if (std::strcmp(argv[i], "--workers") == 0 && i + 1 < argc)
            workerOption = static_cast<uint32_t>(std::max(1, std::atoi(argv[++i])));
        else if (std::strcmp(argv[i], "--case") == 0 && i + 1 < argc)
            only = argv[++i];
    }
    const Setting efficient8{"1024 8px 90deg efficient", 1024, 8.0, 1, true};
    const Setting quality4{"2048 4px 90deg quality", 2048, 4.0, 1, false};
    const Setting turn45{"4096 16px 45deg efficient", 4096, 16.0, 2, true};
    const Setting large4{"4096 4px 90deg efficient", 4096, 4.0, 1, true};
    const Setting large2{"4096 2px 90deg efficient", 4096, 2.0, 1, true};
    const Setting huge2{"8192 2px 90deg efficient", 8192, 2.0, 1, true};
    const Setting small2{"1024 2px 90deg efficient", 1024, 2.0, 1, true};

    auto tenThousand = [] {
        uvtest::ChartRecipe recipe = uvtest::ManySmallCharts(10000);
        // About ten triangles per chart on average.
        recipe.kinds = {uvtest::ChartKind::Fan, uvtest::ChartKind::LShape, uvtest::ChartKind::UShape,
                        uvtest::ChartKind::Fan, uvtest::ChartKind::LShape};
        recipe.cellsPerSide = 1;
        return uvtest::GenerateCharts(recipe, 1);
    };
    auto smallCharts = [](uint32_t count) {
        return [count] {
            uvtest::ChartRecipe recipe = uvtest::ManySmallCharts(count);
            recipe.kinds = {uvtest::ChartKind::Square, uvtest::ChartKind::Fan};
            return uvtest::GenerateCharts(recipe, 5);
        };
    };
    auto triangles = [](uint32_t count) {
        return [count] { return uvtest::GenerateCharts(uvtest::SeparateTriangles(count), 6); };
    };
    auto millionTriangles = [] {
        uvtest::ChartRecipe recipe = uvtest::FewHugeCharts(1, 707);
        recipe.kinds = {uvtest::ChartKind::Huge};
        return uvtest::GenerateCharts(recipe, 2);
    };
    auto mixed = [] { return uvtest::GenerateCharts(uvtest::MixedCharts(1000), 3); };
    auto holes = [] { return uvtest::GenerateCharts(uvtest::ChartsWithHoles(500), 4); };

    std::vector<Case> cases = {
        {"10k charts ~100k triangles", tenThousand, large4, true},
        {"10k charts ~100k triangles", tenThousand, efficient8, !quick},
        {"10k charts ~100k triangles", tenThousand, quality4, !quick},
        {"1 chart ~1M triangles", millionTriangles, efficient8, true},
        {"1000 mixed charts", mixed, turn45, true},
        {"500 charts with holes", holes, efficient8, true},
        {"1000 mixed, every 10th locked", mixed, efficient8, true, true},
        {"10k charts, every 10th locked", tenThousand, large4, !quick, true},
        {"2 gears of 10k corners", [] { return GearCharts(2, 10000); }, efficient8, true},
        {"tiny charts 10k", smallCharts(10000), large4, true},
        {"tiny charts 20k", smallCharts(20000), large4, !quick},
        {"tiny charts 40k", smallCharts(40000), large4, !quick},
        {"tiny charts 100k", smallCharts(100000), large4, false},
        {"one-triangle charts 10k", triangles(10000), large2, true},
        {"one-triangle charts 50k", triangles(50000), large2, false},
        {"one-triangle charts 100k", triangles(100000), large2, false},
        {"one-triangle charts 200k", triangles(200000), huge2, false},
        {"one-triangle charts 100k", triangles(100000), small2, false},
    };
    std::printf("%-28s %-24s %7s %9s %8s %8s %8s %5s %9s %9s %7s %8s %8s %6s %16s %16s\n", "input", "setting", "charts",
                "triangles", "coverage", "raster", "gap px", "overl", "1 thr s", "all thr s", "speedup", "1 cpu s",
                "all cpu s", "passes", "hash 1 thr", "hash all thr");
    for (const Case& c : cases) {
        if (!only.empty() && c.name.find(only) == std::string::npos)
            continue;
        Case run = c;
        run.timeOneWorker = run.timeOneWorker && single;
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            RunCase(run);
            std::_Exit(0);
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        std::printf("%-28s peak memory %.1f MB%s\n", "", usage.ru_maxrss / 1024.0,
                    WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "  (run failed)");
    }
    return 0;
}
