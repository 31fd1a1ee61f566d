#include "packer/DropSlideTests.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace StrandelVectorPacker {

namespace {

// Index queries run in a chart's own frame while the tests use packing-space coordinates; the margin keeps
// rounding in the frame change from dropping a segment that the exact test below would count.
double FrameMargin(const Vec2& p) { return 1e-9 * (1.0 + std::abs(p.x) + std::abs(p.y)); }

// Up: the candidate moves along y and segments are compared across x; otherwise the roles swap.
template <bool Up>
double Along(const Vec2& v)
{
    return Up ? v.y : v.x;
}
template <bool Up>
double Across(const Vec2& v)
{
    return Up ? v.x : v.y;
}

bool SegmentsCross(const Vec2& c0, const Vec2& c1, const Vec2& p0, const Vec2& p1, Vec2& point)
{
    const Vec2 d = c1 - c0;
    const Vec2 r = p0 - p1;
    const Vec2 w = c0 - p0;
    const double denominator = d.y * r.x - r.y * d.x;
    if (denominator == 0.0)
        return false;
    const double t = (r.y * w.x - r.x * w.y) / denominator;
    const double u = (w.y * d.x - w.x * d.y) / denominator;
    if (!(t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0))
        return false;
    point = c0 + d * t;
    return true;
}

// Where segment s-t crosses the line through p across the moving direction (x = p.x moving up, y = p.y moving
// right): along is the crossing's coordinate in the moving direction, interior whether it lies strictly
// inside the segment. A shared vertex counts once, for the segment that continues on its far side.
template <bool Up>
bool LineCrossing(const Vec2& p, const Vec2& s, const Vec2& t, double& along, bool& interior)
{
    const double px = Across<Up>(p);
    const double sx = Across<Up>(s);
    const double tx = Across<Up>(t);
    if (px < std::min(sx, tx) || px > std::max(sx, tx))
        return false;
    interior = std::min(sx, tx) < px && px < std::max(sx, tx);
    if (interior) {
        along = Along<Up>(s) + (px - sx) * (Along<Up>(t) - Along<Up>(s)) / (tx - sx);
        return true;
    }
    if (px == sx) {
        along = Along<Up>(s);
        return tx > sx;
    }
    along = Along<Up>(t);
    return sx > tx;
}

// Crossing of the ray from p in the moving direction with segment s-t, at height (along the ray).
template <bool Up>
bool RayCrossing(const Vec2& p, const Vec2& s, const Vec2& t, double tolerance, double& height)
{
    bool interior;
    return LineCrossing<Up>(p, s, t, height, interior) && height > Along<Up>(p) + (interior ? tolerance : 0.0);
}

// Counts the crossings of placed chart c's outline with the ray from p; nearest is the smallest distance to
// one of them. True when the count is odd (p lies in the chart's filled area).
template <bool Up>
bool RayLeavesPlacedChart(PackWorkerScratch& scratch, const PackChart& c, const Vec2& p, double& nearest)
{
    nearest = DBL_MAX;
    const KdTree* const edgeIndex = ChosenEdgeIndex(c);
    if (edgeIndex == nullptr)
        return false;
    const Vec2 local = p - c.position;
    const double m = FrameMargin(p);
    // The query box of the ray in the chart's frame: a segment takes part when its box touches it.
    const double q[4] = {local.x - m, local.y - m, Up ? local.x + m : DBL_MAX, Up ? DBL_MAX : local.y + m};
    uint32_t n = 0;
    const SegmentHierarchy& hierarchy = c.orientations[c.chosenOrientation].segmentHierarchy;
    if (hierarchy.Empty()) {
        n = edgeIndex->Query(q[0], q[1], q[2], q[3], scratch.edgeStack, scratch.edgeHitsC);
    } else {
        // A long outline's runs of consecutive segments lie close together: only the few runs the ray
        // passes are opened. The segments found are the ones the edge index would report.
        const std::vector<OutlineSegment>& own = c.orientations[c.chosenOrientation].outline;
        auto& pending = scratch.pairStack;
        pending.clear();
        pending.push_back({0, 0});
        while (!pending.empty()) {
            const SegmentHierarchy::Node& node = hierarchy.nodes[pending.back().first];
            pending.pop_back();
            if (!(node.maxX >= q[0] && q[2] >= node.minX && node.maxY >= q[1] && q[3] >= node.minY))
                continue;
            if (node.first != SegmentHierarchy::none) {
                pending.push_back({node.first, 0});
                pending.push_back({node.second, 0});
                continue;
            }
            for (uint32_t k = node.begin; k < node.end; ++k) {
                const OutlineSegment& o = own[k];
                if (std::max(o.start.x, o.end.x) >= q[0] && q[2] >= std::min(o.start.x, o.end.x) &&
                    std::max(o.start.y, o.end.y) >= q[1] && q[3] >= std::min(o.start.y, o.end.y))
                    scratch.edgeHitsC[n++] = k;
            }
        }
    }
    uint32_t count = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const OutlineSegment& s = c.outline[scratch.edgeHitsC[i]];
        double height;
        if (RayCrossing<Up>(p, s.start, s.end, scratch.tolerance, height)) {
            ++count;
            nearest = std::min(nearest, height - Along<Up>(p));
        }
    }
    return count % 2 == 1;
}

