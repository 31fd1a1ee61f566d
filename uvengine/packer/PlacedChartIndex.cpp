/*
 * Keeps placed boxes in one node array whose indices serve as tree links, walk-order links and
 * grid cell entries alike; nodes leave only through Reset, so an index stays valid until then.
 * Insert descends the tree just to find where the new box falls in the walk, gives it a label
 * between its neighbours, then files it in the grid, rebuilding the grid when the box reaches
 * outside. Query never touches the tree: it collects candidates from grid cells and sorts them by
 * label.
 */
#include "packer/PlacedChartIndex.h"

#include <algorithm>
#include <cmath>

namespace StrandelVectorPacker {

namespace {

// Each insert at the same spot halves the gap there, so a fresh gap of 2^40 takes 40 such inserts
// before it shrinks to 1 and forces a relabel.
constexpr uint64_t labelSpacing = uint64_t(1) << 40;

} // namespace

void PlacedChartIndex::Reset(double cellSize)
{
    nodes.clear();
    cells.clear();
    columns = rows = 0;
    cell = cellSize > 0.0 && std::isfinite(cellSize) ? cellSize : 1.0;
}

// The walk ends in the second child's subtree if there is one, else in the first child's. Which
// child comes second depends on depth: the right one at depths 0 and 1 of every four, the left one
// at 2 and 3.
uint32_t PlacedChartIndex::LastInWalk(uint32_t node) const
{
    for (;;) {
        const Node& n = nodes[node];
        const bool leftFirst = n.depth % 4 < 2;
        const uint32_t first = leftFirst ? n.left : n.right;
        const uint32_t second = leftFirst ? n.right : n.left;
        if (second != none)
            node = second;
        else if (first != none)
            node = first;
        else
            return node;
    }
}

void PlacedChartIndex::Relabel()
{
    uint64_t label = labelSpacing;
    // Node 0 is the root and the walk visits a parent before its children, so the chain starts
    // there.
    for (uint32_t n = 0; n != none; n = nodes[n].next) {
        nodes[n].order = label;
        label += labelSpacing;
    }
}

void PlacedChartIndex::LinkAfter(uint32_t before, uint32_t node)
{
    Node& b = nodes[before];
    nodes[node].next = b.next;
    b.next = node;
    const uint64_t low = b.order;
    const uint64_t high = nodes[node].next != none ? nodes[nodes[node].next].order : low + 2 * labelSpacing;
    // No whole number fits between the neighbours. The node is already linked, so relabelling the
    // chain gives it its label too.
    if (high - low < 2) {
        Relabel();
        return;
    }
    nodes[node].order = low + (high - low) / 2;
}

int64_t PlacedChartIndex::CellX(double x) const
{
    // Clamping before the cast keeps far-off coordinates within integer range and sends them to a
    // border cell. It needs at least one column.
    const double c = std::floor((x - originX) / cell);
    return static_cast<int64_t>(std::clamp(c, 0.0, static_cast<double>(columns - 1)));
}

int64_t PlacedChartIndex::CellY(double y) const
{
    const double c = std::floor((y - originY) / cell);
    return static_cast<int64_t>(std::clamp(c, 0.0, static_cast<double>(rows - 1)));
}

void PlacedChartIndex::File(uint32_t node)
{
    Node& n = nodes[node];
    n.firstColumn = CellX(n.c[0]);
    n.firstRow = CellY(n.c[1]);
    for (int64_t y = n.firstRow; y <= CellY(n.c[3]); ++y)
        for (int64_t x = n.firstColumn; x <= CellX(n.c[2]); ++x)
            cells[static_cast<size_t>(y * columns + x)].push_back(node);
}

// Makes the grid cover the given box as well as every filed box, with room to grow.
void PlacedChartIndex::Regrid(double minX, double minY, double maxX, double maxY)
{
    for (const Node& n : nodes) {
        minX = std::min(minX, n.c[0]);
        minY = std::min(minY, n.c[1]);
        maxX = std::max(maxX, n.c[2]);
        maxY = std::max(maxY, n.c[3]);
    }
    const double spanX = std::max(maxX - minX, cell);
    const double spanY = std::max(maxY - minY, cell);
    // Boxes far larger than the cells (or far apart) would make the grid huge: coarsen the cells instead.
    while ((spanX / cell + 1) * (spanY / cell + 1) > 4.0e6)
        cell *= 2.0;
    // Half a span of slack on each side keeps rebuilds rare. Boxes spanning 0 to 10 with cell 1
    // give origin -5 and 22 columns, reaching 17.
    originX = std::floor((minX - 0.5 * spanX) / cell) * cell;
    originY = std::floor((minY - 0.5 * spanY) / cell) * cell;
    columns = static_cast<int64_t>(std::ceil(2.0 * spanX / cell)) + 2;
    rows = static_cast<int64_t>(std::ceil(2.0 * spanY / cell)) + 2;
    cells.assign(static_cast<size_t>(columns * rows), {});
    for (uint32_t i = 0; i < nodes.size(); ++i)
        File(i);
}

void PlacedChartIndex::Insert(uint32_t item, double minX, double minY, double maxX, double maxY)
{
    const uint32_t index = static_cast<uint32_t>(nodes.size());
    nodes.push_back({{minX, minY, maxX, maxY}, item, none, none, 0, none, labelSpacing, 0, 0});
    if (index > 0) {
        // The same descent as KdTree::Insert.
        uint32_t parent = 0;
        for (;;) {
            Node& p = nodes[parent];
            const uint32_t k = p.depth % 4;
            uint32_t& child = p.c[k] > nodes[index].c[k] ? p.left : p.right;
            if (child == none) {
                child = index;
                break;
            }
            parent = child;
        }
        const Node& p = nodes[parent];
        nodes[index].depth = p.depth + 1;
        // A walk visits the parent, then its first child's subtree, then its second child's.
        const bool leftFirst = p.depth % 4 < 2;
        const uint32_t first = leftFirst ? p.left : p.right;
        // A first child directly follows its parent, as does a second child without a sibling;
        // otherwise the new node follows the sibling's whole subtree.
        LinkAfter(first == index || first == none ? parent : LastInWalk(first), index);
    }
    const bool outside = columns == 0 || minX < originX || minY < originY ||
                         maxX >= originX + cell * static_cast<double>(columns) ||
                         maxY >= originY + cell * static_cast<double>(rows);
    // Regrid files every node, including the new one, so filing it again here would list it twice.
    if (outside)
        Regrid(minX, minY, maxX, maxY);
    else
        File(index);
}

uint32_t PlacedChartIndex::Query(double minX, double minY, double maxX, double maxY, std::vector<PlacedHit>& scratch,
                                 std::vector<uint32_t>& hits) const
{
    if (nodes.empty() || maxX < originX || maxY < originY)
        return 0;
    const int64_t x0 = CellX(minX), x1 = CellX(maxX), y0 = CellY(minY), y1 = CellY(maxY);
    size_t found = 0;
    PlacedHit* const out = scratch.data();
    for (int64_t y = y0; y <= y1; ++y) {
        for (int64_t x = x0; x <= x1; ++x) {
            for (uint32_t i : cells[static_cast<size_t>(y * columns + x)]) {
                const Node& n = nodes[i];
                if (!(n.c[2] >= minX && maxX >= n.c[0] && n.c[3] >= minY && maxY >= n.c[1]))
                    continue;
                // A box filed in several cells is reported from one of them only.
                if (std::max(n.firstColumn, x0) != x || std::max(n.firstRow, y0) != y)
                    continue;
                // Only the first covered cell inside the query range gets here: a box in columns 2
                // to 5 queried over 4 to 7 is reported at column 4. This keeps the hits within
                // Count(), which matters because the write is unchecked.
                out[found++] = {n.order, n.item};
            }
        }
    }
    // Most queries have a few hits: insertion sort for those.
    if (found > 32) {
        std::sort(out, out + found, [](const PlacedHit& a, const PlacedHit& b) { return a.order < b.order; });
    } else {
        for (size_t i = 1; i < found; ++i) {
            const PlacedHit hit = out[i];
            size_t j = i;
            for (; j > 0 && out[j - 1].order > hit.order; --j)
                out[j] = out[j - 1];
            out[j] = hit;
        }
    }
    for (size_t i = 0; i < found; ++i)
        hits[i] = out[i].item;
    return static_cast<uint32_t>(found);
}

} // namespace StrandelVectorPacker
