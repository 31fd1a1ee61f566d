#pragma once
// The working state of one placement worker for one pass: the candidate position, read-only views of the
// pass's charts and indexes, and preallocated query lists so that a job allocates nothing.

#include "packer/CandidateRanking.h"
#include "packer/KdTree.h"
#include "packer/OccupancyGrid.h"
#include "packer/PackChart.h"
#include "packer/PlacedChartIndex.h"
#include "packer/SegmentPairBand.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace StrandelVectorPacker {

inline constexpr uint32_t noChart = 0xFFFFFFFFu;

struct PackWorkerScratch {
    double x = 0.0; // candidate position under test
    double y = 0.0;
    double tolerance = 1e-8;
    double aspect = 1.0;
    const std::vector<PackChart>* charts = nullptr;
    const PlacedChartIndex* placedIndex = nullptr;
    const OccupancyGrid* occupancy = nullptr; // null: drops test every placed chart on their way
    const Vec2* usedExtent = nullptr;
    const PlacementStats* stats = nullptr;
    uint8_t hasFixedCharts = 0;
    uint32_t lastHit = noChart; // chart that blocked the last drop step

    // Every candidate that became the best of the current scan, in scan order.
    struct Improvement {
        uint64_t key = 0;
        Vec2 position;
        uint32_t orientation = 0;
        PackResult rank;
    };
    std::vector<Improvement> improvements;
    Vec2 scanUsedExtent; // the used extent the current scan ranks against

    // Query lists, each sized once per pass: one entry per chart or per segment of the largest outline.
    std::vector<uint32_t> hits;
    std::vector<PlacedHit> chartStack;
    std::vector<uint32_t> edgeHitsA;
    std::vector<uint32_t> edgeHitsB;
    std::vector<uint32_t> edgeHitsC;
    std::vector<KdStackEntry> edgeStack;
    // Grid of candidate segments for the overlap test of long outlines (cell starts, items, fill cursors).
    std::vector<uint32_t> gridStart;
    std::vector<uint32_t> gridItems;
    std::vector<uint32_t> gridFill;
    // Pending node pairs of the walk over two segment hierarchies.
    std::vector<std::pair<uint32_t, uint32_t>> pairStack;
    // Segment pairs of two long outlines near each other over the heights the current drop rises through.
    SegmentPairBand band;

    void Setup(const std::vector<PackChart>& passCharts, const PlacedChartIndex& placed, const Vec2& extent,
               const PlacementStats& placementStats, double packerTolerance, double targetAspect,
               uint32_t segmentCapacity);
};

} // namespace StrandelVectorPacker
