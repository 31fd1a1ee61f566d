#pragma once
// The scale factor of every chart for one texel density, from the charts' UV and surface measures.

#include "Unwrapper/UnwrapperMesh.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace StrandelUnwrapper {

// Per-chart measures, indexed by chart number - 1.
struct ChartMeasures {
    std::vector<double> uvArea;
    std::vector<double> surfaceArea;
    std::vector<Bounds2D> uvBox;
    std::vector<double> surfaceExtent;  // longest side of the box of the chart's 3D corners
};

struct RescaleFactors {
    std::vector<double> factor;         // per chart; 1 for locked charts
    uint32_t squashedCharts = 0;        // scaled by length because their UVs squash the surface
    uint32_t shrunkCharts = 0;          // scaled down to fit the square that holds all charts' area
};

// Ordinary charts get the mean ratio of surface to UV area (or density pixels per unit when density > 0).
// A chart whose UVs are far thinner than its surface (UV corners nearly on one line) is scaled by length
// instead and left out of the mean, so that it cannot set the scale of the others. Without a target density,
// a chart longer than the side of a square holding all charts' area is scaled down to that side. Every
// factor is finite and positive. Throws Exception when no chart has both UV and surface area.
RescaleFactors ComputeRescaleFactors(const ChartMeasures& measures, const std::unordered_set<uint32_t>& lockedCharts,
                                     double width, double density);

// Longest side of a UV box (0 for an empty box).
double LongestSide(const Bounds2D& box);

} // namespace StrandelUnwrapper
