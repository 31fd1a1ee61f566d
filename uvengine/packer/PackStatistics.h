#pragma once
// The scale search over repeated packing passes of an object with locked charts: each pass is measured
// (does a free chart stick out of the unit square, how much of the square do the charts cover), the best
// fitting pass is kept, and the next scale grows, shrinks or bisects. The search has a floor: it ends at
// a pass limit or below a minimum scale, so free charts that can never fit do not make it run on.

#include "packer/PackChart.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace StrandelVectorPacker {

struct PackStatistics {
    double minFailScale = DBL_MAX;   // smallest scale at which a free chart stuck out of the unit square
    double bestScale = DBL_MAX;      // scale of the best pass that fitted
    double bestFactor = 0.0;         // coordinate factor reported with the best pass
    double bestArea = 0.0;           // area inside the unit square of the best pass's charts
    std::vector<PackChart> bestCharts;
    std::unordered_set<double> triedScales; // one entry per pass evaluated so far

    // Most passes one object may take, and the smallest scale worth a pass.
    static constexpr uint32_t maxPasses = 32;
    static constexpr double minScale = 1e-3;

    // Evaluates the charts of a finished pass made at scale, keeps them when they are the best so far,
    // sets again and returns the scale of the next pass.
    double NextScale(const std::vector<PackChart>& charts, bool& again, double scale, double factor);

    // Area of the charts inside the unit square, and area of the free charts outside it (locked charts
    // may lie anywhere). Each chart is clipped once.
    struct PassAreas {
        double inside = 0.0;
        double outside = 0.0;
    };
    static PassAreas MeasureAreas(const std::vector<PackChart>& charts);
    void RecordIfBetter(const std::vector<PackChart>& charts, double scale, double factor, double area);
    uint32_t PassCount() const { return static_cast<uint32_t>(triedScales.size()); }
    // A fitting and a failing scale are within 0.01 of each other: the bisection has found the limit.
    bool ScalesMet() const
    {
        return bestScale != DBL_MAX && minFailScale != DBL_MAX && std::abs(minFailScale - bestScale) < 0.01;
    }
    bool HasBest() const { return !bestCharts.empty(); }
    // The search evaluated passes but none fitted.
    bool Exhausted() const { return PassCount() > 0 && !HasBest(); }
    std::vector<PackChart> TakeBest(double& factor) const;
};

// Position of the first chart whose index equals value; all bits set when none does.
uint64_t FindChartByIndex(const std::vector<PackChart>& charts, int32_t value);

// Makes pointCharts, which name positions in fromCharts, name the same charts (by identity) in toCharts.
// Passes sort their charts differently, so positions of one pass never address another pass's charts.
// Throws std::logic_error when a chart of fromCharts is missing in toCharts.
void RemapPointCharts(const std::vector<PackChart>& fromCharts, const std::vector<PackChart>& toCharts,
                      std::vector<uint32_t>& pointCharts);

} // namespace StrandelVectorPacker
