#include "packer/PlacementWorkers.h"

#include "packer/PackingDriver.h"

#include <algorithm>
#include <cmath>

namespace StrandelVectorPacker {

namespace {

// Candidates per scanner up to which the driver scans a chart alone: waking the workers and collecting
// their answers costs about as much as a few drops.
constexpr double candidatesPerScannerScannedAlone = 2.0;

} // namespace

PlacementWorkers::PlacementWorkers(const PackerState& state, uint32_t count, uint32_t segmentCapacity)
    : state(state), segmentCapacity(segmentCapacity), threads(state.startThread)
{
    count = std::max<uint32_t>(count, 1);
    for (uint32_t j = 0; j < count; ++j) {
        workers.push_back(std::make_unique<PackWorker>());
        PackWorker& w = *workers.back();
        w.index = j;
        w.scratch.Setup(state.charts, state.placedIndex, state.usedExtent, state.stats, state.tolerance, state.aspect,
                        segmentCapacity);
        w.scratch.occupancy = &state.occupancy;
        w.ready = true;
    }
    try {
        for (size_t j = 1; j < workers.size(); ++j) {
            PackWorker* w = workers[j].get();
            threads.Start([this, w] { Run(*w); });
        }
    } catch (...) {
        StopAll();
        throw;
    }
}

void PlacementWorkers::Start(uint32_t chart, const Vec2& hint, double step, double xEnd)
{
    chartIndex = chart;
    driverScanned = false;
    stopKey.store(noScanKey, std::memory_order_relaxed);
    const double scanners = static_cast<double>(workers.size());
    const double stride = scanners * step;
    const double positions = xEnd >= 0.0 ? std::floor(xEnd / step + 1e-9) + 1.0 : 0.0;
    const double candidates = positions * static_cast<double>(state.charts[chart].orientations.size());
    scanAlone = workers.size() == 1 || candidates <= candidatesPerScannerScannedAlone * scanners;
    for (auto& worker : workers) {
        PackWorker& w = *worker;
        w.chartIndex = chart;
        w.xStart = static_cast<double>(w.index) * step;
        w.xEnd = xEnd;
        w.xStride = stride;
        w.hint = hint;
        if (scanAlone || w.index == 0)
            continue;
        {
            std::lock_guard<std::mutex> lock(w.mutex);
            w.go.store(true, std::memory_order_relaxed);
        }
        w.condition.notify_all();
    }
}

void PlacementWorkers::ScanDriverShare()
{
    if (driverScanned)
        return;
    driverScanned = true;
    if (scanAlone) {
        for (auto& worker : workers)
            Scan(*worker);
    } else {
        Scan(*workers[0]);
    }
}

PlacementResult PlacementWorkers::Finish()
{
    ScanDriverShare();
    if (!scanAlone) {
        for (size_t j = 1; j < workers.size(); ++j) {
            PackWorker& w = *workers[j];
            WatchFlag(w.done);
            std::unique_lock<std::mutex> lock(w.mutex);
            w.condition.wait(lock, [&] { return w.done.load(std::memory_order_relaxed); });
            w.done.store(false, std::memory_order_relaxed);
        }
    }
    // Answers past the final stop key were found by a scanner that had not yet heard of an earlier position
    // inside the used extent: take that scanner's best up to the key instead, as a single one would have.
    const uint64_t bound = stopKey.load(std::memory_order_relaxed);
    PlacementResult best;
    for (auto& worker : workers) {
        if (worker->failure)
            std::rethrow_exception(worker->failure);
        if (worker->result.key != noScanKey && worker->result.key > bound)
            FinishPlacement(worker->scratch, chartIndex, bound, worker->result);
        const PlacementResult& r = worker->result;
        // Equal ranks go to the smaller x, then to the lower share.
        if (PackResult::IsBetter(r.rank, best.rank) ||
            (!PackResult::IsBetter(best.rank, r.rank) && r.position.x < best.position.x))
            best = r;
    }
    return best;
}

void PlacementWorkers::StopAll() noexcept
{
    for (size_t j = 0; j < threads.Started() && j + 1 < workers.size(); ++j) {
        PackWorker& w = *workers[j + 1];
        {
            std::lock_guard<std::mutex> lock(w.mutex);
            w.stop = true;
            w.xStart = 0.0;
            w.xEnd = -1.0;
            w.go.store(true, std::memory_order_relaxed);
        }
        w.condition.notify_all();
    }
    threads.JoinAll();
}

void PlacementWorkers::Scan(PackWorker& w)
{
    w.result = PlacementResult{};
    if (!w.ready)
        return;
    try {
        ProcessPlacement(w.scratch, w.chartIndex, w.hint, w.result, stopKey, w.xStart, w.xEnd, w.xStride,
                         ScanShare{w.index, static_cast<uint32_t>(workers.size())});
    } catch (...) {
        w.failure = std::current_exception();
        w.ready = false;
    }
}

void PlacementWorkers::Run(PackWorker& w)
{
    for (;;) {
        WatchFlag(w.go);
        std::unique_lock<std::mutex> lock(w.mutex);
        w.condition.wait(lock, [&] { return w.go.load(std::memory_order_relaxed); });
        w.go.store(false, std::memory_order_relaxed);
        if (w.stop)
            return;
        Scan(w);
        w.done.store(true, std::memory_order_release);
        lock.unlock();
        w.condition.notify_all();
    }
}

} // namespace StrandelVectorPacker