template <bool Up>
double HeightAt(const Vec2& a, const Vec2& b, double across)
{
    if (Across<Up>(a) == Across<Up>(b))
        return std::max(Along<Up>(a), Along<Up>(b));
    return Along<Up>(a) + (across - Across<Up>(a)) * (Along<Up>(b) - Along<Up>(a)) / (Across<Up>(b) - Across<Up>(a));
}

template <bool Up>
double SegmentClearance(double tolerance, const Vec2& c0, const Vec2& c1, const Vec2& p0, const Vec2& p1)
{
    const bool pOrdered = Across<Up>(p0) <= Across<Up>(p1);
    const Vec2& a = pOrdered ? p0 : p1;
    const Vec2& b = pOrdered ? p1 : p0;
    const bool cOrdered = Across<Up>(c0) <= Across<Up>(c1);
    const Vec2& l = cOrdered ? c0 : c1;
    const Vec2& h = cOrdered ? c1 : c0;
    auto within = [](const Vec2& lo, const Vec2& hi, const Vec2& q) {
        return Across<Up>(lo) <= Across<Up>(q) && Across<Up>(q) <= Across<Up>(hi);
    };
    // The gap is linear over the shared range, so it is largest at one of its ends: one of these four points.
    for (const Vec2* c : {&c0, &c1}) {
        if (within(a, b, *c)) {
            const double v = HeightAt<Up>(a, b, Across<Up>(*c)) - Along<Up>(*c);
            if (v >= 0.0)
                return std::max(v, tolerance);
        }
    }
    if (within(l, h, p0)) {
        const double v = Along<Up>(p0) - HeightAt<Up>(l, h, Across<Up>(p0));
        if (v >= 0.0)
            return std::max(v, tolerance);
    }
    if (within(l, h, p1)) {
        const double v = Along<Up>(p1) - HeightAt<Up>(l, h, Across<Up>(p1));
        return v >= 0.0 ? std::max(v, tolerance) : 0.0;
    }
    return 0.0;
}

// The move that clears candidate segment o (in the candidate's frame) from placed segment p, when the two
// cross and the move is positive; the crossing point goes to crossing.
template <bool Up>
bool PairBlocks(const PackWorkerScratch& scratch, const Vec2& at, const OutlineSegment& o, const OutlineSegment& p,
                double& distance, Vec2& crossing)
{
    const Vec2 c0 = o.start + at;
    const Vec2 c1 = o.end + at;
    if (!SegmentsCross(c0, c1, p.start, p.end, crossing))
        return false;
    distance = SegmentClearance<Up>(scratch.tolerance, c0, c1, p.start, p.end);
    return distance > 0.0;
}

// The box of a placed segment in the candidate's frame, as the candidate's edge index is queried with it.
struct FrameBox {
    double minX, minY, maxX, maxY;
};
FrameBox BoxInFrame(const OutlineSegment& p, const Vec2& at)
{
    return {p.boxMin.x - at.x, p.boxMin.y - at.y, p.boxMax.x - at.x, p.boxMax.y - at.y};
}
bool Touches(const OutlineSegment& o, const FrameBox& q)
{
    return std::max(o.start.x, o.end.x) >= q.minX && q.maxX >= std::min(o.start.x, o.end.x) &&
           std::max(o.start.y, o.end.y) >= q.minY && q.maxY >= std::min(o.start.y, o.end.y);
}

// Below this many segment pairs the candidate's index is queried once per placed segment.
constexpr size_t pairGridThreshold = 2048;

