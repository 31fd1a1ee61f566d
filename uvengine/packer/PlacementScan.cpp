#include "packer/PlacementScan.h"

#include "packer/DropSlideTests.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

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

// A height above which the candidate at x has an extent larger than best's one way and at least as large
// the other, so that no position from there up ranks before best; HUGE_VAL when its width is smaller.
double DominatedAbove(double x, const ChartOrientation& candidate, const PackResult& best, const Vec2& used)
{
    if (!(std::max(x + candidate.boundsSize.x, used.x) >= best.width))
        return HUGE_VAL;
    const double h = candidate.boundsSize.y;
    // Past the rounding of y + h, and above best's own y, where an equal extent ranks before it.
    return std::max(best.height - h, best.y) + 1e-9 * (std::abs(best.height) + h);
}

} // namespace

void DropToFreePosition(PackWorkerScratch& scratch, const ChartOrientation& candidate)
{
    DropUnlessWorse(scratch, candidate, PackResult{}, Vec2{});
}

bool DropUnlessWorse(PackWorkerScratch& scratch, const ChartOrientation& candidate, const PackResult& best,
                     const Vec2& used)
{
    scratch.band.Invalidate();
    auto cannotImprove = [&] {
        const Vec2 extent = componentMax(Vec2{scratch.x, scratch.y} + candidate.boundsSize, used);
        return PackResult::CannotImprove(PackResult::Make(*scratch.stats, extent.x, extent.y, scratch.y), best);
    };
    const double ceiling = best.valid ? DominatedAbove(scratch.x, candidate, best, used) : HUGE_VAL;
    for (;;) {
        // Heights where the candidate's inner cells meet the inner cells of placed charts are not free.
        if (scratch.occupancy != nullptr) {
            const double from = scratch.y;
            scratch.y = scratch.occupancy->SkipFilled(candidate.innerCells, scratch.x, from, ceiling);
            if (scratch.y > ceiling) {
                // A skip given up above the ceiling saves the rest of its look-ups when the drop ends there.
                if (cannotImprove()) {
                    scratch.lastHit = noChart;
                    return false;
                }
                scratch.y = scratch.occupancy->SkipFilled(candidate.innerCells, scratch.x, from);
            }
        }
        // The drop only moves up, and past this height no position at this x ranks before best (nor lies
        // inside the used extent, since best does not): the rest of the drop cannot change the scan. Above
        // the floor only, so that a drop that ends on the floor still ends the orientation's scan.
        if (best.valid && scratch.y > 0.0 && cannotImprove()) {
            scratch.lastHit = noChart;
            return false;
        }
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
            return true;
        scratch.y += lift;
    }
}

void ProcessPlacement(PackWorkerScratch& scratch, uint32_t chartIndex, const Vec2& hint, PlacementResult& result,
                      StopKey& stopKey, double xStart, double xEnd, double xStride, ScanShare share)
{
    PackResult best;
    const PackChart& chart = (*scratch.charts)[chartIndex];
    const Vec2 used = *scratch.usedExtent;
    scratch.scanUsedExtent = used;
    scratch.improvements.clear();

    if (xEnd < xStart)
        scratch.x = xStart;
    bool stopAll = chart.orientations.empty() || xEnd < xStart;
    for (uint32_t k = 0; !stopAll && k < chart.orientations.size(); ++k) {
        const ChartOrientation& o = chart.orientations[k];
        scratch.x = xStart;
        for (uint64_t position = share.first, step = 1;; position += share.count, ++step) {
            const uint64_t key = (uint64_t(k) << 32) | position;
            if (key > stopKey.load(std::memory_order_relaxed)) {
                stopAll = true;
                break;
            }
            scratch.y = hint.x > scratch.x ? hint.y : 0.0;
            if (DropUnlessWorse(scratch, o, best, used)) {
                const Vec2 top{scratch.x + o.boundsSize.x, scratch.y + o.boundsSize.y};
                const Vec2 extent = componentMax(top, used);
                const bool fits = extent == used;
                const PackResult candidate = PackResult::Make(*scratch.stats, extent.x, extent.y, scratch.y);
                if (PackResult::IsBetter(candidate, best)) {
                    best = candidate;
                    scratch.improvements.push_back({key, {scratch.x, scratch.y}, k, candidate});
                }
                if (fits) {
                    uint64_t current = stopKey.load(std::memory_order_relaxed);
                    while (key < current && !stopKey.compare_exchange_weak(current, key, std::memory_order_relaxed)) {
                    }
                    stopAll = true;
                    break;
                }
                if (!fits && scratch.y == 0.0) // resting on the floor: further right is no better
                    break;
            }
            // Positions are counted rather than summed, and the last one (one step past the used width, where
            // a chart as wide as the layout's column goes beside it) must not be lost to rounding.
            scratch.x = xStart + double(step) * xStride;
            if (!(scratch.x <= xEnd + 1e-9 * xStride))
                break;
        }
    }
    // A share that found its answer past a position another share found inside the used extent meanwhile
    // answers for that position's key while it is still at work: otherwise the driver does it, after all.
    for (uint64_t bound = stopKey.load(std::memory_order_relaxed);;) {
        FinishPlacement(scratch, chartIndex, bound, result);
        bound = stopKey.load(std::memory_order_relaxed);
        if (result.key == noScanKey || result.key <= bound)
            break;
    }
}

void FinishPlacement(PackWorkerScratch& scratch, uint32_t chartIndex, uint64_t bound, PlacementResult& result)
{
    result = PlacementResult{};
    const PackWorkerScratch::Improvement* chosen = nullptr;
    for (const auto& improvement : scratch.improvements)
        if (improvement.key <= bound)
            chosen = &improvement;
    if (chosen == nullptr)
        return;
    const ChartOrientation& o = (*scratch.charts)[chartIndex].orientations[chosen->orientation];
    result.orientation = chosen->orientation;
    result.key = chosen->key;
    scratch.x = chosen->position.x;
    scratch.y = chosen->position.y;
    scratch.lastHit = noChart;
    CompactLeft(scratch, o);
    result.position = {scratch.x, scratch.y};
    const Vec2 extent = componentMax(result.position + o.boundsSize, scratch.scanUsedExtent);
    result.rank = PackResult::Make(*scratch.stats, extent.x, extent.y, scratch.y);
}

} // namespace StrandelVectorPacker
