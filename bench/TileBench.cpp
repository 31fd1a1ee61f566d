// Tile and locked-chart runs on generated input: packs one object of many charts into grids of UV tiles,
// and repacks that layout with every tenth chart locked where it lies (as an artist does after fixing some
// charts by hand); prints wall time, coverage and the overflow warnings per run.
//
// Usage: tile_bench [--charts N] [--repeat N]

#include "PackCall.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int warnings = 0;
int passes = 0; // packing passes, one "Packing N charts" text each
void CountReports(int32_t type, int32_t, const char* text)
{
    if (type == 1)
        ++warnings;
    if (type == 3 && std::string(text).rfind("Packing ", 0) == 0)
        ++passes;
}

struct Run {
    int8_t tilesX;
    int8_t tilesY;
    bool locked;
};

// Locks every tenth chart (each chart of the generator is polygonsPerChart polygons in a row).
void LockEveryTenthChart(uvtest::TestObject& object, uint32_t charts, uint32_t polygonsPerChart)
{
    for (uint32_t c = 0; c < charts; c += 10) {
        for (uint32_t p = 0; p < polygonsPerChart; ++p)
            object.lockedPolygons.push_back(c * polygonsPerChart + p);
    }
}

// Packs the call's object; returns the wall time in milliseconds.
double Pack(uvtest::PackCall& call)
{
    warnings = 0;
    passes = 0;
    const auto start = std::chrono::steady_clock::now();
    const int32_t result = call.Pack();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (result != StrandelLib::PackSucceeded)
        std::fprintf(stderr, "pack failed with %d: %s\n", result, call.Error().c_str());
    return ms;
}

// Makes the packed result the object's input UVs (as an artist's next run would start from it).
void TakePackedLayout(uvtest::PackCall& call)
{
    uvtest::TestObject& object = call.objects.front();
    if (object.resultVertices != nullptr && object.resultIndices != nullptr) {
        object.uvVertices.assign(object.resultVertices, object.resultVertices + 3 * object.numResultVertices);
        object.uvIndices.assign(object.resultIndices, object.resultIndices + object.uvIndices.size());
    }
    call.Release();
}

} // namespace

int main(int argc, char** argv)
{
    uint32_t charts = 4000;
    int repeat = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--charts" && i + 1 < argc)
            charts = static_cast<uint32_t>(std::atoi(argv[++i]));
        else if (flag == "--repeat" && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: tile_bench [--charts N] [--repeat N]\n");
            return 2;
        }
    }
    constexpr uint32_t quadsPerSide = 2;
    std::printf("%-7s %-7s %9s %10s %9s %8s %7s\n", "tiles", "locked", "triangles", "best ms", "coverage", "warnings",
                "passes");
    for (const Run& run : std::vector<Run>{{1, 1, false}, {2, 2, false}, {4, 4, false}, {8, 8, false},
                                           {1, 1, true}, {2, 2, true}, {4, 4, true}, {8, 8, true}}) {
        double best = 1e300;
        double coverage = 0.0;
        int runWarnings = 0;
        int runPasses = 0;
        size_t triangles = 0;
        for (int r = 0; r < repeat; ++r) {
            uvtest::PackCall call;
            call.options.tilesX = run.tilesX;
            call.options.tilesY = run.tilesY;
            call.options.statusCallback = CountReports;
            call.objects.push_back(uvtest::MakeRandomCharts(7, charts, quadsPerSide));
            if (run.locked) {
                Pack(call);
                TakePackedLayout(call);
                LockEveryTenthChart(call.objects.front(), charts, quadsPerSide * quadsPerSide);
            }
            triangles = 2 * call.objects.front().PolygonCount();
            best = std::min(best, Pack(call));
            coverage = call.coverage;
            runWarnings = warnings;
            runPasses = passes;
        }
        const std::string grid = std::to_string(run.tilesX) + "x" + std::to_string(run.tilesY);
        std::printf("%-7s %-7s %9zu %10.2f %9.4f %8d %7d\n", grid.c_str(), run.locked ? "yes" : "no", triangles, best,
                    coverage, runWarnings, runPasses);
    }
    return 0;
}
