#include "packer/PaddingPlan.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace StrandelVectorPacker {

namespace {

// A packing this sparse (charts' padded area over the layout's area) is the worst the first estimate
// assumes, so that one pass usually suffices; the densest any packing reaches bounds what is possible.
constexpr double pessimisticDensity = 0.5;
constexpr double densestPacking = 1.0;

const char* const paddingTooLarge =
    "The padding cannot be kept between this many charts at this texture size. Lower the padding or raise the "
    "texture size.";

double Stretch(double aspect) { return std::max(aspect, 1.0 / aspect); }

// Extent of the layout along the side that the fit into the unit square divides by.
double FittedExtent(const Vec2& extent, double aspect)
{
    return std::max(extent.x * std::max(1.0 / aspect, 1.0), extent.y * std::max(aspect, 1.0));
}

} // namespace

PaddingPlan::PaddingPlan(const StrandelUnwrapper::PackParams& params, double passScale,
                         const std::vector<PackChart>& baseCharts)
    : fraction(std::max(params.paddingFraction, 0.0)), aspect(params.aspect > 0.0 ? params.aspect : 1.0),
      fitsToSquare(params.noDensity)
{
    if (!(fraction > 0.0) || !std::isfinite(fraction))
        fraction = 0.0;
    // With a target density the charts keep their size: one UV unit is passScale packing units, and the
    // smaller texture side gives the fewest pixels per UV unit.
    fixedPadding = fraction * passScale * Stretch(aspect) / 2.0;

    for (const PackChart& chart : baseCharts) {
        if (chart.locked)
            continue;
        chartCount += 1.0;
        double area = 0.0;
        for (const OutlineSegment& s : chart.outline) {
            area += cross(s.start, s.end);
            chartPerimeter += length(s.end - s.start);
        }
        chartArea += std::abs(area) * 0.5;
    }
    if (fitsToSquare && fraction > 0.0) {
        // The most pessimistic packing density under which the padding can be kept at all.
        bool feasible = false;
        for (double density = pessimisticDensity; !feasible && density <= densestPacking + 1e-9; density += 0.1)
            firstPadding = Predict(density, 0.03, feasible);
        if (!feasible)
            firstPadding = -1.0;
    }
}

double PaddingPlan::Required(const Vec2& layoutExtent) const
{
    if (!fitsToSquare)
        return fixedPadding;
    const double shrink = 1.0 - fraction; // the fit leaves half the padding as a border
    return fraction * FittedExtent(layoutExtent, aspect) / (2.0 * shrink);
}

double PaddingPlan::Predict(double packingDensity, double margin, bool& feasible) const
{
    // Padded area of the charts: A + P d + 4 n d^2 (mitred corners); the layout's fitted extent squared is
    // that area, stretched by the aspect, over the packing density. Solve d = r * extent for d.
    const double shrink = 1.0 - fraction;
    double r = fraction / (2.0 * shrink) * (1.0 + margin);
    r = r / (1.0 + 2.0 * r); // the fitted extent excludes the padding around the layout
    const double c = r * r * Stretch(aspect) / packingDensity;
    const double a2 = 1.0 - 4.0 * chartCount * c;
    feasible = a2 > 0.0 && shrink > 0.0;
    if (!feasible)
        return 0.0;
    const double b = c * chartPerimeter;
    return (b + std::sqrt(b * b + 4.0 * a2 * c * chartArea)) / (2.0 * a2);
}

double PaddingPlan::First() const
{
    if (fraction == 0.0)
        return 0.0;
    if (!fitsToSquare)
        return fixedPadding * (1.0 + 1e-6);
    if (firstPadding < 0.0)
        throw std::runtime_error(paddingTooLarge);
    return firstPadding;
}

bool PaddingPlan::Accept(double padding, const Vec2& layoutExtent, const Vec2& usedExtent, double& next)
{
    ++passes;
    if (!fitsToSquare || fraction == 0.0)
        return true;
    const double required = Required(layoutExtent);
    if (padding >= required * (1.0 + 1e-9))
        return true;
    if (passes >= maxPasses)
        throw std::runtime_error(paddingTooLarge);

    // How densely this pass packed its padded charts predicts the next pass.
    const double padded = chartArea + chartPerimeter * padding + 4.0 * chartCount * padding * padding;
    const double fitted = FittedExtent(usedExtent, aspect);
    const double density = fitted > 0.0 ? Stretch(aspect) * padded / (fitted * fitted) : densestPacking;
    bool feasible = false;
    const double predicted = Predict(std::clamp(density, 0.05, densestPacking), 0.02 * passes, feasible);
    next = std::max({feasible ? predicted : 0.0, required * (1.0 + 0.03 * passes), padding * 1.02});
    return false;
}

} // namespace StrandelVectorPacker
