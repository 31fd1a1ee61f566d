#pragma once
// A loose region quadtree of rectangles with 64-bit items. The outline builder keeps a chart's edges in it
// while it traces and splits them. Entries that straddle a node's centre lines stay in that node.

#include "packer/PackerGeometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace StrandelVectorPacker {

struct QuadTreeEntry {
    Rect rect;
    uint64_t item = 0;
};

struct QuadTreeNode {
    uint8_t split = 0;
    std::unique_ptr<QuadTreeNode> children[4]; // 0 lower-left, 1 lower-right, 2 upper-left, 3 upper-right
    std::vector<QuadTreeEntry> entries;

    ~QuadTreeNode();
};

class QuadTree {
public:
    QuadTree();
    explicit QuadTree(const Rect& bounds);

    void Insert(const QuadTreeEntry& entry);
    void InsertSegment(uint64_t item, const Vec2& a, const Vec2& b);
    // Cuts the segment a-b of item at c: item keeps a-c, newItem gets c-b.
    void SplitSegment(uint64_t item, uint64_t newItem, const Vec2& a, const Vec2& b, const Vec2& c);
    // Removes the first entry with entry.item from the node that entry.rect leads to; the rectangle must be
    // the one the entry was inserted with.
    void Remove(const QuadTreeEntry& entry);

    // Every entry whose rectangle overlaps rect, in tree order. The overload with an output list clears it
    // and reuses its storage.
    std::vector<QuadTreeEntry> Query(const Rect& rect) const;
    void Query(const Rect& rect, std::vector<QuadTreeEntry>& out) const;
    std::vector<QuadTreeEntry> QueryAround(const Vec2& p, double r) const { return Query(squareAround(p, r)); }

    const Rect& Bounds() const { return bounds; }
    const QuadTreeNode& Root() const { return *root; }

    static constexpr uint64_t maxDepth = 10;
    static constexpr uint64_t nodeCapacity = 20;

private:
    Rect bounds;
    std::unique_ptr<QuadTreeNode> root;
};

// 0..3 for the quadrant that holds r wholly, 4 when r straddles the centre lines of bounds.
int QuadrantOf(const Rect& bounds, const Rect& r);
Rect QuadrantBounds(const Rect& bounds, int quadrant);
// Box of the segment a-b, the rectangle under which the quadtree files it.
Rect SegmentRect(const Vec2& a, const Vec2& b);
void RemoveFromNode(QuadTreeNode& node, const QuadTreeEntry& entry);

} // namespace StrandelVectorPacker
