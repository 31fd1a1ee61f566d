// The packer's spatial indexes: the loose quadtree of outline edges and the k-d tree of rectangles.

#include "packer/KdTree.h"
#include "packer/PlacedChartIndex.h"
#include "packer/QuadTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace StrandelVectorPacker;

namespace {

// Split nodes keep the entries that straddle their centre, so the count adds every node's own
// entries before descending. The children are dereferenced only when split is set.
size_t CountEntries(const QuadTreeNode& node)
{
    size_t total = node.entries.size();
    if (node.split)
        for (const auto& child : node.children)
            total += CountEntries(*child);
    return total;
}

std::vector<uint32_t> QueryItems(const KdTree& tree, double x0, double y0, double x1, double y1)
{
    // The caller supplies both buffers and Query returns how many hits it wrote, so just the first
    // n items mean anything. The extra element keeps the buffers non-empty for an empty tree.
    std::vector<KdStackEntry> stack(tree.Count() + 1);
    std::vector<uint32_t> hits(tree.Count() + 1);
    const uint32_t n = tree.Query(x0, y0, x1, y1, stack, hits);
    std::vector<uint32_t> items(hits.begin(), hits.begin() + n);
    // Sorting drops the walk order, so results compare against ascending lists.
    std::sort(items.begin(), items.end());
    return items;
}

} // namespace

TEST(QuadTree, SplitsOnTheEntryAfterCapacityAndKeepsStraddlersInTheNode)
{
    QuadTree tree(Rect{0, 0, 16, 16});
    // Rect is a corner and a size: this box spans 7 to 9 on both axes, across the centre at 8, so
    // no quadrant can hold it whole.
    tree.Insert({Rect{7, 7, 2, 2}, 100}); // straddles the root's centre
    for (uint64_t i = 0; i < 19; ++i)
        tree.Insert({Rect{1, 1, 1, 1}, i});
    EXPECT_FALSE(tree.Root().split);
    // Twenty entries fit in a node. This one splits the root: the 19 small boxes go to the first
    // quadrant, this box to the last, and the straddler stays, 19 + 1 + 1 = 21.
    tree.Insert({Rect{12, 12, 1, 1}, 19}); // the 21st entry
    ASSERT_TRUE(tree.Root().split);
    ASSERT_EQ(tree.Root().entries.size(), 1u);
    EXPECT_EQ(tree.Root().entries[0].item, 100u);
    EXPECT_EQ(tree.Root().children[0]->entries.size(), 19u);
    EXPECT_EQ(tree.Root().children[3]->entries.size(), 1u);
    // These boxes span 7.5 to 8.5 and cross the centre too, so the split root goes on collecting
    // them: 1 + 5 = 6.
    for (uint64_t i = 0; i < 5; ++i)
        tree.Insert({Rect{7.5, 7.5, 1, 1}, 200 + i});
    EXPECT_EQ(tree.Root().entries.size(), 6u) << "straddlers stay in the root";
    // The first quadrant holds 19 entries, so this one makes 20 and still fits; the next makes 21.
    tree.Insert({Rect{1, 1, 1, 1}, 300});
    EXPECT_FALSE(tree.Root().children[0]->split);
    tree.Insert({Rect{1, 1, 1, 1}, 301});
    EXPECT_TRUE(tree.Root().children[0]->split) << "a child splits when its 21st entry arrives";
    // 6 in the root, 21 under the first quadrant and 1 in the last: no split lost or doubled an
    // entry.
    EXPECT_EQ(CountEntries(tree.Root()), 28u);
}

TEST(QuadTree, QueryReportsOverlapsButNotTouchingRectangles)
{
    QuadTree tree(Rect{0, 0, 10, 10});
    // A segment is filed under its bounding box, here 1 to 3 on both axes, so a query starting at
    // (3, 3) shares just a corner while one starting at (2.9, 2.9) overlaps by 0.1.
    tree.InsertSegment(1, {1, 1}, {3, 3});
    tree.InsertSegment(2, {5, 5}, {6, 5}); // a horizontal segment has a flat box
    EXPECT_EQ(tree.Query(Rect{3, 3, 1, 1}).size(), 0u) << "touching at a corner";
    EXPECT_EQ(tree.Query(Rect{2.9, 2.9, 1, 1}).size(), 1u);
    // The searched area runs from 4.9 to 5.1 in y, strictly around y = 5, so a box of zero height
    // still counts as overlapped.
    const auto around = tree.QueryAround({5.5, 5}, 0.1);
    ASSERT_EQ(around.size(), 1u);
    EXPECT_EQ(around[0].item, 2u);
}

