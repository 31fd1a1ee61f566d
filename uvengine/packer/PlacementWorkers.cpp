#include "packer/PlacementWorkers.h"

#include "packer/PackingDriver.h"

#include <algorithm>

namespace StrandelVectorPacker {

PlacementWorkers::PlacementWorkers(const PackerState& state, uint32_t count, uint32_t segmentCapacity)
    : state(state), segmentCapacity(segmentCapacity), threads(state.startThread)
{
    for (uint32_t j = 0; j < std::max<uint32_t>(count, 1); ++j) {
        workers.push_back(std::make_unique<Worker>());
        workers.back()->index = j;
    }
    Prepare(*workers[0]);
    try {
        for (size_t j = 1; j < workers.size(); ++j) {
            Worker* w = workers[j].get();
            threads.Start([this, w] { Run(*w); });
        }
    } catch (...) {
        StopAll();
        throw;
    }
}

void PlacementWorkers::Start(uint32_t chartIndex, const Vec2& hint, double step, double xEnd)
{
    job = Job{chartIndex, hint, step, xEnd};
    stopKey.store(noScanKey, std::memory_order_relaxed);
    if (workers.size() > 1) {
        busy.store(static_cast<uint32_t>(workers.size() - 1), std::memory_order_relaxed);
        generation.fetch_add(1, std::memory_order_release);
        generation.notify_all();
    }
    Scan(*workers[0]);
}

PlacementResult PlacementWorkers::Finish()
{
    if (workers.size() > 1)
        for (uint32_t left = busy.load(std::memory_order_acquire); left != 0;)
            left = AwaitChange(busy, left);
    // Answers past the final stop key were found by a worker that had not yet heard of an earlier position
    // inside the used extent: take that worker's best up to the key instead, as a single worker would have.
    const uint64_t bound = stopKey.load(std::memory_order_relaxed);
    PlacementResult best;
    for (auto& worker : workers) {
        if (worker->failure)
            std::rethrow_exception(worker->failure);
        if (worker->result.key != noScanKey && worker->result.key > bound)
            FinishPlacement(worker->scratch, job.chartIndex, bound, worker->result);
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
    if (threads.Started() == 0)
        return;
    stopping.store(true, std::memory_order_relaxed);
    generation.fetch_add(1, std::memory_order_release);
    generation.notify_all();
    threads.JoinAll();
}

void PlacementWorkers::Prepare(Worker& w)
{
    try {
        w.scratch.Setup(state.charts, state.placedIndex, state.usedExtent, state.stats, state.tolerance, state.aspect,
                        segmentCapacity);
        w.scratch.occupancy = &state.occupancy;
        w.ready = true;
    } catch (...) {
        w.failure = std::current_exception();
    }
}

void PlacementWorkers::Scan(Worker& w)
{
    w.result = PlacementResult{};
    if (!w.ready)
        return;
    const uint32_t count = static_cast<uint32_t>(workers.size());
    try {
        ProcessPlacement(w.scratch, job.chartIndex, job.hint, w.result, stopKey, double(w.index) * job.step, job.xEnd,
                         double(count) * job.step, ScanShare{w.index, count});
    } catch (...) {
        w.failure = std::current_exception();
        w.ready = false;
    }
}

void PlacementWorkers::Run(Worker& w)
{
    Prepare(w);
    for (uint32_t seen = 0;;) {
        seen = AwaitChange(generation, seen);
        if (stopping.load(std::memory_order_relaxed))
            return;
        Scan(w);
        if (busy.fetch_sub(1, std::memory_order_acq_rel) == 1)
            busy.notify_all();
    }
}

} // namespace StrandelVectorPacker
