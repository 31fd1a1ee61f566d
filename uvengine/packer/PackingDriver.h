#pragma once
// The packer's driver: prepares a packing pass, places its charts one at a time on the best position that a
// pool of worker threads finds, reports status and progress, honours a cancel, and writes the packed
// coordinates back into the UV points.

#include "packer/CandidateRanking.h"
#include "packer/PackChart.h"
#include "packer/PackerThreads.h"
#include "packer/OccupancyGrid.h"
#include "packer/PlacedChartIndex.h"

#include "Unwrapper/PackParams.h"
#include "Unwrapper/UnwrapperMesh.h"

#include <cstdint>
#include <vector>

namespace StrandelVectorPacker {

struct PackerState {
    std::vector<PackChart> charts;     // the current pass's charts in placing order (fixed charts first)
    std::vector<uint32_t> pointCharts; // for every UV point, the position in charts of its chart
    double step = 0.01;                // spacing of the candidate x positions
    double tolerance = 1e-8;
    Vec2 usedExtent{0.0, 0.0};         // region covered by the placed charts, from the origin
    double aspect = 1.0;
    PlacedChartIndex placedIndex;      // boxes of the placed charts, item = chart position
    OccupancyGrid occupancy;           // cells wholly inside placed charts, for skipping in drops
    PlacementStats stats;              // ranking figures of this packing call only

    // Internal controls: the number of placement workers (0: one per hardware thread) and how threads are
    // started. Tests fix the first for reproducible layouts and replace the second to make a start fail.
    uint32_t workerCount = 0;
    ThreadStarter startThread;
};

// Start-height hint of the efficient mode: after a warm-up, drops start at the height of the recent
// placement with the largest x * y, left of it.
struct PlacementHint {
    uint8_t enabled = 0;
    uint64_t chartCount = 0;
    uint64_t placedCount = 0;
    uint64_t countdown = 0;
    uint64_t warmUp = 1;
    Vec2 hint{0.0, 0.0};

    void Reset(uint64_t count);
    void Update(double x, double y);
    Vec2 Get() const { return enabled ? hint : Vec2{0.0, 0.0}; }
};

// Packs the charts of one object. uvPoints (in and out) are the object's UV points, triangleUVIndices three
// per triangle, adjacency the chart adjacency (one entry per triangle edge), lockedCorners the corner
// positions of locked triangles. Returns 0 when done (uvPoints then hold the packed layout, or stay as they
// were when every chart is locked) and 1 when the progress function asked to cancel. With some charts
// locked, the free charts are packed around them in UV space over passes at several scales; locked UVs
// never change. Throws std::runtime_error or std::invalid_argument with a text when the object cannot be
// packed.
int64_t PackChartsThreaded(PackerState& state, std::vector<Vec2>& uvPoints, const std::vector<uint32_t>& triangleUVIndices,
                           const StrandelUnwrapper::ChartAdjacency& adjacency, const StrandelUnwrapper::PackParams& params,
                           const std::vector<uint32_t>& lockedCorners);

// The per-object pipeline's entry: packs the charts of points (the UVs as the engine's 2D points, changed
// in place) with a fresh packer state. Returns 1 when cancelled, else 0.
int PackMeshCharts(std::vector<StrandelUnwrapper::Vector2>& points, const std::vector<uint32_t>& triangleUVIndices,
                   const StrandelUnwrapper::ChartAdjacency& adjacency, const StrandelUnwrapper::PackParams& params,
                   const std::vector<uint32_t>& lockedCorners);

// Writes the placed charts' coordinates into uvPoints: rotation about the chart's pivot, then its
// translation, in packing space (factor f), scaled by the fit and back by 1 / f.
void WritePackedUVs(const PackerState& state, std::vector<Vec2>& uvPoints, double f, bool lockedFlag, bool noDensity);

} // namespace StrandelVectorPacker