// The first blocking pair among many: the candidate segments near any of the placed hits are fetched with
// one query (in the index's walk order, the order in which a query per placed segment would report them)
// and filed in a grid, and each placed hit in turn looks up the cells its box covers. The pair is the same
// as the per-segment queries find: the first placed hit with a blocking pair, with its first candidate
// segment in walk order.
template <bool Up>
bool FirstBlockingPairByGrid(PackWorkerScratch& scratch, const ChartOrientation& candidate, const PackChart& placed,
                             uint32_t placedHits, const Vec2& at, double& distance, uint32_t& placedSegment,
                             Vec2& crossing)
{
    FrameBox all{DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (uint32_t a = 0; a < placedHits; ++a) {
        const FrameBox q = BoxInFrame(placed.outline[scratch.edgeHitsA[a]], at);
        all = {std::min(all.minX, q.minX), std::min(all.minY, q.minY), std::max(all.maxX, q.maxX),
               std::max(all.maxY, q.maxY)};
    }
    const uint32_t nearby =
        candidate.edgeIndex.Query(all.minX, all.minY, all.maxX, all.maxY, scratch.edgeStack, scratch.edgeHitsB);
    if (nearby == 0)
        return false;

    // Cells of the union box; a box's cell range comes from a monotone map, so two touching boxes always
    // share a cell.
    const uint32_t side = std::clamp<uint32_t>(static_cast<uint32_t>(std::sqrt(double(nearby))), 1u, 512u);
    const double width = all.maxX - all.minX;
    const double height = all.maxY - all.minY;
    const double toColumn = width > 0.0 ? side / width : 0.0;
    const double toRow = height > 0.0 ? side / height : 0.0;
    auto column = [&](double x) {
        return static_cast<uint32_t>(std::clamp((x - all.minX) * toColumn, 0.0, double(side - 1)));
    };
    auto row = [&](double y) { return static_cast<uint32_t>(std::clamp((y - all.minY) * toRow, 0.0, double(side - 1))); };
    std::vector<uint32_t>& cellStart = scratch.gridStart;
    std::vector<uint32_t>& cellItems = scratch.gridItems;
    cellStart.assign(size_t(side) * side + 1, 0);
    auto forCells = [&](double minX, double minY, double maxX, double maxY, auto visit) {
        const uint32_t x1 = column(maxX), y1 = row(maxY);
        for (uint32_t y = row(minY); y <= y1; ++y)
            for (uint32_t x = column(minX); x <= x1; ++x)
                visit(size_t(y) * side + x);
    };
    auto boxOf = [&](uint32_t b, auto visit) {
        const OutlineSegment& o = candidate.outline[scratch.edgeHitsB[b]];
        forCells(std::min(o.start.x, o.end.x), std::min(o.start.y, o.end.y), std::max(o.start.x, o.end.x),
                 std::max(o.start.y, o.end.y), visit);
    };
    for (uint32_t b = 0; b < nearby; ++b)
        boxOf(b, [&](size_t cell) { ++cellStart[cell + 1]; });
    for (size_t c = 1; c < cellStart.size(); ++c)
        cellStart[c] += cellStart[c - 1];
    cellItems.resize(cellStart.back());
    std::vector<uint32_t>& fill = scratch.gridFill;
    fill.assign(cellStart.begin(), cellStart.end() - 1);
    for (uint32_t b = 0; b < nearby; ++b)
        boxOf(b, [&](size_t cell) { cellItems[fill[cell]++] = b; });

    for (uint32_t a = 0; a < placedHits; ++a) {
        const OutlineSegment& p = placed.outline[scratch.edgeHitsA[a]];
        const FrameBox q = BoxInFrame(p, at);
        uint32_t first = nearby;
        double firstDistance = 0.0;
        Vec2 firstCrossing;
        forCells(q.minX, q.minY, q.maxX, q.maxY, [&](size_t cell) {
            for (uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
                const uint32_t b = cellItems[k];
                double d;
                Vec2 point;
                if (b < first && Touches(candidate.outline[scratch.edgeHitsB[b]], q) &&
                    PairBlocks<Up>(scratch, at, candidate.outline[scratch.edgeHitsB[b]], p, d, point)) {
                    first = b;
                    firstDistance = d;
                    firstCrossing = point;
                }
            }
        });
        if (first < nearby) {
            distance = firstDistance;
            crossing = firstCrossing;
            placedSegment = scratch.edgeHitsA[a];
            return true;
        }
    }
    return false;
}

// Walks two segment hierarchies together from their roots. A pair of nodes is kept while `nearBox` keeps
// the placed node and `near` the two; kept pairs are split on their larger side down to pairs of leaves,
// which go to `leaves`. False when `leaves` stopped the walk.
template <class NearBox, class Near, class Leaves>
bool WalkNearNodePairs(PackWorkerScratch& scratch, const SegmentHierarchy& placedTree,
                       const SegmentHierarchy& candidateTree, const NearBox& nearBox, const Near& near,
                       const Leaves& leaves)
{
    auto& pending = scratch.pairStack;
    pending.clear();
    if (nearBox(placedTree.nodes[0]) && near(placedTree.nodes[0], candidateTree.nodes[0]))
        pending.push_back({0, 0});
    while (!pending.empty()) {
        const auto [pi, ci] = pending.back();
        pending.pop_back();
        const SegmentHierarchy::Node& p = placedTree.nodes[pi];
        const SegmentHierarchy::Node& c = candidateTree.nodes[ci];
        const bool splitPlaced =
            p.first != SegmentHierarchy::none && (c.first == SegmentHierarchy::none || p.end - p.begin >= c.end - c.begin);
        if (splitPlaced) {
            for (const uint32_t child : {p.first, p.second})
                if (nearBox(placedTree.nodes[child]) && near(placedTree.nodes[child], c))
                    pending.push_back({child, ci});
            continue;
        }
        if (c.first != SegmentHierarchy::none) {
            for (const uint32_t child : {c.first, c.second})
                if (near(p, candidateTree.nodes[child]))
                    pending.push_back({pi, child});
            continue;
        }
        if (!leaves(p, c))
            return false;
    }
    return true;
}

// The first blocking pair of two long outlines: their segment hierarchies are walked together, and only
// runs of segments whose boxes come near each other are compared. Of the pairs that the per-segment
// queries would look at (the placed segment touches the candidate's box, the candidate segment the placed
// segment's box) the one those queries meet first wins: the placed segment earliest in its index's walk,
// then the candidate segment earliest in its own.
template <bool Up>
bool FirstBlockingPairByHierarchy(PackWorkerScratch& scratch, const ChartOrientation& candidate,
                                  const PackChart& placed, const Vec2& at, double& distance, Vec2& crossing)
{
    const ChartOrientation& own = placed.orientations[placed.chosenOrientation];
    const SegmentHierarchy& placedTree = own.segmentHierarchy;
    const SegmentHierarchy& candidateTree = candidate.segmentHierarchy;
    const Vec2 local = at - placed.position;
    const Vec2 shift = placed.position - at;
    // Node boxes are compared after a frame change; the margin covers its rounding (the exact tests decide).
    const double m = 1e-9 * (1.0 + std::abs(at.x) + std::abs(at.y) + std::abs(placed.position.x) +
                             std::abs(placed.position.y) + placed.boundsSize.x + placed.boundsSize.y +
                             candidate.boundsSize.x + candidate.boundsSize.y);
    const FrameBox box{local.x, local.y, local.x + candidate.boundsSize.x, local.y + candidate.boundsSize.y};
    auto nearBox = [&](const SegmentHierarchy::Node& n) {
        return n.maxX >= box.minX - m && box.maxX + m >= n.minX && n.maxY >= box.minY - m && box.maxY + m >= n.minY;
    };
    auto near = [&](const SegmentHierarchy::Node& p, const SegmentHierarchy::Node& c) {
        return p.maxX + shift.x + m >= c.minX && c.maxX >= p.minX + shift.x - m && p.maxY + shift.y + m >= c.minY &&
               c.maxY >= p.minY + shift.y - m;
    };

    uint64_t bestKey = ~uint64_t(0);
    auto comparePairs = [&](const SegmentHierarchy::Node& p, const SegmentHierarchy::Node& c) {
        for (uint32_t a = p.begin; a < p.end; ++a) {
            const OutlineSegment& r = own.outline[a];
            // The placed segment takes part when the index query with the candidate's box would report it.
            if (!Touches(r, box))
                continue;
            const uint64_t rankA = uint64_t(placedTree.walkRank[a]) << 32;
            if (rankA > bestKey)
                continue;
            const OutlineSegment& ps = placed.outline[a];
            const FrameBox q = BoxInFrame(ps, at);
            for (uint32_t b = c.begin; b < c.end; ++b) {
                const uint64_t key = rankA | candidateTree.walkRank[b];
                double d;
                Vec2 point;
                if (key < bestKey && Touches(candidate.outline[b], q) &&
                    PairBlocks<Up>(scratch, at, candidate.outline[b], ps, d, point)) {
                    bestKey = key;
                    distance = d;
                    crossing = point;
                }
            }
        }
        return true;
    };
    WalkNearNodePairs(scratch, placedTree, candidateTree, nearBox, near, comparePairs);
    return bestKey != ~uint64_t(0);
}

// Collects into the band the segment pairs of two long outlines whose boxes can meet while the candidate at
// x = at.x rises from at.y to y1: the walk of FirstBlockingPairByHierarchy with the candidate swept over those
// heights, and margins that cover the rounding of the exact tests made at each height. False when more than
// limit pairs come together.
bool BuildBand(PackWorkerScratch& scratch, const ChartOrientation& candidate, const PackChart& placed, const Vec2& at,
               double y1, size_t limit)
{
    SegmentPairBand& band = scratch.band;
    band.pairs.clear();
    const ChartOrientation& own = placed.orientations[placed.chosenOrientation];
    const SegmentHierarchy& placedTree = own.segmentHierarchy;
    const SegmentHierarchy& candidateTree = candidate.segmentHierarchy;
    const double y0 = at.y;
    const Vec2 p0 = placed.position;
    const double m = 1e-9 * (1.0 + std::abs(at.x) + std::max(std::abs(y0), std::abs(y1)) + std::abs(p0.x) +
                             std::abs(p0.y) + placed.boundsSize.x + placed.boundsSize.y + candidate.boundsSize.x +
                             candidate.boundsSize.y);
    // The candidate's box in the placed chart's frame, over all heights of the band.
    const FrameBox box{at.x - p0.x - m, y0 - p0.y - m, at.x - p0.x + candidate.boundsSize.x + m,
                       y1 - p0.y + candidate.boundsSize.y + m};
    auto nearBox = [&](const SegmentHierarchy::Node& n) {
        return n.maxX >= box.minX && box.maxX >= n.minX && n.maxY >= box.minY && box.maxY >= n.minY;
    };
    // A placed node moves down in the candidate's frame as the candidate rises.
    const double shiftX = p0.x - at.x;
    auto near = [&](const SegmentHierarchy::Node& p, const SegmentHierarchy::Node& c) {
        return p.maxX + shiftX + m >= c.minX && c.maxX >= p.minX + shiftX - m && p.maxY + (p0.y - y0) + m >= c.minY &&
               c.maxY >= p.minY + (p0.y - y1) - m;
    };

    auto collectPairs = [&](const SegmentHierarchy::Node& p, const SegmentHierarchy::Node& c) {
        for (uint32_t a = p.begin; a < p.end; ++a) {
            const OutlineSegment& r = own.outline[a];
            if (!Touches(r, box))
                continue;
            const OutlineSegment& ps = placed.outline[a];
            for (uint32_t b = c.begin; b < c.end; ++b) {
                const OutlineSegment& o = candidate.outline[b];
                if (!(std::max(o.start.x, o.end.x) >= ps.boxMin.x - at.x - m &&
                      ps.boxMax.x - at.x + m >= std::min(o.start.x, o.end.x)))
                    continue;
                // The heights at which the candidate segment's box meets the placed segment's box.
                const double low = ps.boxMin.y - std::max(o.start.y, o.end.y) - m;
                const double high = ps.boxMax.y - std::min(o.start.y, o.end.y) + m;
                if (high < y0 || low > y1)
                    continue;
                if (band.pairs.size() >= limit)
                    return false;
                band.pairs.push_back({low, high, a, b});
            }
        }
        return true;
    };
    if (!WalkNearNodePairs(scratch, placedTree, candidateTree, nearBox, near, collectPairs))
        return false;
    std::sort(band.pairs.begin(), band.pairs.end(),
              [](const SegmentPairBand::Pair& u, const SegmentPairBand::Pair& v) { return u.low < v.low; });
    band.low = y0;
    band.high = y1;
    band.next = 0;
    band.active.clear();
    band.lastY = y0;
    band.served = 0;
    return true;
}

// FirstBlockingPairByHierarchy for a drop: the pairs come from a band of heights built once for many drop
// steps, and each step tests only the pairs whose boxes can meet at its height. Every pair that the walk
// would test is among them, so the pair found is the same.
bool FirstBlockingPairInBand(PackWorkerScratch& scratch, const ChartOrientation& candidate, const PackChart& placed,
                             const Vec2& at, double& distance, Vec2& crossing)
{
    SegmentPairBand& band = scratch.band;
    const double unit = (candidate.boundsSize.x + candidate.boundsSize.y) / double(candidate.outline.size());
    if (!(unit > 0.0) || !std::isfinite(at.y))
        return FirstBlockingPairByHierarchy<true>(scratch, candidate, placed, at, distance, crossing);
    const bool same = band.candidate == &candidate && band.placed == &placed && band.placedPosition == placed.position &&
                      band.x == at.x;
    if (!same || !(band.low <= at.y && at.y <= band.high)) {
        // The next band is as high as a few dozen of the steps taken through the last one (a long jump out
        // of it, over a filled part, does not count).
        constexpr double firstScale = 16.0, leastScale = 1.0, mostScale = 4096.0, stepsPerBand = 32.0;
        if (band.scale == 0.0)
            band.scale = firstScale;
        else if (same && at.y > band.high && band.served > 0)
            band.scale = std::clamp(stepsPerBand * (band.lastY - band.low) / (band.served * unit), leastScale,
                                    mostScale);
        const size_t limit = 4 * (candidate.outline.size() + placed.outline.size()) + 1024;
        while (!BuildBand(scratch, candidate, placed, at, at.y + band.scale * unit,
                          band.scale > leastScale ? limit : SIZE_MAX))
            band.scale = std::max(band.scale / 2.0, leastScale);
        band.candidate = &candidate;
        band.placed = &placed;
        band.placedPosition = placed.position;
        band.x = at.x;
    }
    if (at.y < band.lastY) {
        band.next = 0;
        band.active.clear();
    }
    band.lastY = at.y;
    ++band.served;
    size_t kept = 0;
    for (const uint32_t i : band.active)
        if (band.pairs[i].high >= at.y)
            band.active[kept++] = i;
    band.active.resize(kept);
    for (; band.next < band.pairs.size() && band.pairs[band.next].low <= at.y; ++band.next)
        if (band.pairs[band.next].high >= at.y)
            band.active.push_back(static_cast<uint32_t>(band.next));

    // The exact tests of the walk's leaves, on the pairs that can meet at this height.
    const ChartOrientation& own = placed.orientations[placed.chosenOrientation];
    const SegmentHierarchy& placedTree = own.segmentHierarchy;
    const SegmentHierarchy& candidateTree = candidate.segmentHierarchy;
    const Vec2 local = at - placed.position;
    const FrameBox box{local.x, local.y, local.x + candidate.boundsSize.x, local.y + candidate.boundsSize.y};
    uint64_t bestKey = ~uint64_t(0);
    for (const uint32_t i : band.active) {
        const SegmentPairBand::Pair& pair = band.pairs[i];
        const uint64_t key = (uint64_t(placedTree.walkRank[pair.placed]) << 32) | candidateTree.walkRank[pair.candidate];
        if (key >= bestKey)
            continue;
        const OutlineSegment& r = own.outline[pair.placed];
        if (!Touches(r, box))
            continue;
        const OutlineSegment& ps = placed.outline[pair.placed];
        double d;
        Vec2 point;
        if (Touches(candidate.outline[pair.candidate], BoxInFrame(ps, at)) &&
            PairBlocks<true>(scratch, at, candidate.outline[pair.candidate], ps, d, point)) {
            bestKey = key;
            distance = d;
            crossing = point;
        }
    }
    return bestKey != ~uint64_t(0);
}

template <bool Up>
bool ChartOverlap(PackWorkerScratch& scratch, const ChartOrientation& candidate, const PackChart& placed,
                  double& distance)
{
    const KdTree* const edgeIndex = ChosenEdgeIndex(placed);
    if (edgeIndex == nullptr)
        return false;
    const Vec2 at{scratch.x, scratch.y};
    Vec2 crossing;
    bool blocked = false;
    const bool longOutlines = !placed.orientations[placed.chosenOrientation].segmentHierarchy.Empty() &&
                              !candidate.segmentHierarchy.Empty();
    const Vec2 local = at - placed.position;
    const uint32_t placedHits =
        longOutlines ? 0
                     : edgeIndex->Query(local.x, local.y, local.x + candidate.boundsSize.x,
                                        local.y + candidate.boundsSize.y, scratch.edgeStack, scratch.edgeHitsA);
    if (longOutlines) {
        if constexpr (Up)
            blocked = FirstBlockingPairInBand(scratch, candidate, placed, at, distance, crossing);
        else
            blocked = FirstBlockingPairByHierarchy<Up>(scratch, candidate, placed, at, distance, crossing);
    } else if (size_t(placedHits) * candidate.outline.size() > pairGridThreshold) {
        uint32_t placedSegment;
        blocked = FirstBlockingPairByGrid<Up>(scratch, candidate, placed, placedHits, at, distance, placedSegment,
                                              crossing);
    } else {
        for (uint32_t a = 0; a < placedHits && !blocked; ++a) {
            const OutlineSegment& p = placed.outline[scratch.edgeHitsA[a]];
            const FrameBox q = BoxInFrame(p, at);
            const uint32_t candidateHits =
                candidate.edgeIndex.Query(q.minX, q.minY, q.maxX, q.maxY, scratch.edgeStack, scratch.edgeHitsB);
            for (uint32_t b = 0; b < candidateHits && !blocked; ++b)
                blocked = PairBlocks<Up>(scratch, at, candidate.outline[scratch.edgeHitsB[b]], p, distance, crossing);
        }
    }
    if (!blocked)
        return false;
    // Jump over the filled part of the placed chart above the crossing in one step, and a tolerance past its
    // boundary: landing exactly on it could leave two edges lying on one line, which the crossing test
    // (rightly) does not count.
    double exit;
    const double e = RayLeavesPlacedChart<Up>(scratch, placed, crossing, exit) ? exit + scratch.tolerance : 0.0;
    distance = std::max(e, distance);
    return true;
}

// The first placed chart the candidate crosses, tested against the chart that blocked the last step first
// (when it still reaches past the candidate); distance is the move that clears it.
template <bool Up>
bool CollidesMoving(PackWorkerScratch& scratch, const ChartOrientation& candidate, double& distance)
{
    distance = 0.0;
    const std::vector<PackChart>& charts = *scratch.charts;
    const Vec2 at{scratch.x, scratch.y};
    if (scratch.lastHit != noChart) {
        const PackChart& c = charts[scratch.lastHit];
        if (Along<Up>(c.position) + Along<Up>(c.boundsSize) > Along<Up>(at) &&
            ChartOverlap<Up>(scratch, candidate, c, distance))
            return true;
    }
    const uint32_t n = scratch.placedIndex->Query(at.x, at.y, at.x + candidate.boundsSize.x,
                                                  at.y + candidate.boundsSize.y, scratch.chartStack, scratch.hits);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t c = scratch.hits[i];
        if (c == scratch.lastHit)
            continue;
        if (ChartOverlap<Up>(scratch, candidate, charts[c], distance)) {
            scratch.lastHit = c;
            return true;
        }
    }
    return false;
}

} // namespace

