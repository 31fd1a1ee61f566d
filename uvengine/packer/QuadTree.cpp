/*
 * Files rectangles in a tree whose full leaves split into four quadrants, and finds those that
 * overlap a query box. Insertion and removal both descend by QuadrantOf and QuadrantBounds from
 * the same root bounds, so an unchanged rectangle leads removal to the node that holds its entry.
 * Removals fold sparse children back into their parent on the way up.
 */
#include "packer/QuadTree.h"

namespace StrandelVectorPacker {

namespace {

// Moves entries down one level only. All 20 may land in one child, which then splits when
// InsertInto brings the next entry there.
void SplitNode(QuadTreeNode& node, const Rect& nodeBounds)
{
    node.split = 1;
    for (auto& child : node.children)
        child = std::make_unique<QuadTreeNode>();
    std::vector<QuadTreeEntry> kept;
    for (const QuadTreeEntry& entry : node.entries) {
        const int q = QuadrantOf(nodeBounds, entry.rect);
        if (q < 4)
            node.children[q]->entries.push_back(entry);
        else
            kept.push_back(entry);
    }
    node.entries = std::move(kept);
}

void InsertInto(QuadTreeNode* node, uint64_t depth, Rect nodeBounds, const QuadTreeEntry& entry)
{
    for (;;) {
        if (!node->split) {
            // A leaf takes entries while it holds fewer than 20, so the 21st splits it. At depth
            // 10 it takes any number, which ends the splitting when many small rectangles crowd
            // one spot.
            if (depth >= QuadTree::maxDepth || node->entries.size() < QuadTree::nodeCapacity) {
                node->entries.push_back(entry);
                return;
            }
            SplitNode(*node, nodeBounds);
        }
        const int q = QuadrantOf(nodeBounds, entry.rect);
        if (q == 4) {
            node->entries.push_back(entry);
            return;
        }
        node = node->children[q].get();
        nodeBounds = QuadrantBounds(nodeBounds, q);
        ++depth;
    }
}

void QueryNode(const QuadTreeNode& node, const Rect& nodeBounds, const Rect& rect, std::vector<QuadTreeEntry>& out)
{
    // Split nodes hold straddling entries of their own, so the list is tested before the children
    // are considered.
    for (const QuadTreeEntry& entry : node.entries)
        if (overlaps(entry.rect, rect))
            out.push_back(entry);
    if (!node.split)
        return;
    for (int q = 0; q < 4; ++q) {
        const Rect childBounds = QuadrantBounds(nodeBounds, q);
        if (overlaps(childBounds, rect))
            QueryNode(*node.children[q], childBounds, rect, out);
    }
}

// Folds the children back into node when they are leaves and hold few entries together.
bool Merge(QuadTreeNode& node)
{
    size_t total = node.entries.size();
    for (const auto& child : node.children) {
        if (child->split)
            return false;
        total += child->entries.size();
    }
    // Exactly 20 entries still merge; the next insertion there splits the node again.
    if (total > QuadTree::nodeCapacity)
        return false;
    for (auto& child : node.children)
        node.entries.insert(node.entries.end(), child->entries.begin(), child->entries.end());
    node.split = 0;
    for (int q = 3; q >= 0; --q)
        node.children[q].reset();
    return true;
}

// Returns whether node is a leaf afterwards, which tells the parent to try a merge; one removal
// can thus fold several levels. Removing an entry that a split node holds itself returns false and
// starts no merge.
bool RemoveFrom(QuadTreeNode& node, const Rect& nodeBounds, const QuadTreeEntry& entry)
{
    if (!node.split) {
        RemoveFromNode(node, entry);
        return true;
    }
    const int q = QuadrantOf(nodeBounds, entry.rect);
    if (q < 4) {
        if (RemoveFrom(*node.children[q], QuadrantBounds(nodeBounds, q), entry))
            return Merge(node);
        return false;
    }
    RemoveFromNode(node, entry);
    return false;
}

} // namespace

QuadTreeNode::~QuadTreeNode()
{
    for (int q = 3; q >= 0; --q)
        children[q].reset();
}

// Only the centre lines are compared, not the outer edges. Touching a line counts as clear of it
// from the upper side only: with bounds 0..8 the centre is 4, so a span 4..5 lies beyond it, while
// 3..4 straddles.
int QuadrantOf(const Rect& bounds, const Rect& r)
{
    const double cx = bounds.x + bounds.width * 0.5;
    const double cy = bounds.y + bounds.height * 0.5;
    if (cy > r.y + r.height) {
        if (cx > r.x + r.width)
            return 0;
        if (r.x >= cx)
            return 1;
    }
    if (r.y >= cy) {
        if (cx > r.x + r.width)
            return 2;
        if (r.x >= cx)
            return 3;
    }
    return 4;
}

Rect QuadrantBounds(const Rect& bounds, int quadrant)
{
    const double w = bounds.width * 0.5;
    const double h = bounds.height * 0.5;
    switch (quadrant) {
    case 0: return {bounds.x, bounds.y, w, h};
    case 1: return {bounds.x + w, bounds.y, w, h};
    case 2: return {bounds.x, bounds.y + h, w, h};
    case 3: return {bounds.x + w, bounds.y + h, w, h};
    default: return {0.0, 0.0, 0.0, 0.0};
    }
}

// The box is the same for a-b and b-a, so the direction of a segment does not matter when it is
// removed.
Rect SegmentRect(const Vec2& a, const Vec2& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
}

void RemoveFromNode(QuadTreeNode& node, const QuadTreeEntry& entry)
{
    for (size_t i = 0; i < node.entries.size(); ++i) {
        if (node.entries[i].item == entry.item) {
            // The last entry fills the gap, which avoids shifting the list but changes the order
            // in which queries report entries.
            node.entries[i] = node.entries.back();
            node.entries.pop_back();
            return;
        }
    }
}

QuadTree::QuadTree() : QuadTree(Rect{0.0, 0.0, 0.0, 0.0}) {}

QuadTree::QuadTree(const Rect& bounds) : bounds(bounds), root(std::make_unique<QuadTreeNode>()) {}

void QuadTree::Insert(const QuadTreeEntry& entry) { InsertInto(root.get(), 0, bounds, entry); }

void QuadTree::InsertSegment(uint64_t item, const Vec2& a, const Vec2& b) { Insert({SegmentRect(a, b), item}); }

void QuadTree::SplitSegment(uint64_t item, uint64_t newItem, const Vec2& a, const Vec2& b, const Vec2& c)
{
    // Remove needs the uncut box, the one item was filed under.
    Remove({SegmentRect(a, b), item});
    InsertSegment(item, a, c);
    InsertSegment(newItem, c, b);
}

void QuadTree::Remove(const QuadTreeEntry& entry) { RemoveFrom(*root, bounds, entry); }

std::vector<QuadTreeEntry> QuadTree::Query(const Rect& rect) const
{
    std::vector<QuadTreeEntry> out;
    Query(rect, out);
    return out;
}

void QuadTree::Query(const Rect& rect, std::vector<QuadTreeEntry>& out) const
{
    out.clear();
    QueryNode(*root, bounds, rect, out);
}

} // namespace StrandelVectorPacker
