#pragma once
// The scale factor of every chart for one texel density, from the charts' UV and surface measures.

#include "Unwrapper/UnwrapperMesh.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace StrandelUnwrapper {

// Failure texts of the rescaling: the real cause, so that an area out of the range of doubles is not taken for
// a flat UV map.
namespace RescaleText {
inline constexpr const char* ZeroUVArea = "UV map has area of zero. Unable to repack.";
inline constexpr const char* UVAreaOverflow =
    "UV map area is too large to compute: the UV coordinates overflow. Unable to repack.";
inline constexpr const char* UVAreaUnderflow =
    "UV map area is too small to compute: the UV coordinates lie too close together. Unable to repack.";
inline constexpr const char* SurfaceOverflow =
    "Surface area is too large to compute: the vertex positions overflow. Unable to repack.";
inline constexpr const char* ZeroSurface =
    "Surface has area of zero or too small to compute: no texel density can be measured. Unable to repack.";
inline constexpr const char* RatioOverflow =
    "UV map is too small for its surface to compute one texel density. Unable to repack.";
inline constexpr const char* DensityOverflow =
    "Texel density is too large: the rescaled UV map overflows. Unable to repack.";
inline constexpr const char* DensityUnderflow =
    "Texel density is too small: the rescaled UV map has no area left to compute. Unable to repack.";
inline constexpr const char* ScaleOverflow = "The rescaled UV map overflows. Unable to repack.";
} // namespace RescaleText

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
// factor is finite and positive. Throws Exception with a RescaleText when no chart has both UV and surface
// area, when an area or ratio is out of the range of doubles, or when the rescaled UV map would be.
RescaleFactors ComputeRescaleFactors(const ChartMeasures& measures, const std::unordered_set<uint32_t>& lockedCharts,
                                     double width, double density);

// Longest side of a UV box (0 for an empty box).
double LongestSide(const Bounds2D& box);

} // namespace StrandelUnwrapper
