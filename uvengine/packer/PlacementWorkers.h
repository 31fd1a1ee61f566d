#pragma once
// The placement workers of one pass: one thread per worker, each with a one-job mailbox guarded by its own
// mutex and one condition variable used in both directions (job ready, job done). Every chart goes to all
// of them at once and each scans its share of the interleaved x positions; the driver's thread only hands
// out the jobs and collects the answers.
//
// A chart's search takes a few hundred microseconds at most, and falling asleep on the condition and being
// woken again costs about as much, so both sides watch the mailbox's flags for a while before they wait on
// the condition: a job or an answer that comes in that time passes without a sleep, and the notifications
// find no one to wake.

#include "packer/PackWorkerScratch.h"
#include "packer/PackerThreads.h"
#include "packer/PlacementScan.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace StrandelVectorPacker {

struct PackerState;

// One placement worker's mailbox and working state.
struct PackWorker {
    uint32_t index = 0; // position among the pass's workers
    uint32_t chartIndex = 0;
    double xStart = 0.0;
    double xEnd = -1.0;
    double xStride = 1.0;
    Vec2 hint;
    PlacementResult result;
    std::mutex mutex;
    std::condition_variable condition;
    // Written under the mutex; atomic so that either side may watch them before it waits.
    std::atomic<bool> go{false};
    std::atomic<bool> done{false};
    bool stop = false;
    std::exception_ptr failure;
    // The worker thread's working state; the driver uses it only while the worker waits for a job.
    PackWorkerScratch scratch;
    bool ready = false;
};

class PlacementWorkers {
public:
    // Starts count worker threads on the pass's state. Throws (with every started worker stopped) when a
    // thread cannot be started.
    PlacementWorkers(const PackerState& state, uint32_t count, uint32_t segmentCapacity);
    PlacementWorkers(const PlacementWorkers&) = delete;
    PlacementWorkers& operator=(const PlacementWorkers&) = delete;
    ~PlacementWorkers() { StopAll(); }

    // Hands chart chartIndex to every worker: candidate x positions 0, step, 2 step, ... up to xEnd, drops
    // starting at the hint's height left of it. The caller may do other work until Finish().
    void Start(uint32_t chartIndex, const Vec2& hint, double step, double xEnd);
    // Waits for every worker and returns the best position found; rethrows a worker's failure.
    PlacementResult Finish();

private:
    void Run(PackWorker& worker);
    void StopAll() noexcept;

    const PackerState& state;
    uint32_t segmentCapacity;
    uint32_t chartIndex = 0;
    StopKey stopKey{noScanKey};
    std::vector<std::unique_ptr<PackWorker>> workers;
    ThreadGroup threads;
};

} // namespace StrandelVectorPacker