TEST(QuadTree, RemovingEntriesFoldsChildrenBackAndSplitSegmentRefiles)
{
    QuadTree tree(Rect{0, 0, 16, 16});
    // Boxes start at 0.5, 4.5, 8.5 or 12.5, so none crosses the centre at 8 and the split moves
    // them all to the quadrants. From i = 16 on the positions repeat, so some entries share a box
    // and differ in item.
    for (uint64_t i = 0; i < 25; ++i)
        tree.Insert({Rect{double(i % 4) * 4 + 0.5, double(i / 4 % 4) * 4 + 0.5, 1, 1}, i});
    ASSERT_TRUE(tree.Root().split);
    for (uint64_t i = 0; i < 5; ++i)
        tree.Remove({Rect{double(i % 4) * 4 + 0.5, double(i / 4 % 4) * 4 + 0.5, 1, 1}, i});
    EXPECT_FALSE(tree.Root().split) << "20 entries left fold back into the root";
    EXPECT_EQ(CountEntries(tree.Root()), 20u);

    QuadTree edges(Rect{0, 0, 10, 10});
    edges.InsertSegment(7, {1, 1}, {9, 1});
    // Item 7 keeps x = 1 to 4 and item 8 takes 4 to 9. Were the old box of 7 still filed, the
    // query at x = 6 would report 7 as well.
    edges.SplitSegment(7, 8, {1, 1}, {9, 1}, {4, 1});
    const auto left = edges.Query(Rect{1.5, 0.5, 1, 1});
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].item, 7u);
    const auto right = edges.Query(Rect{6, 0.5, 1, 1});
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].item, 8u);
}

