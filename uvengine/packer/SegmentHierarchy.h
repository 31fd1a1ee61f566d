#pragma once
// A box hierarchy over the segments of one long outline, by runs of consecutive segments (which lie close
// together along the outline). Two such hierarchies, walked together, find the segment pairs of two long
// outlines that lie near each other without looking at the rest of either outline.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace StrandelVectorPacker {

struct SegmentHierarchy {
    struct Node {
        double minX, minY, maxX, maxY;
        uint32_t begin, end;      // segment range [begin, end)
        uint32_t first, second;   // children; none for a leaf
    };
    static constexpr uint32_t none = 0xFFFFFFFFu;
    std::vector<Node> nodes;      // nodes[0] is the root
    std::vector<uint32_t> walkRank; // per segment: its place in the walk of the outline's edge index

    bool Empty() const { return nodes.empty(); }
};

// Outlines shorter than this are searched through their edge index alone.
inline constexpr size_t segmentHierarchyMinimum = 256;

} // namespace StrandelVectorPacker
