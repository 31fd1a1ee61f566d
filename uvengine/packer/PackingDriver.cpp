#include "packer/PackingDriver.h"

#include "Unwrapper/Charts.h"
#include "packer/ChartOrientations.h"
#include "packer/OrientationReduction.h"
#include "packer/PackStatistics.h"
#include "packer/PackingPass.h"
#include "packer/PackerThreads.h"
#include "packer/PaddingPlan.h"
#include "packer/PlacementScan.h"
#include "packer/PlacementWorkers.h"

#include <algorithm>
#include <cfloat>
#include <stdexcept>
#include <string>

namespace StrandelVectorPacker {

namespace {

// Most candidate x positions one chart's search tries per orientation (over all workers).
constexpr double maxScanPositions = 512.0;
// Runs of inner cells a candidate checks against the occupancy grid at each drop step.
constexpr size_t maxInnerCells = 16;
// Charts whose inner cells are made together, ahead of their placement.
constexpr size_t innerCellBatch = 2048;

// Reports progress without ever going back: later passes continue from where the previous one ended.
class ProgressReporter {
public:
    explicit ProgressReporter(const StrandelUnwrapper::ProgressFunction& progress) : progress(progress) {}

    void StartPass() { floor = last; }
    // True when the caller asked to cancel.
    bool Report(size_t done, size_t count)
    {
        if (!progress || cancelled)
            return cancelled;
        const float fraction = static_cast<float>(done) / static_cast<float>(count);
        const float value = floor == 0.0f ? fraction : floor + (1.0f - floor) * fraction;
        last = std::max(last, value);
        cancelled = progress(last) == 1;
        return cancelled;
    }
    // Asks whether to cancel without moving on: between the stages of a pass's preparation, each of which
    // takes up to a second for hundreds of thousands of charts. Once the caller said so, it is not asked again.
    bool Cancelled()
    {
        if (progress && !cancelled)
            cancelled = progress(last) == 1;
        return cancelled;
    }

private:
    const StrandelUnwrapper::ProgressFunction& progress;
    float floor = 0.0f;
    float last = 0.0f;
    bool cancelled = false;
};

// Places the charts of the arranged pass one at a time. Returns true when cancelled.
bool PlaceCharts(PackerState& state, const PackPass& pass, uint32_t workerCount, uint32_t segmentCapacity,
                 bool efficient, ProgressReporter& progress)
{
    const size_t count = state.charts.size();
    PlacementHint hint;
    hint.Reset(count);
    hint.enabled = efficient ? 1 : 0;
    state.stats.Reset(count, state.aspect, state.tolerance);

    PlacementWorkers workers(state, workerCount, segmentCapacity);
    // The charts' inner cells depend on their shapes only: they are made a batch at a time on all threads,
    // while the placement workers wait, and given back once the chart is placed.
    size_t prepared = pass.fixedCount;
    auto prepareFrom = [&](size_t first) {
        const size_t end = std::min(count, first + innerCellBatch);
        ForChartsInRanges(
            workerCount, state.startThread, end - first,
            [&](size_t c) { return state.charts[first + c].outline.size() + 1; },
            [&](size_t c) {
                for (ChartOrientation& o : state.charts[first + c].orientations)
                    o.innerCells = InnerCellRuns(o.outline, o.boundsSize, state.occupancy.CellSize(), maxInnerCells);
            });
        prepared = end;
    };
    for (size_t i = pass.fixedCount; i < count; ++i) {
        PackChart& chart = state.charts[i];
        if (chart.outline.empty()) {
            CommitPlacementByIndex(chart, 0, 0.0, 0.0);
            continue;
        }
        // Every candidate x costs a drop through the placed charts; on wide layouts of many small charts the
        // spacing of 1 % of the largest chart would give thousands of them per chart. Past a few hundred
        // the positions are spread over the width instead: the final slide to the left recovers the finer
        // placement.
        const double xEnd = state.usedExtent.x + state.step;
        const double step = std::max(state.step, xEnd / maxScanPositions);
        if (i >= prepared)
            prepareFrom(i);
        const PlacementResult best = workers.FindPosition(static_cast<uint32_t>(i), hint.Get(), step, xEnd);
        CommitPlacementByIndex(chart, best.orientation, best.position.x, best.position.y);
        state.usedExtent = componentMax(state.usedExtent, chart.position + chart.boundsSize);
        state.placedIndex.Insert(static_cast<uint32_t>(i), best.position.x, best.position.y,
                                 best.position.x + chart.boundsSize.x, best.position.y + chart.boundsSize.y);
        state.occupancy.AddPlacedChart(chart);
        for (ChartOrientation& o : chart.orientations)
            std::vector<InnerCellRun>().swap(o.innerCells);
        hint.Update(best.position.x, best.position.y);
        state.stats.Add(chart.boundsSize.x * chart.boundsSize.y,
                        state.usedExtent.y > 0.0 ? state.usedExtent.x / state.usedExtent.y : 0.0);
        if (progress.Report(i, count))
            return true;
    }
    return false;
}

// Grid spacing of the placed-chart index: the mean larger side of the charts' boxes.
double TypicalChartSize(const std::vector<PackChart>& charts)
{
    double sum = 0.0;
    size_t counted = 0;
    for (const PackChart& chart : charts) {
        if (chart.orientations.empty() || chart.outline.empty())
            continue;
        const Vec2& size = chart.orientations[0].boundsSize;
        sum += std::max(size.x, size.y);
        ++counted;
    }
    return counted > 0 ? std::max(sum / counted, 1e-9) : 1.0;
}

// Where a UV point of a placed chart lands in packing space.
Vec2 PackedPoint(const PackChart& chart, const Vec2& uv, double f)
{
    Vec2 q = uv * f;
    TransformChartPoint(chart, q);
    return q + chart.position - chart.boundsMin;
}

// Extent of the placed charts themselves (without padding) over the points the triangles use.
Vec2 LayoutExtent(const PackerState& state, const std::vector<Vec2>& uvPoints, const std::vector<uint8_t>& used,
                  double f)
{
    Vec2 minimum{DBL_MAX, DBL_MAX};
    Vec2 maximum{-DBL_MAX, -DBL_MAX};
    for (size_t k = 0; k < uvPoints.size(); ++k) {
        if (!used[k])
            continue;
        const PackChart& chart = state.charts[state.pointCharts[k]];
        const Vec2 q = chart.hasOutline ? PackedPoint(chart, uvPoints[k], f) : Vec2{0.0, 0.0};
        minimum = componentMin(minimum, q);
        maximum = componentMax(maximum, q);
    }
    return minimum.x <= maximum.x ? maximum - minimum : Vec2{0.0, 0.0};
}

// A finished pass set aside while a tighter one is tried: what the write-back needs of it.
struct KeptPass {
    std::vector<PackChart> charts;
    std::vector<uint32_t> pointCharts;
    Vec2 usedExtent;
    double fitted = 0.0;