TEST(KdTree, QueriesCountTouchingRectanglesAndDegenerateQueries)
{
    KdTree tree;
    EXPECT_TRUE(QueryItems(tree, 0, 0, 1, 1).empty());
    tree.Insert(0, 0, 0, 1, 1);
    tree.Insert(1, 1, 0, 2, 1);   // shares an edge with the query below
    tree.Insert(2, 2, 2, 3, 3);   // shares a corner
    tree.Insert(3, 5, 5, 6, 6);   // far away
    // Item 0 meets this query just at (1, 1), item 1 along y = 1 and item 2 at (2, 2): the bounds
    // are inclusive here, unlike the quadtree's.
    EXPECT_EQ(QueryItems(tree, 1, 1, 2, 2), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(QueryItems(tree, 1, 0.5, 1, 0.5), (std::vector<uint32_t>{0, 1})) << "a point on a shared edge";
    EXPECT_EQ(QueryItems(tree, 5.5, 0, 5.5, 10), (std::vector<uint32_t>{3})) << "a vertical segment";
    tree.Clear();
    EXPECT_EQ(tree.Size(), 0u);
    // The cleared item 0 covered the same square, so a leftover would be reported beside 9.
    tree.Insert(9, 0, 0, 1, 1);
    EXPECT_EQ(QueryItems(tree, 0, 0, 0, 0), (std::vector<uint32_t>{9}));
}

TEST(KdTree, BalancedBuildWithEqualCoordinatesFindsEveryRectangleOnceAndAcceptsInserts)
{
    std::vector<KdRect> rects;
    // All rectangles share minX = 1, so a split on that coordinate cannot separate them, while the
    // y strips from i to i + 0.5 never overlap.
    for (uint32_t i = 0; i < 200; ++i)
        rects.push_back({1.0, double(i), 2.0 + (i % 7), double(i) + 0.5, i});
    KdTree tree;
    tree.Build(rects);
    tree.Insert(500, 1.0, 300.0, 2.0, 301.0);
    EXPECT_EQ(tree.Size(), 201u);
    std::vector<uint32_t> all = QueryItems(tree, -10, -10, 1000, 1000);
    ASSERT_EQ(all.size(), 201u);
    // The list is sorted, so an item reported twice would sit next to itself.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    for (uint32_t i = 0; i < 200; ++i)
        EXPECT_EQ(QueryItems(tree, 1.5, i + 0.25, 1.5, i + 0.25), (std::vector<uint32_t>{i}));
    EXPECT_EQ(QueryItems(tree, 1.5, 300.5, 1.5, 300.5), (std::vector<uint32_t>{500}));
    KdTree copy = tree;
    EXPECT_EQ(QueryItems(copy, -10, -10, 1000, 1000).size(), 201u);
}

TEST(KdTree, SmallTreesScanInWalkOrderAndLargeOnesWalk)
{
    // Hits come in walk order, which the search depends on: compare a small tree (scanned) with the same tree
    // grown past the scan limit by inserts far away (walked), restricted to the small tree's items. Inserts
    // only add leaves, so the walk meets the small tree's nodes in the same order.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0.0, 10.0);
    std::vector<KdRect> rects;
    for (uint32_t i = 0; i < 40; ++i) {
        const double x = unit(random), y = unit(random);
        rects.push_back({x, y, x + unit(random) / 5, y + unit(random) / 5, i});
    }
    KdTree small;
    // Build gets a copy, refilled before the second build, so both trees start from the same order
    // and rects keeps its ascending items for the expected list.
    std::vector<KdRect> copy = rects;
    small.Build(copy);
    KdTree large;
    copy = rects;
    large.Build(copy);
    // Queries reach 15 at most, so these boxes from 100 up add nodes without adding hits.
    for (uint32_t i = 0; i < 200; ++i)
        large.Insert(1000 + i, 100.0 + i, 100.0, 101.0 + i, 101.0);
    std::vector<KdStackEntry> stack(300);
    std::vector<uint32_t> a(300), b(300);
    for (int q = 0; q < 200; ++q) {
        const double x = unit(random), y = unit(random), w = unit(random) / 2, h = unit(random) / 2;
        const uint32_t na = small.Query(x, y, x + w, y + h, stack, a);
        std::vector<uint32_t> fromSmall(a.begin(), a.begin() + na);
        std::vector<uint32_t> sorted = fromSmall;
        std::sort(sorted.begin(), sorted.end());
        std::vector<uint32_t> expected;
        // A plain scan with inclusive bounds gives the reference answer, already in ascending item
        // order.
        for (const KdRect& r : rects)
            if (r.maxX >= x && x + w >= r.minX && r.maxY >= y && y + h >= r.minY)
                expected.push_back(r.item);
        EXPECT_EQ(sorted, expected);
        const uint32_t nb = large.Query(x, y, x + w, y + h, stack, b);
        std::vector<uint32_t> fromLarge;
        for (uint32_t i = 0; i < nb; ++i)
            if (b[i] < 1000)
                fromLarge.push_back(b[i]);
        EXPECT_EQ(fromSmall, fromLarge) << "query " << q;
    }
}

TEST(PlacedChartIndex, ReportsTheSameHitsInTheSameOrderAsTheTree)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    KdTree tree;
    PlacedChartIndex index;
    index.Reset(0.05);
    std::vector<KdStackEntry> stack(3000);
    std::vector<PlacedHit> scratch(3000);
    std::vector<uint32_t> treeHits(3000), indexHits(3000);
    for (uint32_t i = 0; i < 2000; ++i) {
        // Placements drift right and up like a packing, with some far away and some large.
        const double x = 3.0 * unit(random) + (i % 97 == 0 ? 20.0 : 0.0);
        const double y = 0.002 * i + unit(random);
        // Most boxes are smaller than the 0.05 given to Reset, but every fiftieth is twenty times
        // that, so both scales are mixed in one index.
        const double size = i % 50 == 0 ? 1.0 : 0.04 * unit(random);
        tree.Insert(i, x, y, x + size, y + size);
        index.Insert(i, x, y, x + size, y + size);
        if (i % 7 != 0)
            continue;
        for (int q = 0; q < 5; ++q) {
            const double qx = 4.0 * unit(random) - 0.5, qy = 0.002 * i + unit(random) - 0.5;
            // The fourth query is a tall strip of height 3 and the fifth has no width, a vertical
            // segment; the others are small boxes.
            const double qw = q == 4 ? 0.0 : 0.1 * unit(random), qh = q == 3 ? 3.0 : 0.1 * unit(random);
            const uint32_t n = tree.Query(qx, qy, qx + qw, qy + qh, stack, treeHits);
            const uint32_t m = index.Query(qx, qy, qx + qw, qy + qh, scratch, indexHits);
            // Both lists are compared unsorted, so a difference in order fails just like a missing
            // hit.
            ASSERT_EQ(std::vector<uint32_t>(treeHits.begin(), treeHits.begin() + n),
                      std::vector<uint32_t>(indexHits.begin(), indexHits.begin() + m))
                << "after " << i << " inserts";
        }
    }
    // A ray from far left, as the slide uses.
    const uint32_t n = tree.Query(-1e300, 0.5, 2.0, 0.5, stack, treeHits);
    // The left end is far beyond any 64-bit integer, so an index that turned bounds into integers
    // without limiting them first would fail here.
    const uint32_t m = index.Query(-1e300, 0.5, 2.0, 0.5, scratch, indexHits);
    EXPECT_EQ(std::vector<uint32_t>(treeHits.begin(), treeHits.begin() + n),
              std::vector<uint32_t>(indexHits.begin(), indexHits.begin() + m));
}