void PackWorkerScratch::Setup(const std::vector<PackChart>& passCharts, const PlacedChartIndex& placed, const Vec2& extent,
                              const PlacementStats& placementStats, double packerTolerance, double targetAspect,
                              uint32_t segmentCapacity)
{
    charts = &passCharts;
    placedIndex = &placed;
    usedExtent = &extent;
    stats = &placementStats;
    tolerance = packerTolerance;
    aspect = targetAspect;
    lastHit = noChart;
    hasFixedCharts = !passCharts.empty() && passCharts[0].locked;
    const size_t chartCount = passCharts.size() + 1;
    const size_t segmentCount = size_t(segmentCapacity) + 1;
    hits.assign(chartCount, 0);
    chartStack.assign(chartCount, {});
    edgeHitsA.assign(segmentCount, 0);
    edgeHitsB.assign(segmentCount, 0);
    edgeHitsC.assign(segmentCount, 0);
    edgeStack.assign(segmentCount, {});
    band.Invalidate();
    band.scale = 0.0;
}

bool ChartOverlapUp(PackWorkerScratch& scratch, const ChartOrientation& candidate, const PackChart& placed,
                    double& distance)
{
    return ChartOverlap<true>(scratch, candidate, placed, distance);
}

double SegmentClearanceUp(const PackWorkerScratch& scratch, const Vec2& c0, const Vec2& c1, const Vec2& p0,
                          const Vec2& p1)
{
    return SegmentClearance<true>(scratch.tolerance, c0, c1, p0, p1);
}

