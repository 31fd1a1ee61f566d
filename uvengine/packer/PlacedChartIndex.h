#pragma once
// The boxes of the charts placed so far in a packing pass. It is a k-d tree of rectangles, filled one box at
// a time in placing order exactly like KdTree, and answers the same question with the same hits in the same
// order (the search acts on the first blocking chart it meets, so the order matters). The tree of placed
// charts is never rebalanced and a walk over it visits many nodes; instead every box is also filed in a
// uniform grid, and a query gathers the boxes of the cells it covers and sorts them by their position in
// the tree's walk, kept as order labels that are updated on every insert.

#include <cstdint>
#include <vector>

namespace StrandelVectorPacker {

// One hit of a query before it is put into walk order.
struct PlacedHit {
    uint64_t order = 0;
    uint32_t item = 0;
};

class PlacedChartIndex {
public:
    // Empties the index; cellSize is the grid spacing (about the size of a typical chart).
    void Reset(double cellSize);
    void Insert(uint32_t item, double minX, double minY, double maxX, double maxY);
    // Writes the items of all boxes touching the query (borders count) into hits, in the order of a walk of
    // the tree, and returns their number. scratch and hits must hold at least Count() entries.
    uint32_t Query(double minX, double minY, double maxX, double maxY, std::vector<PlacedHit>& scratch,
                   std::vector<uint32_t>& hits) const;
    uint64_t Count() const { return nodes.size(); }

private:
    static constexpr uint32_t none = 0xFFFFFFFFu;
    struct Node {
        double c[4];     // minX, minY, maxX, maxY
        uint32_t item;
        uint32_t left;
        uint32_t right;
        uint32_t depth;
        uint32_t next;   // successor in walk order
        uint64_t order;  // walk-order label, increasing along next
        int64_t firstColumn; // grid cell of the box's minimum corner
        int64_t firstRow;
    };

    uint32_t LastInWalk(uint32_t node) const;
    void LinkAfter(uint32_t before, uint32_t node);
    void Relabel();
    int64_t CellX(double x) const;
    int64_t CellY(double y) const;
    void File(uint32_t node);
    void Regrid(double minX, double minY, double maxX, double maxY);

    std::vector<Node> nodes;
    double cell = 1.0;
    double originX = 0.0;
    double originY = 0.0;
    int64_t columns = 0;
    int64_t rows = 0;
    std::vector<std::vector<uint32_t>> cells;
};

} // namespace StrandelVectorPacker
