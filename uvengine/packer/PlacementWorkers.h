#pragma once
// The placement scanners of one pass: the driver's thread and one thread per further worker. Every chart's
// candidate x positions are shared out over them, interleaved; each worker thread has a one-job mailbox
// guarded by its own mutex and one condition variable used in both directions (job ready, job done).
//
// The driver scans the first share itself instead of watching the others: the scanners are as many as the
// processors, and no thread spends them on waiting. A chart with so few candidates that waking the workers
// costs more than scanning them is scanned by the driver alone, share after share on each worker's own
// scratch, which gives the same answer as the workers would: every share covers all its candidates up to
// the final stop key whatever the order the shares run in.
//
// A waiting side watches the mailbox's flag for up to 500 microseconds before it sleeps on the condition:
// a job or an answer that comes in that time passes without a sleep, and the notifications find no one to
// wake.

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
    // The scanner's working state; the driver uses a thread's scratch only while that thread waits for a job.
    PackWorkerScratch scratch;
    bool ready = false;
};

class PlacementWorkers {
public:
    // Shares every chart over count scanners: the driver's thread and count - 1 worker threads started on
    // the pass's state. Throws (with every started worker stopped) when a thread cannot be started.
    PlacementWorkers(const PackerState& state, uint32_t count, uint32_t segmentCapacity);
    PlacementWorkers(const PlacementWorkers&) = delete;
    PlacementWorkers& operator=(const PlacementWorkers&) = delete;
    ~PlacementWorkers() { StopAll(); }

    // Hands chart chartIndex to the worker threads: candidate x positions 0, step, 2 step, ... up to xEnd,
    // drops starting at the hint's height left of it.
    void Start(uint32_t chartIndex, const Vec2& hint, double step, double xEnd);
    // Scans the driver's share (or, for a small scan, every share) on the calling thread. The caller may then
    // do other work (nothing that the scan reads) until Finish().
    void ScanDriverShare();
    // Waits for the worker threads and returns the best position found; rethrows a failure of any scanner.
    PlacementResult Finish();

private:
    void Run(PackWorker& worker);
    void Scan(PackWorker& worker);
    void StopAll() noexcept;

    const PackerState& state;
    uint32_t segmentCapacity;
    uint32_t chartIndex = 0;
    bool scanAlone = false;     // the current chart is scanned on the driver's thread only
    bool driverScanned = false; // the driver's share of the current chart is done
    StopKey stopKey{noScanKey};
    std::vector<std::unique_ptr<PackWorker>> workers;
    ThreadGroup threads;
};

} // namespace StrandelVectorPacker