double SegmentClearanceRight(const PackWorkerScratch& scratch, const Vec2& c0, const Vec2& c1, const Vec2& p0,
                             const Vec2& p1)
{
    return SegmentClearance<false>(scratch.tolerance, c0, c1, p0, p1);
}

bool CollidesMovingUp(PackWorkerScratch& scratch, const ChartOrientation& candidate, double& distance)
{
    return CollidesMoving<true>(scratch, candidate, distance);
}

bool CollidesMovingRight(PackWorkerScratch& scratch, const ChartOrientation& candidate, double& distance)
{
    return CollidesMoving<false>(scratch, candidate, distance);
}

namespace {

// NearestBoundaryLeft over the placed charts whose boxes reach into [p.x - width, p.x] at p's height.
double NearestBoundaryLeftWithin(PackWorkerScratch& scratch, const Vec2& p, double width)
{
    double best = DBL_MAX;
    const std::vector<PackChart>& charts = *scratch.charts;
    // Only placed charts whose box spans p's height and starts left of p can hold a boundary to its left.
    const uint32_t n = scratch.placedIndex->Query(p.x - width, p.y, p.x, p.y, scratch.chartStack, scratch.hits);
    for (uint32_t i = 0; i < n; ++i) {
        const PackChart& c = charts[scratch.hits[i]];
        const KdTree* const edgeIndex = ChosenEdgeIndex(c);
        if (edgeIndex == nullptr)
            continue;
        const Vec2 local = p - c.position;
        const double m = FrameMargin(p);
        const uint32_t segments = edgeIndex->Query(-DBL_MAX, local.y - m, local.x + scratch.tolerance + m, local.y + m,
                                                   scratch.edgeStack, scratch.edgeHitsA);
        for (uint32_t k = 0; k < segments; ++k) {
            const OutlineSegment& seg = c.outline[scratch.edgeHitsA[k]];
            double crossingX;
            bool interior;
            // A vertex counts only when it lies strictly left of p.
            if (!LineCrossing<false>(p, seg.start, seg.end, crossingX, interior) || (!interior && !(crossingX < p.x)))
                continue;
            if (crossingX - p.x < scratch.tolerance && std::abs(crossingX - p.x) < best)
                best = std::abs(crossingX - p.x);
        }
    }
    return best;
}

} // namespace

