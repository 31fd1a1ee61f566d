#include "packer/PaddingPlan.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace StrandelVectorPacker {

namespace {

// The densest any packing of padded charts reaches (their padded area over the layout's area).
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
        Vec2 minimum{DBL_MAX, DBL_MAX}, maximum{-DBL_MAX, -DBL_MAX};
        for (const OutlineSegment& s : chart.outline) {
            minimum = componentMin(minimum, componentMin(s.start, s.end));
            maximum = componentMax(maximum, componentMax(s.start, s.end));
        }
        for (const Vec2& p : chart.points) {
            minimum = componentMin(minimum, p);
            maximum = componentMax(maximum, p);
        }
        if (minimum.x <= maximum.x)
            boxes.push_back(maximum - minimum);
    }
    if (fitsToSquare && fraction > 0.0)
        firstPadding = ShelfPadding(params.rotationSteps > 0 || params.preRotate);
}

double PaddingPlan::ShelfPadding(bool turnBoxes)
{
    // The charts' boxes, laid flat when charts may turn, tallest first.
    for (Vec2& box : boxes)
        if (turnBoxes && box.y > box.x)
            std::swap(box.x, box.y);
    std::sort(boxes.begin(), boxes.end(), [](const Vec2& a, const Vec2& b) { return a.y > b.y; });
    if (boxes.empty())
        return 0.0;
    const double shrink = 1.0 - fraction;
    if (!(shrink > 0.0))
        return -1.0;
    const double r = fraction / (2.0 * shrink) * 1.01;
    double padding = r * std::sqrt(Stretch(aspect) * chartArea);
    for (int iteration = 0; iteration < 200; ++iteration) {
        const double next = r * ShelfExtent(padding);
        if (!std::isfinite(next) || next > 1e6 * (1.0 + padding))
            break;
        if (std::abs(next - padding) <= 1e-4 * padding) {
            // Packing the charts' boxes on shelves is seldom denser than the packer: its extent is a safe guess.
            return std::max(next, padding);
        }
        padding = next;
    }
    // No fixed point: shelves cannot keep the padding; the density model decides whether anything can.
    bool feasible = false;
    const double predicted = Predict(densestPacking, 0.03, feasible);
    return feasible ? predicted : -1.0;
}

// Fitted extent, without the outer padding, of the padded boxes packed on shelves (next fit, tallest first)
// at the strip width that makes it smallest.
double PaddingPlan::ShelfExtent(double padding) const
{
    double widest = 0.0;
    double total = 0.0;
    for (const Vec2& box : boxes) {
        widest = std::max(widest, box.x + 2.0 * padding);
        total += box.x + 2.0 * padding;
    }
    auto extentAt = [&](double width) {
        double x = 0.0, y = 0.0, shelf = 0.0, used = 0.0;
        for (const Vec2& box : boxes) {
            const double w = box.x + 2.0 * padding;
            if (x > 0.0 && x + w > width) {
                y += shelf;
                x = 0.0;
                shelf = 0.0;
            }
            if (x == 0.0)
                shelf = box.y + 2.0 * padding;
            x += w;
            used = std::max(used, x);
        }
        return FittedExtent({used - 2.0 * padding, y + shelf - 2.0 * padding}, aspect);
    };
    // Coarse scan of strip widths on a log scale, then a finer one around the best.
    const double low = std::log(widest), high = std::log(std::max(total, widest));
    double bestWidth = widest, best = extentAt(widest);
    for (int i = 1; i <= 32; ++i) {
        const double width = std::exp(low + (high - low) * i / 32.0);
        const double e = extentAt(width);
        if (e < best) {
            best = e;
            bestWidth = width;
        }
    }
    const double spread = (high - low) / 32.0;
    for (int i = -16; i <= 16; ++i) {
        const double width = std::max(widest, bestWidth * std::exp(spread * i / 16.0));
        best = std::min(best, extentAt(width));
    }
    return best;
}

double PaddingPlan::Required(const Vec2& layoutExtent) const
{
    if (!fitsToSquare)
        return fixedPadding;
    const double shrink = 1.0 - fraction; // the fit leaves half the padding as a border
    return fraction * FittedExtent(layoutExtent, aspect) / (2.0 * shrink);
}

bool PaddingPlan::LeavesNoRoom(const Vec2& layoutExtent) const
{
    if (!fitsToSquare || fraction == 0.0 || chartCount == 0.0)
        return false;
    const double fitted = FittedExtent(layoutExtent, aspect);
    if (!(fitted > 0.0))
        return false;
    const double side = (1.0 - fraction) / fitted; // the fit into the unit square leaves half the padding as a border
    const double meanChartArea = chartArea / chartCount * side * side;
    return meanChartArea < 0.25 * fraction * fraction;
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

bool PaddingPlan::Keeps(double padding, const Vec2& layoutExtent) const
{
    if (!fitsToSquare || fraction == 0.0)
        return true;
    return padding >= Required(layoutExtent) * (1.0 + 1e-9);
}

double PaddingPlan::Fitted(const Vec2& layoutExtent) const { return FittedExtent(layoutExtent, aspect); }

// How densely a pass packed its padded charts (their padded area over the fitted layout's area).
double PaddingPlan::PackedDensity(double padding, const Vec2& usedExtent) const
{
    const double padded = chartArea + chartPerimeter * padding + 4.0 * chartCount * padding * padding;
    const double fitted = FittedExtent(usedExtent, aspect);
    const double density = fitted > 0.0 ? Stretch(aspect) * padded / (fitted * fitted) : densestPacking;
    return std::clamp(density, 0.05, densestPacking);
}

double PaddingPlan::Next(double padding, const Vec2& layoutExtent, const Vec2& usedExtent)
{
    if (++passes >= maxPasses)
        throw std::runtime_error(paddingTooLarge);
    const double required = Required(layoutExtent);
    bool feasible = false;
    const double predicted = Predict(PackedDensity(padding, usedExtent), 0.02 * passes, feasible);
    return std::max({feasible ? predicted : 0.0, required * (1.0 + 0.03 * passes), padding * 1.02});
}

double PaddingPlan::Tighter(double padding, const Vec2& layoutExtent, const Vec2& usedExtent) const
{
    if (!fitsToSquare || fraction == 0.0)
        return 0.0;
    const double required = Required(layoutExtent);
    if (padding <= required * 1.15)
        return 0.0;
    bool feasible = false;
    const double predicted = Predict(PackedDensity(padding, usedExtent), 0.02, feasible);
    const double tighter = std::max(feasible ? predicted : 0.0, required * 1.02);
    return tighter < padding * 0.95 ? tighter : 0.0;
}

} // namespace StrandelVectorPacker