    void Keep(const PackerState& state, double fittedExtent)
    {
        charts = state.charts;
        pointCharts = state.pointCharts;
        usedExtent = state.usedExtent;
        fitted = fittedExtent;
    }
    void RestoreInto(PackerState& state)
    {
        state.charts = std::move(charts);
        state.pointCharts = std::move(pointCharts);
        state.usedExtent = usedExtent;
    }
};

// Charts (by number - 1) that hold a locked triangle; a triangle is locked when its first corner is listed.
std::vector<uint8_t> LockedCharts(const std::vector<uint32_t>& triangleCharts, const std::vector<uint32_t>& lockedCorners,
                                  size_t chartCount)
{
    std::vector<uint8_t> locked(chartCount, 0);
    for (uint32_t corner : lockedCorners)
        if (corner % 3 == 0 && corner / 3 < triangleCharts.size())
            locked[triangleCharts[corner / 3] - 1] = 1;
    return locked;
}

// Places the free charts of one pass at scale s around the locked charts, which were committed where they
// lie and are indexed first. Returns true when cancelled.
bool RunLockedPass(PackerState& state, PackPass& pass, const StrandelUnwrapper::PackParams& params, double padding,
                   uint32_t workerCount, ProgressReporter& progress)
{
    const uint32_t segmentCapacity = ArrangePassCharts(pass, padding, state.charts, state.pointCharts,
                                                       params.preRotate, params.rotationSteps, params.rotationAngle,
                                                       [&] { return progress.Cancelled(); });
    if (progress.Cancelled())
        return true;
    state.step = pass.maxChartSize * 0.01;
    state.placedIndex.Reset(TypicalChartSize(state.charts));
    // The free charts belong in the unit square, which the locked charts already share.
    state.usedExtent = {1.0, 1.0};
    state.occupancy.Reset(state.charts);
    for (uint32_t i = 0; i < pass.fixedCount; ++i) {
        const PackChart& chart = state.charts[i];
        state.placedIndex.Insert(i, chart.position.x, chart.position.y, chart.position.x + chart.boundsSize.x,
                                 chart.position.y + chart.boundsSize.y);
        state.occupancy.AddPlacedChart(chart);
    }
    if (params.status)
        params.status(3, "Packing " + std::to_string(state.charts.size()) + " charts");
    return PlaceCharts(state, pass, workerCount, segmentCapacity, params.efficient, progress);
}

// Packs the free charts around the locked ones in their own UV space: passes at growing, shrinking, then
// bisected scales until the free charts fill the unit square as far as they fit. The best fitting pass is
// written back, matched to the UV points by chart identity since every pass orders its charts anew. When
// none fits before the search's floor, the last (smallest) pass is written and the pipeline reports the
// overflow.
int64_t PackAroundLockedCharts(PackerState& state, std::vector<Vec2>& uvPoints,
                               const std::vector<uint32_t>& triangleUVIndices,
                               const std::vector<uint32_t>& triangleCharts, const std::vector<uint8_t>& locked,
                               const StrandelUnwrapper::PackParams& params)
{
    state.aspect = 1.0;
    const uint32_t workerCount = state.workerCount != 0 ? state.workerCount : WorkerThreadCount();
    // Packing space is the UV space here: the padding in UV units keeps the pixels between charts. It
    // depends on the parameters only, not on the pass's scale or charts.
    StrandelUnwrapper::PackParams paddingParams = params;
    paddingParams.noDensity = false;
    const double padding = PaddingPlan(paddingParams, 1.0, {}).First();
    PackStatistics search;
    ProgressReporter progress(params.progress);
    double s = 0.75;
    double factor = 1.0;
    for (bool again = true; again;) {
        if (search.PassCount() > 0) {
            if (params.status)
                params.status(3, "Preparing data for packing");
            progress.StartPass();
        }
        PackPass pass;
        InitPackPass(pass, uvPoints, triangleUVIndices, triangleCharts, workerCount, state.tolerance, s,
                     state.startThread);
        if (progress.Cancelled())
            return 1;
        PrepareBaseCharts(pass, locked);
        if (progress.Cancelled() || RunLockedPass(state, pass, params, padding, workerCount, progress))
            return 1;
        factor = pass.scale;
        s = search.NextScale(state.charts, again, s, factor);
    }
    if (search.HasBest()) {
        std::vector<PackChart> best = search.TakeBest(factor);
        RemapPointCharts(state.charts, best, state.pointCharts);
        state.charts = std::move(best);
    }
    WritePackedUVs(state, uvPoints, factor, true, params.noDensity);
    return 0;
}

} // namespace

void PlacementHint::Reset(uint64_t count)
{
    enabled = 1;
    chartCount = count;
    placedCount = 0;
    countdown = 100;
    warmUp = 1;
    hint = {0.0, 0.0};
}

void PlacementHint::Update(double x, double y)
{
    placedCount += 1;
    const uint64_t old = countdown;
    countdown -= 1;
    if (old == 0) {
        hint = {0.0, 0.0};
        countdown = (chartCount - placedCount) / 10;
        warmUp = 0;
        return;
    }
    if (warmUp)
        return;
    if (x * y > hint.x * hint.y)
        hint = {x, y};
}

void WritePackedUVs(const PackerState& state, std::vector<Vec2>& uvPoints, double f, bool lockedFlag, bool noDensity)
{
    double fit = lockedFlag ? f : 1.0;
    if (!lockedFlag && noDensity && state.usedExtent.x > 0.0 && state.usedExtent.y > 0.0)
        fit = std::min(1.0 / state.usedExtent.y, 1.0 / state.usedExtent.x);
    for (size_t k = 0; k < uvPoints.size() && k < state.pointCharts.size(); ++k) {
        const PackChart& chart = state.charts[state.pointCharts[k]];
        if (chart.locked)
            continue;
        if (chart.hasOutline)
            uvPoints[k] = (PackedPoint(chart, uvPoints[k], f) * fit) * (1.0 / f);
        else
            uvPoints[k] = {0.0, 0.0};
    }
}

int64_t PackChartsThreaded(PackerState& state, std::vector<Vec2>& uvPoints, const std::vector<uint32_t>& triangleUVIndices,
                           const StrandelUnwrapper::ChartAdjacency& adjacency, const StrandelUnwrapper::PackParams& params,
                           const std::vector<uint32_t>& lockedCorners)
{
    auto status = [&](const std::string& text) {
        if (params.status)
            params.status(3, text);
    };
    status("Preparing data for packing");

    // An object without triangles has no chart: nothing moves.
    const std::vector<uint32_t> triangleCharts = StrandelUnwrapper::ExtractCharts(adjacency);
    if (triangleCharts.empty())
        return 0;
    const size_t chartCount = *std::max_element(triangleCharts.begin(), triangleCharts.end());
    const std::vector<uint8_t> locked = LockedCharts(triangleCharts, lockedCorners, chartCount);
    const size_t lockedCount = static_cast<size_t>(std::count(locked.begin(), locked.end(), 1));
    if (lockedCount == chartCount)
        return 0;
    if (lockedCount > 0)
        return PackAroundLockedCharts(state, uvPoints, triangleUVIndices, triangleCharts, locked, params);

    state.aspect = params.aspect;
    const uint32_t workerCount = state.workerCount != 0 ? state.workerCount : WorkerThreadCount();
    ProgressReporter progress(params.progress);
    PackPass pass;
    InitPackPass(pass, uvPoints, triangleUVIndices, triangleCharts, workerCount, state.tolerance, 1.0,
                 state.startThread);
    if (progress.Cancelled())
        return 1;
    PrepareBaseCharts(pass, locked);
    if (progress.Cancelled())
        return 1;

    std::vector<uint8_t> used(uvPoints.size(), 0);
    for (size_t c = 0; c < triangleCharts.size() * 3; ++c)
        used[triangleUVIndices[c]] = 1;

    PaddingPlan plan(params, pass.scale, pass.baseCharts);
    double padding = plan.First();
    KeptPass earlier;
    for (int passNumber = 0;; ++passNumber) {
        if (passNumber > 0) {
            status("Preparing data for packing");
            progress.StartPass();
        }
        const uint32_t segmentCapacity = ArrangePassCharts(pass, padding, state.charts, state.pointCharts,
                                                           params.preRotate, params.rotationSteps, params.rotationAngle,
                                                           [&] { return progress.Cancelled(); });
        if (progress.Cancelled())
            return 1;
        state.step = pass.maxChartSize * 0.01;
        state.placedIndex.Reset(TypicalChartSize(state.charts));
        state.occupancy.Reset(state.charts);
        state.usedExtent = {0.0, 0.0};
        status("Packing " + std::to_string(state.charts.size()) + " charts");
        if (PlaceCharts(state, pass, workerCount, segmentCapacity, params.efficient, progress))
            return 1;
        const Vec2 extent = LayoutExtent(state, uvPoints, used, pass.scale);
        const bool keeps = plan.Keeps(padding, extent);
        if (earlier.charts.size() > 0) {
            // The tighter pass: keep it only when it kept the promise and came out denser.
            if (!keeps || earlier.fitted <= plan.Fitted(extent))
                earlier.RestoreInto(state);
            break;
        }
        if (keeps) {
            const double tighter = plan.Tighter(padding, extent, state.usedExtent);
            if (tighter <= 0.0)
                break;
            earlier.Keep(state, plan.Fitted(extent));
            padding = tighter;
            continue;
        }
        padding = plan.Next(padding, extent, state.usedExtent);
    }
    if (params.status && plan.LeavesNoRoom(LayoutExtent(state, uvPoints, used, pass.scale)))
        params.status(1, "The padding and resolution leave no room for " + std::to_string(state.charts.size()) +
                             " charts");
    WritePackedUVs(state, uvPoints, pass.scale, false, params.noDensity);
    return 0;
}

int PackMeshCharts(std::vector<StrandelUnwrapper::Vector2>& points, const std::vector<uint32_t>& triangleUVIndices,
                   const StrandelUnwrapper::ChartAdjacency& adjacency, const StrandelUnwrapper::PackParams& params,
                   const std::vector<uint32_t>& lockedCorners)
{
    std::vector<Vec2> uvPoints(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        uvPoints[i] = {points[i].x, points[i].y};
    PackerState state;
    if (PackChartsThreaded(state, uvPoints, triangleUVIndices, adjacency, params, lockedCorners) == 1)
        return 1;
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = {uvPoints[i].x, uvPoints[i].y};
    return 0;
}

} // namespace StrandelVectorPacker