double NearestBoundaryLeft(PackWorkerScratch& scratch, const Vec2& p, double reach)
{
    // A layout of many charts has hundreds of them in one row: the nearer ones are looked at first. A chart
    // whose box ends left of a window has all its boundaries farther from p than the window is wide, so a
    // boundary found within the window is the nearest.
    if (reach > 0.0 && std::isfinite(reach)) {
        for (double width = reach; width < 64.0 * reach; width *= 8.0) {
            const double best = NearestBoundaryLeftWithin(scratch, p, width);
            if (best <= width)
                return best;
        }
    }
    return NearestBoundaryLeftWithin(scratch, p, DBL_MAX);
}

double SlideLeftDistance(PackWorkerScratch& scratch, const ChartOrientation& candidate)
{
    scratch.y += scratch.tolerance;
    const Vec2 at{scratch.x, scratch.y};
    const double reach = candidate.boundsSize.x + candidate.boundsSize.y;
    double d = std::min(NearestBoundaryLeft(scratch, candidate.bottomPoint + at, reach),
                        NearestBoundaryLeft(scratch, candidate.topPoint + at, reach));
    // The extreme points of the candidate see only boundaries at their own heights; the extreme points of
    // the locked charts (which lie at the front) stop the slide where the candidate's outline would reach them.
    if (scratch.hasFixedCharts && !candidate.outline.empty()) {
        for (const PackChart& chart : *scratch.charts) {
            if (!chart.locked)
                break;
            if (chart.orientations.empty())
                continue;
            const ChartOrientation& fixed = chart.orientations[0];
            d = std::min({d, LockedPointDistanceLeft(scratch, fixed.bottomPoint, candidate),
                          LockedPointDistanceLeft(scratch, fixed.topPoint, candidate)});
        }
    }
    return d == DBL_MAX ? scratch.x : d;
}

