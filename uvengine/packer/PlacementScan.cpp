#include "packer/PlacementScan.h"

#include "packer/DropSlideTests.h"

#include <cfloat>

namespace StrandelVectorPacker {

namespace {

// Lift that takes the candidate's anchor out of the filled area of a placed chart (the candidate would lie
// inside it with no segments crossing); DBL_MAX when the anchor is free.
double AnchorInsidePlacedChart(PackWorkerScratch& scratch, const ChartOrientation& candidate)
{
    const Vec2 a = candidate.anchor + Vec2{scratch.x, scratch.y};
    const uint32_t n =
        scratch.placedIndex->Query(a.x, a.y, a.x, a.y + candidate.chordHeight, scratch.chartStack, scratch.hits);
    for (uint32_t i = 0; i < n; ++i) {
        const double d = DistanceOutOfPlacedChart(scratch, a, (*scratch.charts)[scratch.hits[i]]);
        if (d < DBL_MAX)
            return d + scratch.tolerance; // past the boundary, not onto it
    }
    return DBL_MAX;
}

} // namespace

void DropToFreePosition(PackWorkerScratch& scratch, const ChartOrientation& candidate)
{
    for (;;) {
        double dy;
        if (CollidesMovingUp(scratch, candidate, dy) && dy > 0.0) {
            scratch.y += dy;
            continue;
        }
        scratch.lastHit = noChart;
        double lift = AnchorInsidePlacedChart(scratch, candidate);
        if (lift == DBL_MAX)
            lift = NestingLift(scratch, candidate);
        if (lift == DBL_MAX)
            return;
        scratch.y += lift;
    }
}

void ProcessPlacement(PackWorkerScratch& scratch, uint32_t chartIndex, const Vec2& hint, PlacementResult& result,
                      std::atomic<bool>& sharedStop, double xStart, double xEnd, double xStride)
{
    PackResult best;
    Vec2 bestPosition{0.0, 0.0};
    uint32_t bestOrientation = 0;
    const PackChart& chart = (*scratch.charts)[chartIndex];
    const Vec2 used = *scratch.usedExtent;

    if (xEnd < xStart)
        scratch.x = xStart;
    bool stopAll = chart.orientations.empty() || xEnd < xStart;
    for (uint32_t k = 0; !stopAll && k < chart.orientations.size(); ++k) {
        const ChartOrientation& o = chart.orientations[k];
        scratch.x = xStart;
        for (;;) {
            scratch.y = hint.x > scratch.x ? hint.y : 0.0;
            DropToFreePosition(scratch, o);

            const Vec2 top{scratch.x + o.boundsSize.x, scratch.y + o.boundsSize.y};
            const Vec2 extent = componentMax(top, used);
            const bool fits = extent == used;
            if (fits)
                sharedStop.store(true, std::memory_order_relaxed);
            const bool onFloor = !fits && scratch.y == 0.0;
            const PackResult candidate = PackResult::Make(*scratch.stats, extent.x, extent.y, scratch.y);
            if (PackResult::IsBetter(candidate, best)) {
                best = candidate;
                bestPosition = {scratch.x, scratch.y};
                bestOrientation = k;
            }
            if (fits || sharedStop.load(std::memory_order_relaxed)) {
                stopAll = true;
                break;
            }
            if (onFloor)
                break;
            scratch.x += xStride;
            if (!(scratch.x <= xEnd))
                break;
        }
    }

    result.position = bestPosition;
    result.orientation = bestOrientation;
    result.rank = best;
    if (!best.valid)
        return;
    const ChartOrientation& chosen = chart.orientations[bestOrientation];
    scratch.x = bestPosition.x;
    scratch.y = bestPosition.y;
    CompactLeft(scratch, chosen);
    result.position = {scratch.x, scratch.y};
    const Vec2 extent = componentMax(result.position + chosen.boundsSize, used);
    result.rank = PackResult::Make(*scratch.stats, extent.x, extent.y, scratch.y);
}

} // namespace StrandelVectorPacker
