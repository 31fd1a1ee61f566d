#pragma once
// The search a worker runs for one chart: every orientation at every candidate x of its share of the range
// is dropped from the bottom (or the efficient-mode hint height) until it is free, ranked, and the best
// position is finally slid to the left.

#include "packer/CandidateRanking.h"
#include "packer/PackWorkerScratch.h"

#include <atomic>

namespace StrandelVectorPacker {

inline constexpr uint64_t noScanKey = ~uint64_t(0);

struct PlacementResult {
    Vec2 position{0.0, 0.0};
    uint32_t orientation = 0;
    PackResult rank;
    uint64_t key = noScanKey; // scan key of the position before the slide
};

// A worker's place among the workers that share one chart's x positions: it takes positions first,
// first + count, first + 2 count, ...
struct ScanShare {
    uint32_t first = 0;
    uint32_t count = 1;
};

// Every candidate of one chart's search has a key: its orientation, then the number of its x position over
// all workers. A search covers every candidate up to the first one (by key) that lies inside the used
// extent, so its answer does not depend on how fast the workers went. stopKey holds the smallest key found
// inside the used extent so far (noScanKey for none) and is shared by the workers of one chart.
using StopKey = std::atomic<uint64_t>;

// Scans x = xStart, xStart + xStride, ... up to xEnd for chart chartIndex, remembering in the scratch every
// candidate that became its best; lowers stopKey when it finds a position inside the used extent, and
// stops at candidates past stopKey. result is the best candidate up to stopKey as it stood at the end, slid
// to the left.
void ProcessPlacement(PackWorkerScratch& scratch, uint32_t chartIndex, const Vec2& hint, PlacementResult& result,
                      StopKey& stopKey, double xStart, double xEnd, double xStride, ScanShare share = {});

// Makes result the best candidate of the scratch's last scan with a key up to bound, slid to the left. The
// driver calls it again once all workers are done when a worker's answer lies past the final bound.
void FinishPlacement(PackWorkerScratch& scratch, uint32_t chartIndex, uint64_t bound, PlacementResult& result);

// Moves the candidate at (scratch.x, scratch.y) upwards until it neither crosses, lies inside nor encloses
// a placed chart.
void DropToFreePosition(PackWorkerScratch& scratch, const ChartOrientation& candidate);

// The same drop, given up (returning false) as soon as the candidate sits above the floor so high that no
// position further up ranks before best; true when it reached a free position.
bool DropUnlessWorse(PackWorkerScratch& scratch, const ChartOrientation& candidate, const PackResult& best,
                     const Vec2& used);

} // namespace StrandelVectorPacker