double LockedPointDistanceLeft(PackWorkerScratch& scratch, const Vec2& p, const ChartOrientation& candidate)
{
    const Vec2 at{scratch.x, scratch.y};
    const Vec2 local = p - at;
    const double m = FrameMargin(p);
    const uint32_t n =
        candidate.edgeIndex.Query(-DBL_MAX, local.y - m, DBL_MAX, local.y + m, scratch.edgeStack, scratch.edgeHitsB);
    double best = DBL_MAX;
    for (uint32_t i = 0; i < n; ++i) {
        const OutlineSegment& seg = candidate.outline[scratch.edgeHitsB[i]];
        double crossingX;
        bool interior;
        if (LineCrossing<false>(p, seg.start + at, seg.end + at, crossingX, interior))
            best = std::min(best, crossingX - p.x);
    }
    return best;
}

void CompactLeft(PackWorkerScratch& scratch, const ChartOrientation& candidate)
{
    const Vec2 saved{scratch.x, scratch.y};
    const double slide = SlideLeftDistance(scratch, candidate) - scratch.tolerance;
    if (slide <= 0.0) {
        scratch.y = saved.y;
        return;
    }
    scratch.x = std::max(0.0, scratch.x - slide);
    if (scratch.x >= saved.x) {
        scratch.x = saved.x;
        scratch.y = saved.y;
        return;
    }
    for (;;) {
        double distance;
        if (!CollidesMovingRight(scratch, candidate, distance) || distance <= 0.0)
            break;
        scratch.x += distance;
        if (scratch.x >= saved.x) {
            scratch.x = saved.x;
            scratch.y = saved.y;
            return;
        }
    }
    // The slide only looks for crossing segments: a chart (or a hole's edge) that the candidate jumped over
    // could now lie wholly inside it. Keep the position found by the drop then.
    if (NestingLift(scratch, candidate) < DBL_MAX) {
        scratch.x = saved.x;
        scratch.y = saved.y;
    }
}

