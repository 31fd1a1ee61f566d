/*
 * Keeps the tree in one array whose nodes link to each other by index. Insert and Build both place
 * nodes through InsertNode and then call UpdateWalkOrder, which has to follow such changes because
 * Query answers from walkOrder whenever that list is not empty. Past flatLimit nodes the list
 * stays empty and Query descends the tree instead. UpdateWalkOrder, Query and WalkOrderItems must
 * agree on which child comes first, or the order of hits would change with the tree's size.
 */
#include "packer/KdTree.h"

#include <algorithm>

namespace StrandelVectorPacker {

namespace {

double Coordinate(const KdRect& r, uint32_t k)
{
    switch (k) {
    case 0: return r.minX;
    case 1: return r.minY;
    case 2: return r.maxX;
    default: return r.maxY;
    }
}

} // namespace

void KdTree::Insert(uint32_t item, double minX, double minY, double maxX, double maxY)
{
    InsertNode(item, minX, minY, maxX, maxY);
    UpdateWalkOrder();
}

void KdTree::InsertNode(uint32_t item, double minX, double minY, double maxX, double maxY)
{
    const Node node{{minX, minY, maxX, maxY}, item, none, none};
    const uint32_t index = static_cast<uint32_t>(nodes.size());
    if (nodes.empty()) {
        nodes.push_back(node);
        return;
    }
    uint32_t current = 0;
    uint32_t k = 0;
    for (;;) {
        Node& n = nodes[current];
        // Ties go right: below a node with minX 3, a minX of 2 goes left and another 3 goes right.
        // The pruning in Query relies on this.
        uint32_t& next = n.c[k] > node.c[k] ? n.left : n.right;
        if (next == none) {
            // The link is set before push_back, which may move the array and leave next dangling.
            next = index;
            break;
        }
        current = next;
        k = (k + 1) & 3u;
    }
    nodes.push_back(node);
}

void KdTree::UpdateWalkOrder()
{
    walkOrder.clear();
    if (nodes.empty() || nodes.size() > flatLimit)
        return;
    // A node is pushed at most once, so flatLimit entries suffice after the size test above.
    KdStackEntry pending[flatLimit];
    size_t top = 0;
    pending[top++] = {0, 0};
    while (top > 0) {
        const KdStackEntry entry = pending[--top];
        const Node& n = nodes[entry.node];
        walkOrder.push_back({n.c[0], n.c[1], n.c[2], n.c[3], n.item});
        const uint32_t next = (entry.coordinate + 1) & 3u;
        const uint32_t first = entry.coordinate < 2 ? n.left : n.right;
        const uint32_t second = entry.coordinate < 2 ? n.right : n.left;
        // Pushed first so that it is popped only after the whole first subtree.
        if (second != none)
            pending[top++] = {second, next};
        if (first != none)
            pending[top++] = {first, next};
    }
}

void KdTree::BuildRange(KdRect* rects, size_t count, uint32_t k)
{
    std::sort(rects, rects + count,
              [k](const KdRect& a, const KdRect& b) { return Coordinate(a, k) < Coordinate(b, k); });
    const double median = Coordinate(rects[count / 2], k);
    // Steps back to the first of equal medians, so that everything before i is strictly smaller
    // and may go left. For sorted values 1, 3, 3, 3, 5 it moves from 2 to 1, leaving 1 on the left
    // and 3, 3, 5 on the right.
    size_t i = count / 2;
    while (i > 0 && Coordinate(rects[i - 1], k) >= median)
        --i;
    // InsertNode descends from the root, so the median has to be in place before its two halves
    // are added.
    InsertNode(rects[i].item, rects[i].minX, rects[i].minY, rects[i].maxX, rects[i].maxY);
    const uint32_t next = (k + 1) & 3u;
    if (i > 0)
        BuildRange(rects, i, next);
    if (i + 1 < count)
        BuildRange(rects + i + 1, count - i - 1, next);
}

void KdTree::Build(std::vector<KdRect>& rects)
{
    if (rects.empty())
        return;
    nodes.reserve(nodes.size() + rects.size());
    BuildRange(rects.data(), rects.size(), 0);
    UpdateWalkOrder();
}

uint32_t KdTree::Query(double minX, double minY, double maxX, double maxY, std::vector<KdStackEntry>& stack,
                       std::vector<uint32_t>& hits) const
{
    if (nodes.empty())
        return 0;
    // Writing through the pointer leaves the vector's size as it was; entries past the returned
    // number are not hits of this query.
    uint32_t* const hitData = hits.data();
    if (!walkOrder.empty()) {
        uint32_t found = 0;
        for (const KdRect& r : walkOrder)
            if (r.maxX >= minX && maxX >= r.minX && r.maxY >= minY && maxY >= r.minY)
                hitData[found++] = r.item;
        return found;
    }
    KdStackEntry* const stackData = stack.data();
    const Node* const nodeData = nodes.data();
    const double query[4] = {minX, minY, maxX, maxY};
    size_t top = 0;
    stackData[top++] = {0, 0};
    uint32_t found = 0;
    while (top > 0) {
        const KdStackEntry entry = stackData[--top];
        const Node& n = nodeData[entry.node];
        if (n.c[2] >= minX && maxX >= n.c[0] && n.c[3] >= minY && maxY >= n.c[1])
            hitData[found++] = n.item;
        const uint32_t k = entry.coordinate;
        const uint32_t next = (k + 1) & 3u;
        // Only one side can be ruled out. A query with maxX 6 skips the right subtree of a minX
        // split at 7, but still visits the left one, since a small minX does not tell where a
        // rectangle ends.
        if (k < 2) {
            // Split on a minimum: the right subtree starts at or past the split, so the query must reach it.
            if (query[k + 2] >= n.c[k] && n.right != none)
                stackData[top++] = {n.right, next};
            if (n.left != none)
                stackData[top++] = {n.left, next};
        } else {
            // Split on a maximum: the left subtree ends before the split, so the query must start there.
            if (n.c[k] >= query[k - 2] && n.left != none)
                stackData[top++] = {n.left, next};
            if (n.right != none)
                stackData[top++] = {n.right, next};
        }
    }
    return found;
}

std::vector<uint32_t> KdTree::WalkOrderItems() const
{
    std::vector<uint32_t> items;
    if (nodes.empty())
        return items;
    items.reserve(nodes.size());
    // This walk prunes nothing and serves trees of any size, so its stack grows as needed.
    std::vector<KdStackEntry> pending{{0, 0}};
    while (!pending.empty()) {
        const KdStackEntry entry = pending.back();
        pending.pop_back();
        const Node& n = nodes[entry.node];
        items.push_back(n.item);
        const uint32_t next = (entry.coordinate + 1) & 3u;
        const uint32_t first = entry.coordinate < 2 ? n.left : n.right;
        const uint32_t second = entry.coordinate < 2 ? n.right : n.left;
        if (second != none)
            pending.push_back({second, next});
        if (first != none)
            pending.push_back({first, next});
    }
    return items;
}

void KdTree::Clear() noexcept
{
    nodes.clear();
    nodes.shrink_to_fit();
    walkOrder.clear();
}

uint64_t KdTree::Size() const
{
    if (nodes.empty())
        return 0;
    // Follows the links rather than reading the array's length, so it counts just the nodes
    // reachable from the root.
    uint64_t count = 0;
    std::vector<uint32_t> pending{0};
    while (!pending.empty()) {
        const Node& n = nodes[pending.back()];
        pending.pop_back();
        ++count;
        if (n.left != none)
            pending.push_back(n.left);
        if (n.right != none)
            pending.push_back(n.right);
    }
    return count;
}

} // namespace StrandelVectorPacker
