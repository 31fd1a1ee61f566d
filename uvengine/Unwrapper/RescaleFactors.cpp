#include "Unwrapper/RescaleFactors.h"

#include "EngineErrors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace StrandelUnwrapper {

namespace {

constexpr const char* RescaleFactorsSourceFile = "Unwrapper/Rescaler";

// A chart whose UVs are this many times thinner than its surface squashes it: a strip of texture mapped onto
// a quad, for example. Its area ratio says nothing about its size on the texture.
constexpr double SquashRatio = 100.0;

enum class ScaleRule {
    ByArea,    // the mean ratio of surface to UV area
    ByLength,  // longest UV extent against longest surface extent
    Typical,   // no usable measure: the factor most charts get
};

struct ChartSize {
    double uvArea;
    double surfaceArea;
    double uvLength;
    double surfaceLength;
};

ScaleRule RuleOf(const ChartSize& c)
{
    const bool lengths = c.uvLength > 0.0 && c.surfaceLength > 0.0;
    if (lengths && c.surfaceArea > 0.0) {
        // Thinness: area over the square of the longest extent (1 for a square, near 0 for a line).
        const double uvThinness = c.uvArea / c.uvLength / c.uvLength;
        const double surfaceThinness = c.surfaceArea / c.surfaceLength / c.surfaceLength;
        if (uvThinness * SquashRatio < surfaceThinness)
            return ScaleRule::ByLength;
    }
    if (c.uvArea > 0.0 && c.surfaceArea > 0.0)
        return ScaleRule::ByArea;
    // A surface without area (all its corners on a line) still has a length to match.
    return lengths ? ScaleRule::ByLength : ScaleRule::Typical;
}

ChartSize SizeOf(const ChartMeasures& measures, size_t c)
{
    return {measures.uvArea[c], measures.surfaceArea[c], LongestSide(measures.uvBox[c]), measures.surfaceExtent[c]};
}

[[noreturn]] void Fail(const char* text) { ThrowUnwrapperException(text, RescaleFactorsSourceFile, __LINE__); }

// Fails with the cause when the areas leave no ratio to take the mean of.
void RequireMeasurableAreas(const std::vector<ChartSize>& sizes)
{
    bool uvArea = false, surfaceArea = false, both = false;
    for (const ChartSize& c : sizes) {
        if (std::isinf(c.surfaceArea) || std::isnan(c.surfaceArea))
            Fail(RescaleText::SurfaceOverflow);
        if (std::isinf(c.uvArea) || std::isnan(c.uvArea))
            Fail(RescaleText::UVAreaOverflow);
        uvArea = uvArea || c.uvArea > 0.0;
        surfaceArea = surfaceArea || c.surfaceArea > 0.0;
        both = both || (c.uvArea > 0.0 && c.surfaceArea > 0.0);
    }
    if (!uvArea)
        Fail(RescaleText::ZeroUVArea);
    if (!surfaceArea || !both)
        Fail(RescaleText::ZeroSurface);
}

// Mean ratio of surface to UV area over the charts scaled by area (locked ones included); over every chart
// with both areas when none is.
double MeanAreaRatio(const std::vector<ChartSize>& sizes, const std::vector<ScaleRule>& rules)
{
    RequireMeasurableAreas(sizes);
    for (bool ordinaryOnly : {true, false}) {
        double sum = 0.0;
        size_t count = 0;
        for (size_t c = 0; c < sizes.size(); ++c) {
            const bool counts = ordinaryOnly ? rules[c] == ScaleRule::ByArea
                                             : sizes[c].uvArea > 0.0 && sizes[c].surfaceArea > 0.0;
            if (counts) {
                sum += sizes[c].surfaceArea / sizes[c].uvArea;
                ++count;
            }
        }
        if (count > 0 && !std::isfinite(sum))
            Fail(RescaleText::RatioOverflow);
        if (count > 0 && sum > 0.0)
            return sum / static_cast<double>(count);
    }
    Fail(RescaleText::ZeroSurface);
}

// Fails when a rescaled chart would leave the range of doubles. A target density so small that a chart's
// rescaled area falls out of the normal range leaves the packer no area to measure: that is the density's
// fault, not a flat UV map's.
void RequireFiniteResult(const std::vector<ChartSize>& sizes, const std::vector<double>& factor, bool fixedDensity,
                         const std::unordered_set<uint32_t>& lockedCharts)
{
    // Triangle areas are summed from coordinates again later: keep a margin above the smallest normal double.
    constexpr double smallestArea = std::numeric_limits<double>::min() / std::numeric_limits<double>::epsilon();
    double area = 0.0;
    for (size_t c = 0; c < sizes.size(); ++c) {
        const double chartArea = sizes[c].uvArea * factor[c] * factor[c];
        area += chartArea;
        if (!std::isfinite(factor[c]) || !std::isfinite(sizes[c].uvLength * factor[c]) || !std::isfinite(area))
            Fail(fixedDensity ? RescaleText::DensityOverflow : RescaleText::ScaleOverflow);
        const bool rescaled = lockedCharts.count(static_cast<uint32_t>(c + 1)) == 0;
        if (fixedDensity && rescaled && sizes[c].uvArea > 0.0 && !(chartArea >= smallestArea))
            Fail(RescaleText::DensityUnderflow);
    }
}

// Geometric mean of the factors of the unlocked charts scaled by area; 1 when there is none.
double TypicalFactor(const std::vector<double>& factor, const std::vector<ScaleRule>& rules,
                     const std::unordered_set<uint32_t>& lockedCharts)
{
    double logSum = 0.0;
    size_t count = 0;
    for (size_t c = 0; c < factor.size(); ++c) {
        if (rules[c] == ScaleRule::ByArea && lockedCharts.count(static_cast<uint32_t>(c + 1)) == 0) {
            logSum += std::log(factor[c]);
            ++count;
        }
    }
    return count > 0 ? std::exp(logSum / static_cast<double>(count)) : 1.0;
}

// Scales down every unlocked chart longer than the side of a square that holds the area of all charts.
uint32_t ShrinkOverlongCharts(const std::vector<ChartSize>& sizes, const std::unordered_set<uint32_t>& lockedCharts,
                              std::vector<double>& factor)
{
    if (sizes.size() < 2)
        return 0;
    double totalArea = 0.0;
    for (size_t c = 0; c < sizes.size(); ++c)
        totalArea += sizes[c].uvArea * factor[c] * factor[c];
    const double side = std::sqrt(totalArea);
    if (!(side > 0.0) || !std::isfinite(side))
        return 0;
    uint32_t shrunk = 0;
    for (size_t c = 0; c < sizes.size(); ++c) {
        if (lockedCharts.count(static_cast<uint32_t>(c + 1)) != 0)
            continue;
        const double length = sizes[c].uvLength * factor[c];
        if (length > side * (1.0 + 1e-9)) {
            factor[c] = side / sizes[c].uvLength;
            ++shrunk;
        }
    }
    return shrunk;
}

} // namespace

