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
    : state(state), threads(state.startThread)
{
    count = std::max<uint32_t>(count, 1);
    for (uint32_t j = 0; j < count; ++j) {
        workers.push_back(std::make_unique<PackWorker>());
        PackWorker& worker = *workers.back();
        worker.index = j;
        worker.scratch.Setup(state.charts, state.placedIndex, state.usedExtent, state.stats, state.tolerance,
                             state.aspect, segmentCapacity);
        worker.scratch.occupancy = &state.occupancy;
    }
    try {
        for (uint32_t j = 1; j < count; ++j)
            threads.Start([this, j] { Run(j); });
    } catch (...) {
        StopAll();
        throw;
    }
}

void PlacementWorkers::HandOut(uint32_t chart, const Vec2& chartHint, double chartStep, double chartXEnd)
{
    chartIndex = chart;
    hint = chartHint;
    step = chartStep;
    xEnd = chartXEnd;
    stopKey.store(noScanKey, std::memory_order_relaxed);
    const double scanners = static_cast<double>(workers.size());
    const double positions = xEnd >= 0.0 ? std::floor(xEnd / step + 1e-9) + 1.0 : 0.0;
    const double candidates = positions * static_cast<double>(state.charts[chart].orientations.size());
    scanAlone = threads.Started() == 0 || candidates <= candidatesPerScannerScannedAlone * scanners;
    if (scanAlone)
        return;
    pending.store(static_cast<uint32_t>(workers.size()), std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> lock(mutex);
        job.fetch_add(1, std::memory_order_release);
    }
    jobReady.notify_all();
}

PlacementResult PlacementWorkers::FindPosition(uint32_t chart, const Vec2& chartHint, double chartStep,
                                               double chartXEnd)
{
    HandOut(chart, chartHint, chartStep, chartXEnd);
    if (scanAlone) {
        for (auto& worker : workers)
            Scan(*worker);
    } else {
        TakeShares(0, job.load(std::memory_order_relaxed));
        auto allDone = [&] { return pending.load(std::memory_order_acquire) == 0; };
        if (!WatchUntil(allDone)) {
            std::unique_lock<std::mutex> lock(mutex);
            sharesDone.wait(lock, allDone);
        }
    }
    // Answers past the final stop key were found by a share that had not yet heard of an earlier position
    // inside the used extent: take that share's best up to the key instead, as a single scan would have.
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
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping.store(true, std::memory_order_relaxed);
    }
    jobReady.notify_all();
    threads.JoinAll();
}

void PlacementWorkers::TakeShares(uint32_t first, uint64_t current)
{
    const size_t count = workers.size();
    for (size_t k = 0; k < count; ++k) {
        PackWorker& worker = *workers[(first + k) % count];
        // A share is taken once per chart: the scanner that moves it on to the chart's number owns it.
        uint64_t last = worker.taken.load(std::memory_order_relaxed);
        if (last >= current || !worker.taken.compare_exchange_strong(last, current, std::memory_order_acquire))
            continue;
        Scan(worker);
        if (pending.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            // The driver either sees no share pending before it sleeps, or sleeps already and is woken.
            { std::lock_guard<std::mutex> lock(mutex); }
            sharesDone.notify_one();
        }
    }
}

void PlacementWorkers::Scan(PackWorker& worker)
{
    worker.result = PlacementResult{};
    const uint32_t count = static_cast<uint32_t>(workers.size());
    try {
        ProcessPlacement(worker.scratch, chartIndex, hint, worker.result, stopKey, worker.index * step, xEnd,
                         count * step, ScanShare{worker.index, count});
    } catch (...) {
        worker.failure = std::current_exception();
    }
}

void PlacementWorkers::Run(uint32_t first)
{
    uint64_t seen = 0;
    for (;;) {
        auto handedOut = [&] {
            return job.load(std::memory_order_acquire) != seen || stopping.load(std::memory_order_relaxed);
        };
        if (!WatchUntil(handedOut)) {
            std::unique_lock<std::mutex> lock(mutex);
            jobReady.wait(lock, handedOut);
        }
        if (stopping.load(std::memory_order_relaxed))
            return;
        seen = job.load(std::memory_order_acquire);
        TakeShares(first, seen);
    }
}

} // namespace StrandelVectorPacker
