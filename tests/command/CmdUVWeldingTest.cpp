/*
 * Pins down how weldUVVertices rewrites a CmdGeometry in place: uvVertices ends up in the order
 * uvIndices first names its entries, and the indices are renumbered to match. Each test fills just
 * the two UV lists, welds once, then checks what is left.
 */
#include "CmdUVWelding.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

CmdGeometry withUVs(std::vector<SimpleLibVertex> uvs, std::vector<uint32_t> indices)
{
    CmdGeometry object;
    object.uvVertices = std::move(uvs);
    object.uvIndices = std::move(indices);
    return object;
}

TEST(CmdUVWelding, MergesEqualUAndVKeepingTheFirstThirdCoordinate)
{
    CmdGeometry object = withUVs({{0.5, 0.25, 0.0}, {0.5, 0.25, 1.0}, {1.0, 0.0, 0.0}}, {1, 2, 0, 0});
    weldUVVertices(object);
    ASSERT_EQ(object.uvVertices.size(), 2u);
    // Ordered by first use: the vertex named first is (0.5, 0.25, 1.0).
    EXPECT_EQ(object.uvVertices[0].z, 1.0);
    EXPECT_EQ(object.uvVertices[1].x, 1.0);
    EXPECT_EQ(object.uvIndices, (std::vector<uint32_t>{0, 1, 0, 0}));
}

TEST(CmdUVWelding, SignedZerosMergeAndNaNsStaySeparate)
{
    const double nan = std::nan("");
    CmdGeometry object = withUVs({{0.0, 0.0, 0}, {-0.0, 0.0, 0}, {nan, 0.0, 0}, {0.0, nan, 0}}, {0, 1, 2, 2, 3, 3});
    weldUVVertices(object);
    // Even one NaN vertex splits per corner: corners 2 and 3 both name vertex 2 but get 1 and 2,
    // so four vertices grow to five.
    EXPECT_EQ(object.uvVertices.size(), 5u);
    EXPECT_EQ(object.uvIndices, (std::vector<uint32_t>{0, 0, 1, 2, 3, 4}));
}

TEST(CmdUVWelding, DropsUnusedVertices)
{
    CmdGeometry object = withUVs({{9, 9, 0}, {1, 1, 0}, {2, 2, 0}, {8, 8, 0}}, {2, 1, 2});
    // Old vertex 2 is named first and becomes 0, old 1 stays 1; no corner names 0 or 3.
    weldUVVertices(object);
    ASSERT_EQ(object.uvVertices.size(), 2u);
    EXPECT_EQ(object.uvVertices[0].x, 2.0);
    EXPECT_EQ(object.uvVertices[1].x, 1.0);
    EXPECT_EQ(object.uvIndices, (std::vector<uint32_t>{0, 1, 0}));
}

TEST(CmdUVWelding, PositionsWithEqualXAndYMergeWhateverTheirZ)
{
    CmdGeometry object = withUVs({{0, 0, 0}, {0, 0, 5}, {1, 0, 0}}, {0, 2, 1});
    weldUVVertices(object);
    EXPECT_EQ(object.uvVertices.size(), 2u);
    EXPECT_EQ(object.uvIndices, (std::vector<uint32_t>{0, 1, 0}));
}

// Many NaN vertices must not turn the one pass into quadratic work.
TEST(CmdUVWelding, ManyNaNVerticesStayLinear)
{
    // NaN never equals itself, so comparing each vertex with all earlier ones would take about 20
    // billion comparisons. No time limit is asserted; a slowdown shows only in the run time.
    const size_t count = 200000;
    CmdGeometry object;
    object.uvVertices.assign(count, SimpleLibVertex{std::nan(""), 0.0, 0.0});
    object.uvIndices.resize(count);
    for (size_t i = 0; i < count; ++i)
        object.uvIndices[i] = static_cast<uint32_t>(i);
    weldUVVertices(object);
    EXPECT_EQ(object.uvVertices.size(), count);
}

} // namespace
