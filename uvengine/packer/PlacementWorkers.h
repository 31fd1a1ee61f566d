#pragma once
// The placement scanners of one pass: the driver's thread and one thread per further worker. Every chart's
// candidate x positions are split into shares, interleaved, one per scanner. A share is a job that any
// scanner may take: each scanner takes its own share first, then any share no one has taken yet. A worker
// thread that has no processor at the moment (another program, or the window, holds it) therefore holds
// up no chart unless it was already scanning one; the others take its share instead.
//
// Which thread scans a share does not change the answer: each share has its own scratch, and every share
// covers all its candidates up to the final stop key whatever the order and the threads the shares run on.
// A chart with so few candidates that waking the workers costs more than scanning them is scanned by the
// driver alone, share after share.
//
// A waiting side watches for its job (or for the last answer) for up to 500 microseconds before it sleeps
// on a condition: a job that comes in that time passes without a sleep, and the notifications find no one
// to wake.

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

// One worker's share of the candidate positions of every chart, with the working state its scans use. The
// worker's own thread scans it unless another scanner took it first.
struct PackWorker {
    uint32_t index = 0; // position among the pass's workers; the driver's thread is worker 0
    // The last chart handed out (by its number in the pass) whose scan of this share a scanner took.
    std::atomic<uint64_t> taken{0};
    PlacementResult result;
    std::exception_ptr failure;
    PackWorkerScratch scratch;
};

class PlacementWorkers {
public:
    // Shares every chart over count scanners: the driver's thread and count - 1 worker threads started on
    // the pass's state. Throws (with every started worker stopped) when a thread cannot be started.
    PlacementWorkers(const PackerState& state, uint32_t count, uint32_t segmentCapacity);
    PlacementWorkers(const PlacementWorkers&) = delete;
    PlacementWorkers& operator=(const PlacementWorkers&) = delete;
    ~PlacementWorkers() { StopAll(); }

    // The best position of chart chartIndex over candidate x positions 0, step, 2 step, ... up to xEnd, drops
    // starting at the hint's height left of it: hands the chart to the worker threads, scans the driver's
    // share and every share no other scanner has taken yet (for a small scan, every share) on the calling
    // thread, and waits for the shares the worker threads took. Rethrows a failure of any scan.
    PlacementResult FindPosition(uint32_t chartIndex, const Vec2& hint, double step, double xEnd);

private:
    // Sets the chart's scan up and wakes the worker threads unless the driver scans it alone.
    void HandOut(uint32_t chartIndex, const Vec2& hint, double step, double xEnd);
    void Run(uint32_t first);
    // Takes and scans the shares of the chart handed out as number current, worker first's share before the
    // others, until none is left.
    void TakeShares(uint32_t first, uint64_t current);
    void Scan(PackWorker& worker);
    void StopAll() noexcept;

    const PackerState& state;
    // The current chart's scan, written by the driver only while no scanner works on a share.
    uint32_t chartIndex = 0;
    Vec2 hint;
    double step = 1.0;
    double xEnd = -1.0;
    bool scanAlone = false;     // the current chart is scanned on the driver's thread only
    StopKey stopKey{noScanKey};
    // Number of the last chart handed to the worker threads (charts scanned alone are not counted), and its
    // shares no scanner has finished yet.
    std::atomic<uint64_t> job{0};
    std::atomic<uint32_t> pending{0};
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    std::condition_variable jobReady;
    std::condition_variable sharesDone;
    std::vector<std::unique_ptr<PackWorker>> workers;
    ThreadGroup threads;
};

} // namespace StrandelVectorPacker
