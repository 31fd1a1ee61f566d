#include "packer/PackStatistics.h"

#include "Unwrapper/ClippedChartArea.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace StrandelVectorPacker {

namespace {

constexpr double growth = static_cast<double>(1.1f);
constexpr double largestScale = 0.9 * DBL_MAX;

// Ends the search when it reached its floor: too many passes, or a scale too small to be worth a pass.
bool BelowFloor(const PackStatistics& stats, double next)
{
    return stats.PassCount() >= PackStatistics::maxPasses || next < PackStatistics::minScale;
}

} // namespace

PackStatistics::PassAreas PackStatistics::MeasureAreas(const std::vector<PackChart>& charts)
{
    PassAreas areas;
    for (const PackChart& chart : charts) {
        const double inside = StrandelUnwrapper::ClippedChartArea(chart.outline, true);
        areas.inside += inside;
        if (!chart.locked)
            areas.outside += StrandelUnwrapper::ClippedChartArea(chart.outline, false) - inside;
    }
    return areas;
}

void PackStatistics::RecordIfBetter(const std::vector<PackChart>& charts, double scale, double factor, double area)
{
    if (area <= bestArea)
        return;
    bestCharts = charts;
    bestArea = area;
    bestScale = scale;
    bestFactor = factor;
}

double PackStatistics::NextScale(const std::vector<PackChart>& charts, bool& again, double scale, double factor)
{
    again = false;
    if (triedScales.count(scale) != 0)
        return 1.0;
    triedScales.insert(scale);

    const PassAreas areas = MeasureAreas(charts);
    // Rounding in the clipping leaves tiny differences on charts that lie exactly on the border.
    if (!charts.empty() && areas.outside > 1e-12) {
        minFailScale = std::min(scale, minFailScale);
        const double next = bestScale == DBL_MAX ? 0.9 * minFailScale : (minFailScale + bestScale) / 2.0;
        // The bisection ends once the fitting and failing scales are close, whichever pass brought them there;
        // otherwise a run of failing passes would halve the gap on and on, one full pass each.
        again = !BelowFloor(*this, next) && !ScalesMet();
        return next;
    }

    RecordIfBetter(charts, scale, factor, areas.inside);
    again = true;
    double next = 0.0;
    if (minFailScale != DBL_MAX) {
        next = (minFailScale + bestScale) / 2.0;
        if (ScalesMet())
            again = false;
    } else {
        next = std::min(bestScale * growth, largestScale);
    }
    if (scale > next || BelowFloor(*this, next))
        again = false;
    return next;
}

std::vector<PackChart> PackStatistics::TakeBest(double& factor) const
{
    factor = bestFactor;
    return bestCharts;
}

uint64_t FindChartByIndex(const std::vector<PackChart>& charts, int32_t value)
{
    for (size_t i = 0; i < charts.size(); ++i)
        if (charts[i].index == value)
            return i;
    return UINT64_MAX;
}

void RemapPointCharts(const std::vector<PackChart>& fromCharts, const std::vector<PackChart>& toCharts,
                      std::vector<uint32_t>& pointCharts)
{
    std::vector<uint32_t> position(fromCharts.size(), 0);
    for (size_t i = 0; i < fromCharts.size(); ++i) {
        const uint64_t found = FindChartByIndex(toCharts, fromCharts[i].index);
        if (found == UINT64_MAX)
            throw std::logic_error("A packed chart is missing from the kept packing pass.");
        position[i] = static_cast<uint32_t>(found);
    }
    for (uint32_t& chart : pointCharts)
        if (chart < position.size())
            chart = position[chart];
}

} // namespace StrandelVectorPacker
