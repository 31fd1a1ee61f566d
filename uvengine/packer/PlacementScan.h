#pragma once
// The search a worker runs for one chart: every orientation at every candidate x of its share of the range
// is dropped from the bottom (or the efficient-mode hint height) until it is free, ranked, and the best
// position is finally slid to the left.

#include "packer/CandidateRanking.h"
#include "packer/PackWorkerScratch.h"

#include <atomic>

namespace StrandelVectorPacker {

struct PlacementResult {
    Vec2 position{0.0, 0.0};
    uint32_t orientation = 0;
    PackResult rank;
};

// Scans x = xStart, xStart + xStride, ... up to xEnd for chart chartIndex. Sets sharedStop when it finds a
// position inside the used extent, and stops when any worker has set it.
void ProcessPlacement(PackWorkerScratch& scratch, uint32_t chartIndex, const Vec2& hint, PlacementResult& result,
                      std::atomic<bool>& sharedStop, double xStart, double xEnd, double xStride);

// Moves the candidate at (scratch.x, scratch.y) upwards until it neither crosses, lies inside nor encloses
// a placed chart.
void DropToFreePosition(PackWorkerScratch& scratch, const ChartOrientation& candidate);

} // namespace StrandelVectorPacker
