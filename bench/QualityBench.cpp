// Layout quality on real and generated input: packs every textured model of Debian's Assimp test models
// (each model as one combined layout) and a few generated objects with rescaling on, and prints per input the
// raster coverage (texel centres covered by a chart, measured here from the result arrays, not taken from the
// engine), the least gap between two charts in pixels, the texels that two charts cover and the wall time.
//
// Usage: quality_bench [--models DIR] [--only TEXT] [--no-models] [--no-fixtures] [--size N] [--padding P]

#include "AssimpObjects.h"
#include "ChartGenerators.h"
#include "LayoutChecker.h"
#include "PackCall.h"

#include <assimp/Importer.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The defaults apply where the command line gives no value; gapSearch has no flag.
struct Settings {
    std::string modelRoot = "/usr/share/assimp/models";
    std::string only;
    bool models = true;
    bool fixtures = true;
    uint32_t size = 1024;
    double padding = 2.0;
    double gapSearch = 8.0;  // the least gap is measured up to padding + this many pixels
};

// One row of the table: all the objects are packed together into a single layout. Measure moves
// them out, so an input can be measured only once.
struct Input {
    std::string name;
    std::deque<uvtest::TestObject> objects;
};

// The widths must match the row formats in Measure. Coverage takes 9 here because a row prints 8
// characters and a percent sign.
void PrintHeader()
{
    std::printf("%-58s %7s %9s %7s %9s %8s %9s %9s\n", "input", "charts", "triangles", "result", "coverage",
                "gap px", "overlap", "time s");
}

// Packs one input and prints its row. A failed pack also gets a row, with dashes for the figures
// and the error text at the end, and the caller goes on to the next input.
void Measure(Input& input, const Settings& settings)
{
    uvtest::PackCall call;
    call.objects = std::move(input.objects);
    call.options.width = settings.size;
    call.options.height = settings.size;
    call.options.padding = settings.padding;
    call.options.rescale = true;
    call.options.combine = true;
    size_t triangles = 0;
    for (const uvtest::TestObject& object : call.objects)
        for (uint32_t degree : object.polygonDegrees)
            triangles += degree - 2;

    // The clock covers the pack call alone; converting and checking the layout comes later and is
    // not counted.
    const auto start = std::chrono::steady_clock::now();
    const int32_t result = call.Pack();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result != StrandelLib::PackSucceeded) {
        std::printf("%-58s %7s %9zu %7d %9s %8s %9s %9.3f  %s\n", input.name.c_str(), "-", triangles, result, "-",
                    "-", "-", seconds, call.Error().c_str());
        return;
    }
    // The objects share one texture, so their layouts are merged before the check; gaps and
    // overlaps between charts of different objects then count as well.
    std::vector<uvtest::ResultLayout> layouts;
    for (const uvtest::TestObject& object : call.objects)
        if (object.resultVertices != nullptr)
            layouts.push_back(call.Layout(object));
    uvtest::PackingPromise promise;
    promise.width = settings.size;
    promise.height = settings.size;
    promise.paddingPixels = settings.padding;
    promise.gapSearchPixels = settings.gapSearch;
    promise.rasterCoverage = true;
    const uvtest::PackedLayoutReport report = uvtest::CheckPackedLayout(uvtest::MergeLayouts(layouts), promise);
    // Gaps are searched only up to this distance, 2 + 8 = 10 pixels by default. A gap at or beyond
    // it is printed as ">=10", and a single chart has no gap, so it gets a dash.
    const double reach = settings.padding + settings.gapSearch;
    char gap[32];
    if (report.charts < 2)
        std::snprintf(gap, sizeof gap, "-");
    else if (report.minGapPixels >= reach)
        std::snprintf(gap, sizeof gap, ">=%.0f", reach);
    else
        std::snprintf(gap, sizeof gap, "%.3f", report.minGapPixels);
    std::printf("%-58s %7u %9zu %7d %8.3f%% %8s %9zu %9.3f\n", input.name.c_str(), report.charts, triangles, result,
                100.0 * report.rasterCoverage, gap, report.overlapTexels, seconds);
    // Shows each finished row at once even when the output goes to a pipe or file, where it would
    // otherwise wait in the buffer.
    std::fflush(stdout);
}