double LongestSide(const Bounds2D& box)
{
    return box.empty ? 0.0 : std::max(box.max.x - box.min.x, box.max.y - box.min.y);
}

RescaleFactors ComputeRescaleFactors(const ChartMeasures& measures, const std::unordered_set<uint32_t>& lockedCharts,
                                     double width, double density)
{
    const size_t chartCount = measures.uvArea.size();
    std::vector<ChartSize> sizes(chartCount);
    std::vector<ScaleRule> rules(chartCount);
    for (size_t c = 0; c < chartCount; ++c) {
        sizes[c] = SizeOf(measures, c);
        rules[c] = RuleOf(sizes[c]);
    }
    const double mean = MeanAreaRatio(sizes, rules);
    const bool fixedDensity = density > 0.0;

    RescaleFactors result;
    result.factor.assign(chartCount, 1.0);
    for (size_t c = 0; c < chartCount; ++c) {
        const ChartSize& s = sizes[c];
        if (lockedCharts.count(static_cast<uint32_t>(c + 1)) != 0)
            continue;
        switch (rules[c]) {
        case ScaleRule::ByArea:
            result.factor[c] = fixedDensity ? density / std::sqrt(s.uvArea * width * width / s.surfaceArea)
                                            : std::sqrt((s.surfaceArea / s.uvArea) / mean);
            break;
        case ScaleRule::ByLength:
            // The length the surface's longest extent gets at the common density.
            result.factor[c] = fixedDensity ? density * s.surfaceLength / (width * s.uvLength)
                                            : s.surfaceLength / (std::sqrt(mean) * s.uvLength);
            ++result.squashedCharts;
            break;
        case ScaleRule::Typical:
            break;
        }
    }
    if (!fixedDensity) {
        const double typical = TypicalFactor(result.factor, rules, lockedCharts);
        for (size_t c = 0; c < chartCount; ++c) {
            if (rules[c] == ScaleRule::Typical && lockedCharts.count(static_cast<uint32_t>(c + 1)) == 0)
                result.factor[c] = typical;
        }
        result.shrunkCharts = ShrinkOverlongCharts(sizes, lockedCharts, result.factor);
    }
    RequireFiniteResult(sizes, result.factor, fixedDensity, lockedCharts);
    return result;
}

} // namespace StrandelUnwrapper
