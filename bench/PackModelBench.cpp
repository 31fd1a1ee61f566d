// Loads the UVs of a model file through Assimp (or makes N copies of one part sharing one UV layout), packs
// them with PackObjects and prints charts, triangles, coverage, density and wall time.
//
// Usage: pack_model_bench MODEL|--copies N [--width N] [--height N] [--padding P] [--density D]
//                         [--rotation 0-3] [--quality] [--combine] [--rescale] [--tiles X Y] [--repeat N]
//                         [--workers N]

#include "AssimpObjects.h"
#include "StrandelLib.h"
#include "TestMeshes.h"
#include "packer/PackerThreads.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Charts in the result: polygons that share a packed UV vertex are one chart.
size_t CountCharts(const uvtest::TestObject& object)
{
    // Union-find over the packed UV vertices: each vertex starts as its own root, and the corners
    // of a polygon are then joined. Corners {0, 1, 2} and {2, 1, 3} end under one root, so they
    // count as one chart.
    std::vector<uint32_t> parent(object.numResultVertices);
    std::iota(parent.begin(), parent.end(), 0u);
    auto find = [&](uint32_t x) {
        // Each step points x at its grandparent and moves there, which shortens the path for later
        // lookups and leaves the root unchanged.
        while (parent[x] != x)
            x = parent[x] = parent[parent[x]];
        return x;
    };
    // Start of the current polygon in resultIndices; the corners of all polygons lie there one
    // after another, so it advances by each degree.
    size_t corner = 0;
    for (uint32_t degree : object.polygonDegrees) {
        for (uint32_t k = 1; k < degree; ++k)
            parent[find(object.resultIndices[corner + k])] = find(object.resultIndices[corner]);
        corner += degree;
    }
    // A vertex that no corner refers to is still its own root and would count as a chart of its
    // own, so only vertices in use are counted.
    std::vector<bool> used(object.numResultVertices, false);
    for (size_t c = 0; c < object.geoIndices.size(); ++c)
        used[object.resultIndices[c]] = true;
    size_t charts = 0;
    for (uint32_t v = 0; v < object.numResultVertices; ++v)
        charts += used[v] && find(v) == v;
    return charts;
}

// Writes to stderr, which keeps the engine's messages out of the figures on stdout. A message sent
// during packing is printed inside the timed span.
void StatusReport(int32_t type, int32_t objectIndex, const char* text)
{
    std::fprintf(stderr, "  status %d (object %d): %s\n", type, objectIndex, text);
}

