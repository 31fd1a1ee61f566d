/*
 * Checks the conversion of polygons, given as positions, a flat corner list and one size per
 * polygon, into a flat list with three position indices per triangle. The tests fix which corners
 * each triangle uses but not which corner comes first, so the choice of a quad's diagonal stays
 * open. Malformed polygon data must give an empty list.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include <Triangulator.h>

namespace {

std::vector<glm::vec3> square()
{
    return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
}

} // namespace

TEST(Triangulator, QuadBecomesTwoTrianglesOverItsCorners)
{
    const std::vector<std::uint32_t> triangles = triangulator::triangulate(square(), {0, 1, 2, 3}, {4});
    ASSERT_EQ(triangles.size(), 6u);
    for (std::uint32_t index : triangles)
        EXPECT_LT(index, 4u);
    // Two triangles of the same winding that together use all four corners.
    std::vector<std::uint32_t> used(triangles.begin(), triangles.end());
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    EXPECT_EQ(used, (std::vector<std::uint32_t>{0, 1, 2, 3}));
    // The z part of the cross product of two edges is twice the signed area. The unit square
    // therefore sums to 2, and a positive value for both triangles shows that neither was flipped
    // against the input winding.
    const auto area = [&](std::size_t t) {
        const glm::vec3 a = square()[triangles[3 * t]], b = square()[triangles[3 * t + 1]], c = square()[triangles[3 * t + 2]];
        return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    };
    EXPECT_FLOAT_EQ(area(0) + area(1), 2.0f);
    EXPECT_GT(area(0), 0.0f);
    EXPECT_GT(area(1), 0.0f);
}

TEST(Triangulator, TrianglesStayAsTheyAre)
{
    const std::vector<glm::vec3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const std::vector<std::uint32_t> triangles = triangulator::triangulate(positions, {0, 1, 2, 1, 3, 2}, {3, 3});
    ASSERT_EQ(triangles.size(), 6u);
    // Sorted before comparing, so a triangle may start at another corner, but the first polygon
    // must still come first.
    std::vector<std::uint32_t> first(triangles.begin(), triangles.begin() + 3);
    std::vector<std::uint32_t> second(triangles.begin() + 3, triangles.end());
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(first, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(second, (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST(Triangulator, NothingToTriangulateGivesAnEmptyList)
{
    EXPECT_TRUE(triangulator::triangulate({}, {}, {}).empty());
    EXPECT_TRUE(triangulator::triangulate(square(), {}, {}).empty());
    // Broken polygon data: too few corners, an index past the positions, sizes not matching corners.
    EXPECT_TRUE(triangulator::triangulate(square(), {0, 1}, {2}).empty());
    // Only four positions exist, so index 9 makes the polygon unusable.
    EXPECT_TRUE(triangulator::triangulate(square(), {0, 1, 9}, {3}).empty());
    // One polygon of four corners is announced but only three are listed.
    EXPECT_TRUE(triangulator::triangulate(square(), {0, 1, 2}, {4}).empty());
}
