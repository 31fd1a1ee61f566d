#include "packer/PlacementWorkers.h"

#include "packer/PackingDriver.h"

namespace StrandelVectorPacker {

PlacementWorkers::PlacementWorkers(const PackerState& state, uint32_t count, uint32_t segmentCapacity)
    : state(state), segmentCapacity(segmentCapacity), threads(state.startThread)
{
    for (uint32_t j = 0; j < count; ++j) {
        workers.push_back(std::make_unique<PackWorker>());
        workers.back()->index = j;
    }
    try {
        for (auto& worker : workers) {
            PackWorker* w = worker.get();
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
    stopKey.store(noScanKey, std::memory_order_relaxed);
    const double stride = static_cast<double>(workers.size()) * step;
    for (auto& worker : workers) {
        PackWorker& w = *worker;
        w.chartIndex = chart;
        w.xStart = static_cast<double>(w.index) * step;
        w.xEnd = xEnd;
        w.xStride = stride;
        w.hint = hint;
        {
            std::lock_guard<std::mutex> lock(w.mutex);
            w.go.store(true, std::memory_order_relaxed);
        }
        w.condition.notify_all();
    }
}

PlacementResult PlacementWorkers::Finish()
{
    for (auto& worker : workers) {
        PackWorker& w = *worker;
        WatchFlag(w.done);
        std::unique_lock<std::mutex> lock(w.mutex);
        w.condition.wait(lock, [&] { return w.done.load(std::memory_order_relaxed); });
        w.done.store(false, std::memory_order_relaxed);
    }
    // Answers past the final stop key were found by a worker that had not yet heard of an earlier position
    // inside the used extent: take that worker's best up to the key instead, as a single worker would have.
    const uint64_t bound = stopKey.load(std::memory_order_relaxed);
    PlacementResult best;
    for (auto& worker : workers) {
        if (worker->failure)
            std::rethrow_exception(worker->failure);
        if (worker->result.key != noScanKey && worker->result.key > bound)
            FinishPlacement(worker->scratch, chartIndex, bound, worker->result);
        const PlacementResult& r = worker->result;
        // Equal ranks go to the smaller x, then to the lower worker.
        if (PackResult::IsBetter(r.rank, best.rank) ||
            (!PackResult::IsBetter(best.rank, r.rank) && r.position.x < best.position.x))
            best = r;
    }
    return best;
}

void PlacementWorkers::StopAll() noexcept
{
    for (size_t j = 0; j < threads.Started() && j < workers.size(); ++j) {
        PackWorker& w = *workers[j];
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

void PlacementWorkers::Run(PackWorker& w)
{
    try {
        w.scratch.Setup(state.charts, state.placedIndex, state.usedExtent, state.stats, state.tolerance, state.aspect,
                        segmentCapacity);
        w.scratch.occupancy = &state.occupancy;
        w.ready = true;
    } catch (...) {
        w.failure = std::current_exception();
    }
    const ScanShare share{w.index, static_cast<uint32_t>(workers.size())};
    for (;;) {
        WatchFlag(w.go);
        std::unique_lock<std::mutex> lock(w.mutex);
        w.condition.wait(lock, [&] { return w.go.load(std::memory_order_relaxed); });
        w.go.store(false, std::memory_order_relaxed);
        if (w.stop)
            return;
        w.result = PlacementResult{};
        if (w.ready) {
            try {
                ProcessPlacement(w.scratch, w.chartIndex, w.hint, w.result, stopKey, w.xStart, w.xEnd, w.xStride,
                                 share);
            } catch (...) {
                w.failure = std::current_exception();
                w.ready = false;
            }
        }
        w.done.store(true, std::memory_order_release);
        lock.unlock();
        w.condition.notify_all();
    }
}

} // namespace StrandelVectorPacker
