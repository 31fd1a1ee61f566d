/*
 * Prunes a chart's list of trial orientations by the size of the first one, indexes the outlines
 * that remain, and later writes one selected orientation back into the chart. Each pruning keeps
 * the first entry and compacts the list in place, so positions in the list shift. Pruning must
 * therefore be finished before an index k is picked for CommitPlacementByIndex.
 */
#include "packer/OrientationReduction.h"

#include <algorithm>
#include <cmath>

namespace StrandelVectorPacker {

namespace {

double BoxArea(const ChartOrientation& o) { return o.boundsSize.x * o.boundsSize.y; }

} // namespace

void KeepFirstOrientation(PackChart& chart)
{
    if (chart.orientations.empty())
        chart.orientations.emplace_back();
    else if (chart.orientations.size() > 1)
        chart.orientations.resize(1);
}

void DropOversizedOrientations(PackChart& chart, bool preRotate)
{
    auto& list = chart.orientations;
    if (list.empty())
        return;
    // With preRotate the first box alone sets the limit, otherwise the smallest box does. With a
    // reference of 2, an area of 21 is dropped (2.1 > 2) and 15 stays. The first entry is never
    // tested.
    double reference = BoxArea(list[0]);
    if (!preRotate)
        for (const ChartOrientation& o : list)
            reference = std::min(reference, BoxArea(o));
    size_t kept = 1;
    for (size_t i = 1; i < list.size(); ++i) {
        if (0.1 * BoxArea(list[i]) > reference)
            continue;
        if (kept != i)
            list[kept] = std::move(list[i]);
        ++kept;
    }
    list.resize(kept);
}

void DropSimilarOrientations(PackChart& chart)
{
    auto& list = chart.orientations;
    // The earlier of two similar boxes wins. Against 10 x 4, a box of 10.4 x 4.1 is dropped, since
    // 0.4 < 0.5 and 0.1 < 0.2. A zero side gives zero tolerance, so nothing is similar to a flat
    // box.
    for (size_t i = 0; i < list.size(); ++i) {
        const Vec2 size = list[i].boundsSize;
        size_t kept = i + 1;
        for (size_t j = i + 1; j < list.size(); ++j) {
            const Vec2 other = list[j].boundsSize;
            if (std::abs(size.x - other.x) < 0.05 * size.x && std::abs(size.y - other.y) < 0.05 * size.y)
                continue;
            if (kept != j)
                list[kept] = std::move(list[j]);
            ++kept;
        }
        list.resize(kept);
    }
}

void ReduceOrientations(PackChart& chart, bool preRotate, double largestSide)
{
    if (chart.orientations.empty()) {
        KeepFirstOrientation(chart);
        return;
    }
    const Vec2 first = chart.orientations[0].boundsSize;
    const double size = std::max(first.x, first.y);
    // With largestSide 10, a first box below 0.5 keeps one orientation, one from 0.5 to below 2.5
    // passes both filters, and a larger one only the first filter.
    if (size >= 0.01 && size >= 0.05 * largestSide) {
        DropOversizedOrientations(chart, preRotate);
        if (size < 0.25 * largestSide)
            DropSimilarOrientations(chart);
    } else {
        KeepFirstOrientation(chart);
    }
}

void BuildEdgeIndex(ChartOrientation& orientation)
{
    std::vector<KdRect> rects(orientation.outline.size());
    for (size_t i = 0; i < rects.size(); ++i) {
        const OutlineSegment& s = orientation.outline[i];
        rects[i] = {std::min(s.start.x, s.end.x), std::min(s.start.y, s.end.y), std::max(s.start.x, s.end.x),
                    std::max(s.start.y, s.end.y), static_cast<uint32_t>(i)};
    }
    orientation.edgeIndex.Clear();
    orientation.edgeIndex.Build(rects);
    BuildSegmentHierarchy(orientation);
}

void BuildOrientationIndexes(PackChart& chart)
{
    for (ChartOrientation& orientation : chart.orientations)
        BuildEdgeIndex(orientation);
}

void CommitPlacementByIndex(PackChart& chart, uint32_t k, double x, double y)
{
    const ChartOrientation& orientation = chart.orientations[k];
    chart.position = {x, y};
    const Vec2 offset{x, y};
    // Only positions and boxes are rewritten. The loop marks of chart.outline stay, so both
    // outlines must list their segments in the same order.
    const size_t n = std::min(chart.outline.size(), orientation.outline.size());
    for (size_t i = 0; i < n; ++i) {
        OutlineSegment& s = chart.outline[i];
        s.start = orientation.outline[i].start + offset;
        s.end = orientation.outline[i].end + offset;
        s.boxMin = componentMin(s.start, s.end);
        s.boxMax = componentMax(s.start, s.end);
    }
    chart.boundsMin = orientation.boundsMin;
    chart.boundsSize = orientation.boundsSize;
    chart.angle = orientation.angle;
    chart.chosenOrientation = k;
    if (!chart.outline.empty())
        chart.hasOutline = 1;
    chart.placed = 1;
}

} // namespace StrandelVectorPacker