// Returns 2, so that a wrong command line can be told from a failed load or pack, which end with
// 1.
int Usage()
{
    std::fprintf(stderr, "usage: pack_model_bench MODEL|--copies N [--width N] [--height N] [--padding P]\n"
                         "       [--density D] [--rotation 0-3] [--quality] [--combine] [--rescale] [--tiles X Y]\n"
                         "       [--repeat N] [--workers N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    StrandelLib::StrandelLibOptions options = uvtest::DefaultOptions();
    options.statusCallback = StatusReport;
    int repeat = 1;
    const bool copies = std::string(argv[1]) == "--copies";
    if (copies && argc < 3)
        return Usage();
    for (int i = copies ? 3 : 2; i < argc; ++i) {
        const std::string flag = argv[i];
        // Moves i on to the value, or gives null at the end of the line. With null the flag's
        // condition is false, the remaining comparisons fail too, and the chain ends in Usage().
        auto next = [&]() { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* value = nullptr;
        if (flag == "--combine") options.combine = true;
        else if (flag == "--rescale") options.rescale = true;
        else if (flag == "--quality") options.packMode = 1;
        else if (flag == "--width" && (value = next())) options.width = static_cast<uint32_t>(std::atoi(value));
        else if (flag == "--height" && (value = next())) options.height = static_cast<uint32_t>(std::atoi(value));
        else if (flag == "--padding" && (value = next())) options.padding = std::atof(value);
        else if (flag == "--density" && (value = next())) options.density = std::atof(value);
        else if (flag == "--rotation" && (value = next())) options.rotation = static_cast<uint8_t>(std::atoi(value));
        else if (flag == "--repeat" && (value = next())) repeat = std::max(1, std::atoi(value));
        else if (flag == "--workers" && (value = next()))
            StrandelVectorPacker::OverrideWorkerThreadCount(static_cast<uint32_t>(std::max(1, std::atoi(value))));
        else if (flag == "--tiles" && i + 2 < argc) {
            // Takes two values, so the condition checks for both beforehand instead of calling
            // next().
            options.tilesX = static_cast<int8_t>(std::atoi(argv[++i]));
            options.tilesY = static_cast<int8_t>(std::atoi(argv[++i]));
        } else
            return Usage();
    }

    std::deque<uvtest::TestObject> objects;
    if (copies) {
        objects.push_back(uvtest::MakeCopiesSharingOneUVLayout(static_cast<uint32_t>(std::max(1, std::atoi(argv[2])))));
    } else {
        // The importer owns the scene and both are gone after this block, so the objects have to
        // hold their own copies of the mesh data.
        Assimp::Importer importer;
        // Many loaders give every face its own vertices; joining identical ones lets neighbouring
        // faces share an index again.
        const aiScene* scene = importer.ReadFile(argv[1], aiProcess_JoinIdenticalVertices);
        if (scene == nullptr) {
            std::fprintf(stderr, "cannot read %s: %s\n", argv[1], importer.GetErrorString());
            return 1;
        }
        objects = uvtest::ObjectsOfScene(*scene);
    }
    if (objects.empty()) {
        std::fprintf(stderr, "%s has no mesh with UVs and polygons\n", argv[1]);
        return 1;
    }
    // Results are written through these views but read from the objects afterwards, so the objects
    // must stay in place, and their number unchanged, until the last run is freed.
    std::vector<StrandelLib::SimpleLibObject> views;
    for (uvtest::TestObject& object : objects)
        views.push_back(object.View());

    // A polygon with d corners makes d - 2 triangles, so a quad adds 2. The subtraction is
    // unsigned and relies on degrees of at least 2.
    size_t polygons = 0, triangles = 0;
    for (const uvtest::TestObject& object : objects) {
        polygons += object.polygonDegrees.size();
        for (uint32_t degree : object.polygonDegrees)
            triangles += degree - 2;
    }

    std::printf("model      %s\n", copies ? (std::string(argv[2]) + " copies sharing one UV layout").c_str() : argv[1]);
    std::printf("objects    %zu\npolygons   %zu\ntriangles  %zu\n", objects.size(), polygons, triangles);
    double bestSeconds = 1e300;
    int32_t result = 0;
    double coverage = 0.0, density = 0.0;
    size_t charts = 0;
    // Every run packs the same views again. The shortest time is kept, as it is the least
    // disturbed by other load, while result, charts, coverage and density come from the last run.
    for (int run = 0; run < repeat; ++run) {
        char* errorText = nullptr;
        const auto start = std::chrono::steady_clock::now();
        result = StrandelLib::PackObjects(&options, views.data(), static_cast<uint32_t>(views.size()), &errorText,
                                          &coverage, &density);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bestSeconds = std::min(bestSeconds, seconds);
        if (result != 0)
            std::fprintf(stderr, "pack failed with %d: %s\n", result, errorText ? errorText : "(no text)");
        // Reset for each run; otherwise three runs would report three times the charts.
        charts = 0;
        for (const uvtest::TestObject& object : objects)
            if (object.resultIndices != nullptr)
                charts += CountCharts(object);
        // Comes after the error text is printed and the charts are counted, since CountCharts
        // reads the result arrays released here.
        StrandelLib::FreePackResults(views.data(), static_cast<uint32_t>(views.size()), &errorText);
    }
    std::printf("result     %d\ncharts     %zu\ncoverage   %.4f\ndensity    %.3f px/unit\n", result, charts,
                coverage, density);
    std::printf("wall time  %.3f ms (best of %d)\n", bestSeconds * 1000.0, repeat);
    // The exit code follows the last run; a failure in an earlier one shows only on stderr.
    return result == 0 ? 0 : 1;
}
