/*
 * Derives the packer's parameters and the checker's promises from one settings struct, so a test
 * states its case once. Bare UV points go through the packer, then into a mesh for the fit, and
 * the fitted points are paired with the input triangles for the check. The longer PackAndCheck
 * takes parameters and state from the caller, which lets a test add callbacks; the shorter one
 * builds both itself.
 */
#pragma once
// Runs the packer on a generated object the way the per-object pipeline does (pack, then fit into the unit
// square unless a density is set) and checks the result with the layout checker.

#include "ChartGenerators.h"
#include "LayoutChecker.h"
#include "packer/PackingDriver.h"

#include "Unwrapper/Charts.h"
#include "Unwrapper/Rescaler.h"

#include <cmath>
#include <numbers>

namespace StrandelVectorPacker::testing {

struct PackSettings {
    uint32_t width = 1024;
    uint32_t height = 1024;
    double padding = 4.0;
    uint32_t rotation = 1; // 0: 180, 1: 90, 2: 45, 3: 22.5 degrees
    bool fullRotation = false;
    bool preRotate = false;
    bool efficient = true;
    bool density = false;  // keep the charts' size (no fit into the square)
    uint32_t workers = 2;
};

// The packed points are those from before the fit, while the report describes the fitted layout.
// When the result is not 0, the report keeps its default values.
struct PackRun {
    int64_t result = 0;
    std::vector<Vec2> packed;
    uvtest::PackedLayoutReport report;
};

inline StrandelUnwrapper::PackParams MakeParams(const PackSettings& s)
{
    StrandelUnwrapper::PackParams params;
    params.aspect = double(s.width) / double(s.height);
    // Padding is a fraction of the longer side: 4 pixels at 2048 x 1024 give 4 / 2048.
    params.paddingFraction = s.padding / double(std::max(s.width, s.height));
    params.preRotate = s.preRotate;
    const double step = 180.0 / double(1u << s.rotation);
    params.rotationSteps = (s.fullRotation ? 360.0 : 180.0) / step - 1;
    params.rotationAngle = step * std::numbers::pi / 180.0;
    params.efficient = s.efficient;
    params.noDensity = !s.density;
    return params;
}

// The input's UV points as the packer takes them.
inline std::vector<Vec2> InputPoints(const uvtest::TriangleCharts& input)
{
    std::vector<Vec2> points(input.u.size());
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = {input.u[i], input.v[i]};
    return points;
}

// The parameters must come from the same settings, because the promise below draws on both.
inline PackRun PackAndCheck(const uvtest::TriangleCharts& input, const PackSettings& s,
                            StrandelUnwrapper::PackParams params, PackerState& state)
{
    PackRun run;
    run.packed = InputPoints(input);
    // Overrides a worker count the caller has set in the state.
    state.workerCount = s.workers;
    run.result = PackChartsThreaded(state, run.packed, input.triangles, input.adjacency, params, {});
    if (run.result != 0)
        return run;

    StrandelUnwrapper::UnwrapperMesh mesh;
    mesh.uvVertices.resize(run.packed.size());
    for (size_t i = 0; i < run.packed.size(); ++i)
        mesh.uvVertices[i] = {run.packed[i].x, run.packed[i].y, 0.0};
    mesh.triangleUVIndices = input.triangles;
    // The fit changes the mesh alone, so run.packed keeps the packer's own coordinates.
    StrandelUnwrapper::FitUVsToUnitSquare(s.width, s.height, mesh, !s.density, s.padding);

    uvtest::ResultLayout layout;
    for (const auto& p : mesh.uvVertices)
        layout.uvs.push_back({p.x, p.y});
    const std::vector<uint32_t> charts = StrandelUnwrapper::ExtractCharts(input.adjacency);
    uvtest::PackingPromise promise;
    promise.width = s.width;
    promise.height = s.height;
    promise.paddingPixels = s.padding;
    promise.gapSearchPixels = 8.0;
    promise.rotationStep = params.rotationAngle;
    promise.rotationSteps = params.rotationSteps;
    promise.anyRotation = s.preRotate;
    promise.insideUnitSquare = !s.density;
    promise.motionInPixels = !s.density;
    for (size_t t = 0; t < charts.size(); ++t) {
        const uint32_t* c = &input.triangles[3 * t];
        layout.triangles.push_back({c[0], c[1], c[2]});
        // Chart numbers from ExtractCharts start at 1, while the layout counts from 0. The highest
        // number therefore doubles as the chart count on the next line.
        layout.triangleChart.push_back(charts[t] - 1);
        layout.chartCount = std::max(layout.chartCount, charts[t]);
        // Taken from the untouched input, one entry per triangle in the order of layout.triangles.
        promise.referenceCorners.push_back(
            {uvtest::LayoutPoint{input.u[c[0]], input.v[c[0]]}, uvtest::LayoutPoint{input.u[c[1]], input.v[c[1]]},
             uvtest::LayoutPoint{input.u[c[2]], input.v[c[2]]}});
    }
    run.report = uvtest::CheckPackedLayout(layout, promise);
    return run;
}

inline PackRun PackAndCheck(const uvtest::TriangleCharts& input, const PackSettings& s)
{
    // A fresh state for each call keeps repeated runs independent of one another.
    PackerState state;
    return PackAndCheck(input, s, MakeParams(s), state);
}

} // namespace StrandelVectorPacker::testing
