#pragma once
// The placement workers of one pass. Every chart goes to all of them at once and each scans its share of
// the interleaved x positions; the driver's own thread is the first worker, so a single worker needs no
// thread at all. A chart's search takes a few hundred microseconds at most, so the hand-off is one shared
// job counter that idle workers watch briefly before they sleep on it: waking eight workers one by one had
// cost more than their search.

#include "packer/PackWorkerScratch.h"
#include "packer/PackerThreads.h"
#include "packer/PlacementScan.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace StrandelVectorPacker {

struct PackerState;

class PlacementWorkers {
public:
    // Sets up count workers on the pass's state, all but the first on threads of their own. Throws (with
    // every started thread stopped) when a thread cannot be started.
    PlacementWorkers(const PackerState& state, uint32_t count, uint32_t segmentCapacity);
    PlacementWorkers(const PlacementWorkers&) = delete;
    PlacementWorkers& operator=(const PlacementWorkers&) = delete;
    ~PlacementWorkers() { StopAll(); }

    // Hands chart chartIndex to every worker: candidate x positions 0, step, 2 step, ... up to xEnd, drops
    // starting at the hint's height left of it. Returns once the caller's own share is scanned; the caller
    // may then do other work until Finish().
    void Start(uint32_t chartIndex, const Vec2& hint, double step, double xEnd);
    // Waits for the other workers and returns the best position found; rethrows a worker's failure.
    PlacementResult Finish();

private:
    struct Worker {
        uint32_t index = 0;
        PlacementResult result;
        std::exception_ptr failure;
        // The worker's working state; the driver reads it only between jobs.
        PackWorkerScratch scratch;
        bool ready = false;
    };
    struct Job {
        uint32_t chartIndex = 0;
        Vec2 hint;
        double step = 1.0;
        double xEnd = -1.0;
    };

    void Prepare(Worker& worker);
    void Scan(Worker& worker);
    void Run(Worker& worker);
    void StopAll() noexcept;

    const PackerState& state;
    uint32_t segmentCapacity;
    Job job;
    std::atomic<bool> stopping{false};
    // Bumped for every job (and for the stop); the job and the stop flag are written before it.
    std::atomic<uint32_t> generation{0};
    // Worker threads still busy with the current job; the last one to finish wakes the driver.
    std::atomic<uint32_t> busy{0};
    StopKey stopKey{noScanKey};
    std::vector<std::unique_ptr<Worker>> workers;
    ThreadGroup threads;
};

} // namespace StrandelVectorPacker
