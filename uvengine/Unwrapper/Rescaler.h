#pragma once
// Rescaling charts to one texel density, and the two operations on the whole layout that follow packing:
// the fit into the unit square and the overflow test.

#include "Unwrapper/RescaleFactors.h"
#include "Unwrapper/UnwrapperMesh.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

namespace StrandelUnwrapper {

// Takes the text of a warning about the object being rescaled.
using RescaleWarning = std::function<void(const std::string&)>;

class Rescaler {
public:
    // Scales every unlocked chart about its lower-left corner to the mean ratio of surface to UV area, or to
    // density pixels per unit when density > 0 (ComputeRescaleFactors). Throws Exception when no chart has UV
    // area. warn hears of charts scaled down to fit the square.
    static void Run(UnwrapperMesh& mesh, const std::vector<uint32_t>& chartOfTriangle,
                    const std::vector<uint32_t>& lockedCorners, double width, double density,
                    const RescaleWarning& warn = {});

    static ChartMeasures MeasureCharts(const UnwrapperMesh& mesh, const std::vector<uint32_t>& chartOfTriangle);

    static void RescaleCharts(const std::vector<uint32_t>& chartOfTriangle, const ChartMeasures& measures,
                              UnwrapperMesh& mesh, const std::unordered_set<uint32_t>& lockedCharts, double width,
                              double density, const RescaleWarning& warn = {});
};

// The warning about charts scaled down to fit the square that holds all charts.
std::string ShrunkChartsText(uint32_t count);

// Sum of the UV areas of all triangles.
double TotalUVArea(const UnwrapperMesh& mesh);

// Fails the object with the zero-area text when its triangles cover no UV area at all (or none measurable):
// such a layout has no scale to keep and no extent to fit.
void RequireUVArea(const UnwrapperMesh& mesh);

// Corrects for a non-square texture, normalises into the unit square and centres the layout with a border of
// half the padding. Does nothing when switched off.
void FitUVsToUnitSquare(uint32_t width, uint32_t height, UnwrapperMesh& mesh, bool enabled, double padding);

// Moves the used UV vertices' box to the origin and scales its larger side to 1. A layout without extent is
// only moved.
void NormalizeToUnitSquare(UnwrapperMesh& mesh);

// True when a UV vertex lies outside [0, 1] x [0, 1]; the border counts as inside.
bool IsOutsideUnitSquare(const UnwrapperMesh& mesh);
bool IsOutsideUnitSquare(std::span<const Vector3> uvVertices);

} // namespace StrandelUnwrapper
