#include "packer/CandidateRanking.h"

#include <algorithm>
#include <cmath>

namespace StrandelVectorPacker {

void PlacementStats::Reset(uint64_t count, double targetAspect, double packerTolerance)
{
    aspect = targetAspect;
    chartCount = count;
    tolerance = packerTolerance;
    placedArea = 0.0;
    extentRatio = 1.0;
    placedCount = 0;
}

void PlacementStats::Add(double area, double ratio)
{
    placedArea += area;
    extentRatio = ratio;
    placedCount += 1;
}

PackResult PackResult::Make(const PlacementStats& stats, double width, double height, double y)
{
    PackResult r;
    r.width = width;
    r.height = height;
    r.y = y;
    r.aspect = stats.aspect;
    r.placedArea = stats.placedArea;
    r.extentRatio = stats.extentRatio;
    r.placedCount = stats.placedCount;
    r.chartCount = stats.chartCount;
    r.tolerance = stats.tolerance;
    r.valid = 1;
    return r;
}

namespace {

// While the first charts go in, a clearly smaller extent wins if it sits low.
bool EarlyPhase(const PackResult& a)
{
    return a.placedCount <= 1 ||
           (a.chartCount >= 11 && static_cast<double>(a.placedCount) / static_cast<double>(a.chartCount) < 0.1 &&
            a.placedArea < 0.05 && a.extentRatio < 10.0);
}

} // namespace

bool PackResult::IsBetter(const PackResult& a, const PackResult& b)
{
    if (!a.valid)
        return false;
    if (!b.valid)
        return true;

    if (EarlyPhase(a)) {
        const double areaA = a.width * a.height;
        const double areaB = b.width * b.height;
        const double e = a.tolerance;
        if (areaB > areaA + e && 0.01 * areaA > a.y)
            return true;
        if (areaA > e + areaB && 0.01 * areaB > b.y)
            return false;
    }

    if (a.placedArea < 0.8) {
        if (b.width >= a.width && b.height >= a.height) {
            if (b.width == a.width && b.height == a.height)
                return b.y > a.y;
            return true;
        }
        if (a.width >= b.width && a.height >= b.height)
            return false;
        auto score = [](const PackResult& r) {
            const double off = r.width - r.aspect * r.height;
            return r.width * r.height + off * off;
        };
        const double sa = score(a);
        const double sb = score(b);
        if (std::abs(sa - sb) < 2.0 * a.tolerance)
            return b.y > a.y;
        return sb > sa;
    }

    auto side = [](const PackResult& r) { return std::max(r.aspect * r.height, r.width); };
    const double ma = side(a);
    const double mb = side(b);
    if (ma == mb)
        return b.width * b.height > a.width * a.height;
    return mb > ma;
}

bool PackResult::CannotImprove(const PackResult& a, const PackResult& b)
{
    if (!b.valid || IsBetter(a, b))
        return false;
    // An extent at least as large both ways never wins (the early rule needs a smaller area, the equal-extent
    // rule a lower y), and growing the height or y keeps it so.
    if (a.width >= b.width && a.height >= b.height)
        return true;
    // Late in the pass the rank follows the side of the target-aspect box and then the area, both of which
    // only grow with the height.
    return !EarlyPhase(a) && a.placedArea >= 0.8;
}

bool ChartComesFirst(const PackChart& a, const PackChart& b)
{
    if (a.orientations.empty())
        return false;
    if (b.orientations.empty())
        return true;
    const Vec2& sa = a.orientations[0].boundsSize;
    const Vec2& sb = b.orientations[0].boundsSize;
    if (a.preRotated)
        return sa.y > sb.y;
    return sa.x * sa.y > sb.x * sb.y;
}

} // namespace StrandelVectorPacker
