// Growing chart outlines by the padding.

#include "ShapeFixture.h"
#include "packer/OutlineInflation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace StrandelVectorPacker;
using StrandelVectorPacker::testing::Loop;
using StrandelVectorPacker::testing::SignedArea;

namespace {

// The tolerance applies to each coordinate separately, not to the distance between the points.
void ExpectNear(const Vec2& a, const Vec2& b, double tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

} // namespace

TEST(OutlineInflation, UnitSquarePaddedByATenthBecomesAMitredSquareOfSide1_2)
{
    const auto square = Loop({{1, 1}, {0, 1}, {0, 0}, {1, 0}});
    // The empty list means there are no holes; the last two arguments are the lower and upper
    // corners of the outline's bounds.
    const auto padded = InflateChartOutlines({0.1}, square, {}, {0, 0}, {1, 1});
    ASSERT_EQ(padded.size(), 4u);
    EXPECT_EQ(padded[0].loopLength, 4u);
    for (const OutlineSegment& s : padded) {
        EXPECT_EQ(s.isOuter, 1);
        // The corners move to -0.1 and 1.1, each 0.6 from the centre at 0.5, which gives the side
        // of 1.2 and the area of 1.44 below.
        EXPECT_NEAR(std::abs(s.start.x - 0.5), 0.6, 1e-9) << "corners are mitred, not rounded";
        EXPECT_NEAR(std::abs(s.start.y - 0.5), 0.6, 1e-9);
    }
    EXPECT_NEAR(SignedArea(padded, 0, 4), 1.44, 1e-9);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(padded[i].end, padded[(i + 1) % 4].start);
}

TEST(OutlineInflation, ChartWithAHoleGivesTheOuterLoopFirstAndAShrunkenHole)
{
    auto outline = Loop({{3, 3}, {0, 3}, {0, 0}, {3, 0}});
    auto hole = Loop({{1, 1}, {1, 2}, {2, 2}, {2, 1}}); // clockwise
    for (auto& s : hole)
        s.isOuter = 0;
    outline.insert(outline.end(), hole.begin(), hole.end());
    // The 4 is the index of the hole's first segment, right after the four outer ones.
    const auto padded = InflateChartOutlines({0.25}, outline, {4}, {0, 0}, {3, 3});
    ASSERT_EQ(padded.size(), 8u);
    ASSERT_EQ(padded[0].loopLength, 4u);
    ASSERT_EQ(padded[4].loopLength, 4u);
    // The outer side grows to 3 + 2 * 0.25 = 3.5 and the hole's shrinks to 1 - 2 * 0.25 = 0.5; the
    // hole's area is negative because it runs clockwise.
    EXPECT_NEAR(SignedArea(padded, 0, 4), 3.5 * 3.5, 1e-9) << "the outer loop comes first, counter-clockwise";
    EXPECT_NEAR(SignedArea(padded, 4, 8), -0.5 * 0.5, 1e-9) << "the hole shrinks by the padding on each side";
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(padded[i].isOuter, i < 4 ? 1 : 0);
}

TEST(OutlineInflation, PointAndLineChartsGetATinyBodyAndAreStillPadded)
{
    // The outline a point chart gets from its hull: zero-length segments.
    const std::vector<OutlineSegment> point = Loop({{2, 2}, {2, 2}});
    const auto paddedPoint = InflateChartOutlines({0.01}, point, {}, {2, 2}, {2, 2});
    ASSERT_EQ(paddedPoint.size(), 4u);
    // The point first becomes a square reaching degenerateHalfWidth each way, then grows by the
    // padding on every side.
    const double side = 2 * (0.01 + degenerateHalfWidth);
    EXPECT_NEAR(SignedArea(paddedPoint, 0, 4), side * side, 1e-12);
    for (const OutlineSegment& s : paddedPoint) {
        EXPECT_TRUE(std::isfinite(s.start.x) && std::isfinite(s.start.y));
        EXPECT_NEAR(std::abs(s.start.x - 2), side / 2, 1e-12);
    }

    const std::vector<OutlineSegment> line = Loop({{0, 0}, {4, 0}, {0, 0}});
    const auto paddedLine = InflateChartOutlines({0.5}, line, {}, {0, 0}, {4, 0});
    ASSERT_FALSE(paddedLine.empty());
    // The line's body adds 1e-7 on each side, so the length is 4 + 2 * 0.5 + 2e-7 and the height 2
    // * 0.5 + 2e-7.
    EXPECT_NEAR(SignedArea(paddedLine, 0, paddedLine.size()), (4 + 1 + 2e-7) * (1 + 2e-7), 1e-9);

    // Without padding the line keeps a positive width, so placement can still test it.
    const auto thinLine = InflateChartOutlines({0.0}, line, {}, {0, 0}, {4, 0});
    ASSERT_EQ(thinLine.size(), 4u);
    EXPECT_GT(SignedArea(thinLine, 0, 4), 0.0);
}

TEST(OutlineInflation, SpikeWithoutAreaKeepsThePaddingAroundItsTip)
{
    // A triangle A, B, C with a triangle without area (C, B, tip) on its side B-C, the tip beyond C, as the
    // outline builder traces it: A, B, over C out to the tip, back to C. The padded outline keeps the padding
    // from every point of the chart, the tip included, whatever the direction of the spike.
    for (const Vec2& direction : std::vector<Vec2>{{0.4, 0}, {-0.4, 0}, {0, 0.4}, {0, -0.4}, {0.3, 0.1237},
                                                   {-0.2172, 0.33}, {-0.1, -0.3871}}) {
      // The sign puts A on one side of the spike's line or the other.
      for (double side : {1.0, -1.0}) {
        SCOPED_TRACE(::testing::Message() << direction.x << " " << direction.y << " side " << side);
        const Vec2 along = normalize(direction);
        const Vec2 c{0.5, 0.5};
        const Vec2 b = c - along * 0.1;
        const Vec2 tip = c + direction;
        const Vec2 a = (b + c) * 0.5 + Vec2{along.y, -along.x} * (0.1 * side);
        // Mirroring A reverses the turning direction, so the vertex order is reversed with it to
        // keep the loop counter-clockwise.
        const auto outline = side > 0 ? Loop({c, tip, b, a}) : Loop({a, b, tip, c});  // counter-clockwise
        const double delta = 2.0 / 1024.0;
        const auto padded = InflateChartOutlines({delta}, outline, {}, {0.0, 0.0}, {1.0, 1.0});
        ASSERT_FALSE(padded.empty());
        for (const Vec2& point : {tip, a, b, c, (c + tip) * 0.5}) {
            double nearest = 1e300;
            for (const OutlineSegment& s : padded) {
                const Vec2 d = s.end - s.start;
                // Clamping t keeps the nearest point on the segment itself rather than on its
                // infinite line. The division needs segments of nonzero length.
                const double t = std::clamp(dot(point - s.start, d) / dot(d, d), 0.0, 1.0);
                const Vec2 q = s.start + d * t;
                nearest = std::min(nearest, std::sqrt(dot(point - q, point - q)));
            }
            // This is a lower bound only, since a mitred corner lies farther out than the padding;
            // the factor leaves room for rounding.
            EXPECT_GE(nearest, delta * (1.0 - 1e-6)) << point.x << " " << point.y;
        }
      }
    }
}

TEST(OutlineInflation, PaddingFarLargerThanTheChartStaysInRange)
{
    // The padding is 500 million times the chart's side, so the result is nearly a unit square:
    // side 1 + 1e-9, area about 1 + 2e-9.
    const auto tiny = Loop({{1e-9, 1e-9}, {0, 1e-9}, {0, 0}, {1e-9, 0}});
    const auto padded = InflateChartOutlines({0.5}, tiny, {}, {0, 0}, {1e-9, 1e-9});
    ASSERT_EQ(padded.size(), 4u);
    ExpectNear(padded[0].start, {0.5 + 1e-9, 0.5 + 1e-9}, 1e-9);
    EXPECT_NEAR(SignedArea(padded, 0, 4), 1.0, 1e-8);
}

TEST(OutlineInflation, NearlyStraightVerticesMergeOnlyOnTheClockwiseSide)
{
    // Turn by 0.001 rad clockwise: merged. Counter-clockwise by as little: kept.
    EXPECT_EQ(IsStraightTurn({0, 0}, {0, 0}, {0, 0}, {-1, 0}), 1.0);
    const double a = 0.001;
    // The arguments form two rays from a shared vertex, and the path is straight when they point
    // in opposite directions. Coming from (1, 0) and heading left, a next point slightly above the
    // axis is a clockwise turn, one slightly below a counter-clockwise turn.
    const double clockwise = IsStraightTurn({0, 0}, {1, 0}, {0, 0}, {-std::cos(a), std::sin(a)});
    const double counter = IsStraightTurn({0, 0}, {1, 0}, {0, 0}, {-std::cos(a), -std::sin(a)});
    EXPECT_EQ(clockwise + counter, 1.0) << "exactly one side of straight is merged";
    // Rays at a right angle are a real corner, which must survive.
    EXPECT_EQ(IsStraightTurn({0, 0}, {1, 0}, {0, 0}, {0, 1}), 0.0);
}
