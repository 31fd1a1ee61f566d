/*
 * Builds the box tree over an orientation's outline by halving its segment range until at most 8
 * segments remain, and records each segment's place in the edge index's walk.
 * BuildSegmentHierarchy reads both outline and edgeIndex, so both must be ready before it runs.
 */
#include "packer/OrientationReduction.h"

#include <algorithm>
#include <cfloat>

namespace StrandelVectorPacker {

namespace {

constexpr uint32_t leafSize = 8;

uint32_t BuildRange(std::vector<SegmentHierarchy::Node>& nodes, const std::vector<OutlineSegment>& outline,
                    uint32_t begin, uint32_t end)
{
    const uint32_t at = static_cast<uint32_t>(nodes.size());
    SegmentHierarchy::Node node{DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, begin, end, SegmentHierarchy::none,
                                SegmentHierarchy::none};
    for (uint32_t i = begin; i < end; ++i) {
        const OutlineSegment& s = outline[i];
        node.minX = std::min({node.minX, s.start.x, s.end.x});
        node.minY = std::min({node.minY, s.start.y, s.end.y});
        node.maxX = std::max({node.maxX, s.start.x, s.end.x});
        node.maxY = std::max({node.maxY, s.start.y, s.end.y});
    }
    nodes.push_back(node);
    if (end - begin > leafSize) {
        const uint32_t middle = begin + (end - begin) / 2;
        const uint32_t first = BuildRange(nodes, outline, begin, middle);
        const uint32_t second = BuildRange(nodes, outline, middle, end);
        // The recursive calls may have reallocated nodes, so the parent is reached by its index,
        // not by a reference taken earlier.
        nodes[at].first = first;
        nodes[at].second = second;
    }
    return at;
}

} // namespace

void BuildSegmentHierarchy(ChartOrientation& orientation)
{
    SegmentHierarchy& hierarchy = orientation.segmentHierarchy;
    // Cleared before the length test, so that a short outline leaves the hierarchy empty rather
    // than stale.
    hierarchy.nodes.clear();
    hierarchy.walkRank.clear();
    const size_t count = orientation.outline.size();
    if (count < segmentHierarchyMinimum)
        return;
    hierarchy.nodes.reserve(count / 4 + 1);
    BuildRange(hierarchy.nodes, orientation.outline, 0, static_cast<uint32_t>(count));
    const std::vector<uint32_t> walk = orientation.edgeIndex.WalkOrderItems();
    hierarchy.walkRank.assign(count, 0);
    // Inverts the walk: the order 2, 0, 1 gives the ranks 1, 2, 0.
    for (uint32_t rank = 0; rank < walk.size(); ++rank)
        hierarchy.walkRank[walk[rank]] = rank;
}

} // namespace StrandelVectorPacker
