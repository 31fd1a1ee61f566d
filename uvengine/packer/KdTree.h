#pragma once
// A k-d tree of axis-aligned rectangles that answers which rectangles touch a query rectangle. A rectangle
// is a point (minX, minY, maxX, maxY) in four dimensions; level d splits on coordinate d mod 4. Nodes live in
// one flat array; a query allocates nothing (the caller supplies the stack and the hit list).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace StrandelVectorPacker {

struct KdRect {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    uint32_t item = 0;
};

// One pending subtree of a query: node position and the coordinate it splits on.
struct KdStackEntry {
    uint32_t node = 0;
    uint32_t coordinate = 0;
};

class KdTree {
public:
    void Insert(uint32_t item, double minX, double minY, double maxX, double maxY);
    void Insert(const KdRect& rect) { Insert(rect.item, rect.minX, rect.minY, rect.maxX, rect.maxY); }
    // Adds every rectangle balanced by median splits; reorders rects. Equal coordinates go right, as with
    // Insert, so the tree can be extended later.
    void Build(std::vector<KdRect>& rects);
    // Writes the items of all rectangles touching the query (borders count) into hits from position 0 and
    // returns their number. stack and hits must each hold at least Count() entries.
    uint32_t Query(double minX, double minY, double maxX, double maxY, std::vector<KdStackEntry>& stack,
                   std::vector<uint32_t>& hits) const;
    // Every item in the order a query walks the tree (the order of any query's hits).
    std::vector<uint32_t> WalkOrderItems() const;
    void Clear() noexcept;
    // Number of nodes, counted by walking the tree.
    uint64_t Size() const;
    uint64_t Count() const { return nodes.size(); }
    bool Empty() const { return nodes.empty(); }

private:
    static constexpr uint32_t none = 0xFFFFFFFFu;
    // Up to this many nodes a query scans the rectangles in walk order instead of walking the tree.
    static constexpr size_t flatLimit = 48;
    struct Node {
        double c[4];
        uint32_t item;
        uint32_t left;
        uint32_t right;
    };
    void InsertNode(uint32_t item, double minX, double minY, double maxX, double maxY);
    void BuildRange(KdRect* rects, size_t count, uint32_t coordinate);
    void UpdateWalkOrder();

    std::vector<Node> nodes; // nodes[0] is the root
    // The nodes of a small tree in the order a query walks them (pre-order; at a node splitting on minX or
    // minY the left subtree first, on maxX or maxY the right one). The walk only skips subtrees that hold
    // no hit, so scanning this list reports the same hits in the same order.
    std::vector<KdRect> walkOrder;
};

} // namespace StrandelVectorPacker
