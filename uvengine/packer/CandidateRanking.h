#pragma once
// Ranking of candidate positions and the order in which a pass places its charts. The ranking follows the
// progress of the packing, kept in one PlacementStats record per packing call.

#include "packer/PackChart.h"

#include <cstdint>

namespace StrandelVectorPacker {

// Progress of the current pass. The driver resets it per pass and updates it after every placed chart while
// no worker scans; the workers only read it.
struct PlacementStats {
    double placedArea = 0.0;  // sum of the bounding-box areas of the charts placed by the search
    double aspect = 1.0;      // target width / height
    double extentRatio = 0.0; // used extent width / height after the last placement
    uint64_t placedCount = 0;
    uint64_t chartCount = 0;
    double tolerance = 0.0;

    void Reset(uint64_t count, double targetAspect, double packerTolerance);
    void Add(double area, double ratio);
};

// Summary of one candidate position: the used extent the packing would have, its height and the progress
// figures the ranking depends on.
struct PackResult {
    uint8_t valid = 0;
    double width = 0.0;
    double height = 0.0;
    double y = 0.0;
    double aspect = 1.0;
    double placedArea = 0.0;
    double extentRatio = 0.0;
    uint64_t placedCount = 0;
    uint64_t chartCount = 0;
    double tolerance = 0.0;

    static PackResult Make(const PlacementStats& stats, double width, double height, double y);
    // a ranks before b.
    static bool IsBetter(const PackResult& a, const PackResult& b);
    // True when no result with a's width and a larger or equal height and y ranks before b: a candidate
    // that still has to move up from a can then be given up. Conservative: false when unsure.
    static bool CannotImprove(const PackResult& a, const PackResult& b);
    static bool IsEquivalent(const PackResult& a, const PackResult& b) { return !IsBetter(a, b) && !IsBetter(b, a); }
    static bool IsValid(const PackResult& r) { return r.valid != 0; }
};

// Placing order: taller first when the charts are pre-rotated, else larger box area first; charts without
// orientations last.
bool ChartComesFirst(const PackChart& a, const PackChart& b);

} // namespace StrandelVectorPacker