// Returns the files Assimp has a loader for, judged by extension alone, so a listed file may still
// fail to load. A missing root gives an empty list rather than an exception.
std::vector<std::filesystem::path> ModelFiles(const std::string& root)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (!std::filesystem::is_directory(root, error))
        return files;
    Assimp::Importer importer;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
        // The slashes on both sides of "/invalid/" make the test below match a directory of that
        // name, not a file such as invalid.obj.
        const std::string path = entry.path().string();
        if (!entry.is_regular_file() || path.find("/invalid/") != std::string::npos)
            continue;
        if (importer.IsExtensionSupported(entry.path().extension().string()))
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps the rows of two runs in the same order, so
    // they can be compared.
    std::sort(files.begin(), files.end());
    return files;
}

// The 50-quad and 19-quad inputs come in pairs, without and with collinear-UV quads, so that the
// effect of those quads on coverage can be read from neighbouring rows.
std::vector<Input> Fixtures()
{
    std::vector<Input> inputs;
    auto add = [&](std::string name, uvtest::TestObject object) {
        Input input{std::move(name), {}};
        input.objects.push_back(std::move(object));
        inputs.push_back(std::move(input));
    };
    add("fixture: 200 mixed rectangles", uvtest::MixedRectangles(200, 5));
    add("fixture: 50 quads", uvtest::QuadsWithSquashedUVs(50, 0, 9));
    add("fixture: 50 quads + 3 collinear-UV quads", uvtest::QuadsWithSquashedUVs(50, 3, 9));
    add("fixture: 19 quads", uvtest::QuadsWithSquashedUVs(19, 0, 3));
    add("fixture: 19 quads + 1 collinear-UV quad", uvtest::QuadsWithSquashedUVs(19, 1, 3));
    return inputs;
}

int Usage()
{
    std::fprintf(stderr, "usage: quality_bench [--models DIR] [--only TEXT] [--no-models] [--no-fixtures] "
                         "[--size N] [--padding P]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // A flag that needs a value but stands last matches no branch and ends in Usage().
        const bool hasValue = i + 1 < argc;
        if (flag == "--models" && hasValue) settings.modelRoot = argv[++i];
        else if (flag == "--only" && hasValue) settings.only = argv[++i];
        else if (flag == "--no-models") settings.models = false;
        else if (flag == "--no-fixtures") settings.fixtures = false;
        else if (flag == "--size" && hasValue) settings.size = static_cast<uint32_t>(std::max(1, std::atoi(argv[++i])));
        else if (flag == "--padding" && hasValue) settings.padding = std::atof(argv[++i]);
        else return Usage();
    }
    std::printf("rescale on, %u x %u px, padding %.1f px, each model one combined layout\n", settings.size,
                settings.size, settings.padding);
    PrintHeader();
    // Matches any part of the name, with case; an empty filter lets everything through.
    auto wanted = [&](const std::string& name) {
        return settings.only.empty() || name.find(settings.only) != std::string::npos;
    };
    if (settings.fixtures) {
        // All fixtures are built before the filter is applied. The loop variable is not const
        // because Measure empties the input.
        for (Input& input : Fixtures())
            if (wanted(input.name))
                Measure(input, settings);
    }
    if (!settings.models)
        return 0;
    const std::vector<std::filesystem::path> files = ModelFiles(settings.modelRoot);
    if (files.empty())
        std::fprintf(stderr, "no model files under %s (install assimp-testmodels)\n", settings.modelRoot.c_str());
    for (const std::filesystem::path& file : files) {
        // Cuts the root and the slash after it: with the default root of 24 characters,
        // "/usr/share/assimp/models/OBJ/box.obj" becomes "OBJ/box.obj". The min keeps substr from
        // throwing on a path shorter than that.
        const std::string name = file.string().substr(std::min(file.string().size(), settings.modelRoot.size() + 1));
        // Filtering before the import spares the loading time of models that are not wanted.
        if (!wanted(name))
            continue;
        // A fresh importer for each file frees the previous scene, so memory does not grow with
        // the number of models.
        Assimp::Importer importer;
        // Zero flags mean no post-processing, so Assimp's triangulation step does not run. Files
        // that cannot be read are passed over without a row.
        const aiScene* scene = importer.ReadFile(file.string(), 0);
        if (scene == nullptr)
            continue;
        // A scene that yields no objects is also left out of the table.
        Input input{name, uvtest::ObjectsOfScene(*scene)};
        if (!input.objects.empty())
            Measure(input, settings);
    }
    return 0;
}