double DistanceOutOfPlacedChart(PackWorkerScratch& scratch, const Vec2& a, const PackChart& c)
{
    double nearest;
    if (RayLeavesPlacedChart<true>(scratch, c, a, nearest) && nearest < DBL_MAX)
        return nearest;
    return DBL_MAX;
}

double DistanceToEncloseBelow(PackWorkerScratch& scratch, const ChartOrientation& candidate, const Vec2& b)
{
    const Vec2 at{scratch.x, scratch.y};
    const Vec2 local = b - at;
    const double m = FrameMargin(b);
    const uint32_t n = candidate.edgeIndex.Query(local.x - m, -DBL_MAX, local.x + m, local.y + m, scratch.edgeStack,
                                                 scratch.edgeHitsB);
    uint32_t count = 0;
    double nearest = DBL_MAX;
    for (uint32_t i = 0; i < n; ++i) {
        const OutlineSegment& o = candidate.outline[scratch.edgeHitsB[i]];
        double height;
        bool interior;
        if (LineCrossing<true>(b, o.start + at, o.end + at, height, interior) && height < b.y) {
            ++count;
            nearest = std::min(nearest, b.y - height);
        }
    }
    return count % 2 == 1 ? nearest : DBL_MAX;
}

double LockedAnchorInsideLift(PackWorkerScratch& scratch, const ChartOrientation& candidate, const PackChart& placed)
{
    // A chart without sample points has no anchor on its boundary.
    if (!placed.locked || placed.orientations.empty() || placed.samplePoints.empty())
        return DBL_MAX;
    const Vec2 at{scratch.x, scratch.y};
    const Vec2 top = at + candidate.boundsSize;
    const Vec2& b = placed.orientations[0].anchor;
    if (b.x < at.x || b.x > top.x || b.y < at.y || b.y > top.y)
        return DBL_MAX; // outside the candidate's box, so outside the candidate
    return DistanceToEncloseBelow(scratch, candidate, b);
}

template <typename Visit>
void ForEachLoopStart(const std::vector<OutlineSegment>& outline, Visit visit)
{
    for (size_t i = 0; i < outline.size();) {
        visit(outline[i].start);
        if (outline[i].loopLength == 0)
            break;
        i += outline[i].loopLength;
    }
}

double NestingLift(PackWorkerScratch& scratch, const ChartOrientation& candidate)
{
    const std::vector<PackChart>& charts = *scratch.charts;
    const Vec2 at{scratch.x, scratch.y};
    const Vec2 top = at + candidate.boundsSize;
    const uint32_t n = scratch.placedIndex->Query(at.x, at.y, top.x, top.y, scratch.chartStack, scratch.hits);
    // Without crossings, two outlines overlap exactly when a whole loop of one lies in the other's filled
    // area; one point of each loop decides for the loop.
    for (uint32_t i = 0; i < n; ++i) {
        const PackChart& c = charts[scratch.hits[i]];
        const double anchorLift = LockedAnchorInsideLift(scratch, candidate, c);
        if (anchorLift < DBL_MAX)
            return anchorLift;
        double lift = DBL_MAX;
        ForEachLoopStart(c.outline, [&](const Vec2& p) {
            if (lift == DBL_MAX && p.x >= at.x && p.x <= top.x && p.y >= at.y && p.y <= top.y)
                lift = DistanceToEncloseBelow(scratch, candidate, p);
        });
        if (lift == DBL_MAX)
            ForEachLoopStart(candidate.outline, [&](const Vec2& p) {
                if (lift == DBL_MAX)
                    lift = DistanceOutOfPlacedChart(scratch, p + at, c);
            });
        if (lift < DBL_MAX)
            return lift + scratch.tolerance;
    }
    return DBL_MAX;
}

} // namespace StrandelVectorPacker
