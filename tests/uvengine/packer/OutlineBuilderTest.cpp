// Chart outlines: the boundary of the union of a chart's triangles, outer loop first, then its holes.

#include "ShapeFixture.h"
#include "packer/OutlineBuilder.h"

#include <polyclipping/clipper.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace StrandelVectorPacker;
using StrandelVectorPacker::testing::MakeShape;
using StrandelVectorPacker::testing::SignedArea;

namespace {

struct Outline {
    std::vector<OutlineSegment> segments;
    std::vector<uint32_t> loopStarts;
};

Outline Build(ChartShape shape)
{
    OutlineBuilder builder;
    Outline outline;
    outline.segments = BuildChartOutline(builder, shape, outline.loopStarts);
    return outline;
}

void ExpectClosedLoops(const Outline& outline)
{
    size_t begin = 0;
    while (begin < outline.segments.size()) {
        const uint32_t length = outline.segments[begin].loopLength;
        ASSERT_GT(length, 0u);
        for (size_t i = begin; i < begin + length; ++i) {
            const size_t next = i + 1 < begin + length ? i + 1 : begin;
            EXPECT_EQ(outline.segments[i].end, outline.segments[next].start) << "segment " << i;
        }
        begin += length;
    }
}

// Area of the union of triangles, through the polygon clipper (independent of the outline builder).
double UnionArea(const std::vector<Vec2>& points, const std::vector<uint32_t>& triangles)
{
    const double scale = 1e9;
    ClipperLib::Clipper clipper;
    for (size_t t = 0; t < triangles.size(); t += 3) {
        ClipperLib::Path path;
        for (int k = 0; k < 3; ++k) {
            const Vec2& p = points[triangles[t + k]];
            path.push_back({ClipperLib::cInt(std::llround(p.x * scale)), ClipperLib::cInt(std::llround(p.y * scale))});
        }
        if (!ClipperLib::Orientation(path))
            std::reverse(path.begin(), path.end());
        clipper.AddPath(path, ClipperLib::ptSubject, true);
    }
    ClipperLib::Paths solution;
    clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double area = 0.0;
    for (const auto& path : solution)
        area += ClipperLib::Area(path);
    return area / (scale * scale);
}

} // namespace

TEST(OutlineBuilder, UnitSquareGivesOneCounterClockwiseLoopFromTheTopRightCorner)
{
    const Outline outline = Build(MakeShape({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(outline.segments.size(), 4u);
    const Vec2 expected[5] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(outline.segments[i].start, expected[i]);
        EXPECT_EQ(outline.segments[i].end, expected[i + 1]);
        EXPECT_EQ(outline.segments[i].isOuter, 1);
        EXPECT_EQ(outline.segments[i].loopLength, i == 0 ? 4u : 0u);
    }
    EXPECT_TRUE(outline.loopStarts.empty());
}

TEST(OutlineBuilder, StraightRunsThroughMidpointsBecomeOneSegment)
{
    // A 2 x 1 rectangle of four triangles with points in the middle of the long sides.
    const Outline outline = Build(MakeShape({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}},
                                            {0, 1, 4, 0, 4, 5, 1, 2, 3, 1, 3, 4}));
    ASSERT_EQ(outline.segments.size(), 4u);
    EXPECT_DOUBLE_EQ(SignedArea(outline.segments, 0, 4), 2.0);
    ExpectClosedLoops(outline);
}

TEST(OutlineBuilder, RingGivesAnOuterLoopAndOneClockwiseHole)
{
    const std::vector<Vec2> points{{0, 0}, {3, 0}, {3, 3}, {0, 3}, {1, 1}, {2, 1}, {2, 2}, {1, 2}};
    const std::vector<uint32_t> triangles{0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    const Outline outline = Build(MakeShape(points, triangles));
    ASSERT_EQ(outline.loopStarts, (std::vector<uint32_t>{4}));
    ASSERT_EQ(outline.segments.size(), 8u);
    ExpectClosedLoops(outline);
    EXPECT_EQ(outline.segments[0].loopLength, 4u);
    EXPECT_EQ(outline.segments[4].loopLength, 4u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(outline.segments[i].isOuter, i < 4 ? 1 : 0);
    EXPECT_DOUBLE_EQ(SignedArea(outline.segments, 0, 4), 9.0);
    EXPECT_NEAR(SignedArea(outline.segments, 4, 8), -1.0, 1e-12) << "the hole runs clockwise";
    for (size_t i = 4; i < 8; ++i) {
        EXPECT_NEAR(std::min(std::abs(outline.segments[i].start.x - 1.5), std::abs(outline.segments[i].start.y - 1.5)),
                    0.5, 1e-12);
    }
}

TEST(OutlineBuilder, OverlappingTrianglesGiveTheBoundaryOfTheirUnion)
{
    // Two triangles crossing each other in a six-pointed star: every crossing becomes an outline vertex.
    const std::vector<Vec2> points{{0, 0}, {4, 0}, {2, 4}, {0, 3}, {4, 3}, {2, -1}};
    const std::vector<uint32_t> triangles{0, 1, 2, 3, 4, 5};
    const Outline outline = Build(MakeShape(points, triangles));
    ASSERT_FALSE(outline.segments.empty());
    ExpectClosedLoops(outline);
    EXPECT_TRUE(outline.loopStarts.empty());
    EXPECT_EQ(outline.segments.size(), 12u);
    EXPECT_NEAR(SignedArea(outline.segments, 0, outline.segments.size()), UnionArea(points, triangles), 1e-9);
}

TEST(OutlineBuilder, DuplicatePointsAreWeldedAndTinyInputGivesNoOutline)
{
    // Two triangles that share a side only through duplicated points.
    const Outline welded = Build(MakeShape({{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}, {0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(welded.segments.size(), 4u);
    EXPECT_DOUBLE_EQ(SignedArea(welded.segments, 0, 4), 1.0);

    // All three corners on one point: the edges weld away and nothing can be traced.
    EXPECT_TRUE(Build(MakeShape({{2, 2}, {2, 2}, {2, 2}}, {0, 1, 2})).segments.empty());
}

TEST(OutlineBuilder, NotchedChartsAndTouchingTrianglesStayOneLoop)
{
    // An L shape from three squares, and a fan whose interior vertex touches the boundary.
    const std::vector<Vec2> points{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}, {0, 2}, {1, 2}};
    const std::vector<uint32_t> triangles{0, 1, 4, 0, 4, 5, 1, 2, 3, 1, 3, 4, 5, 4, 7, 5, 7, 6};
    const Outline outline = Build(MakeShape(points, triangles));
    ExpectClosedLoops(outline);
    EXPECT_EQ(outline.segments.size(), 6u);
    EXPECT_DOUBLE_EQ(SignedArea(outline.segments, 0, outline.segments.size()), 3.0);

    // A triangle whose corner lies in the middle of another triangle's edge (a T-junction).
    const std::vector<Vec2> tPoints{{0, 0}, {2, 0}, {1, 1}, {1, 0}, {2, -1}};
    const Outline junction = Build(MakeShape(tPoints, {0, 1, 2, 3, 4, 1}));
    ExpectClosedLoops(junction);
    EXPECT_NEAR(SignedArea(junction.segments, 0, junction.segments.size()), UnionArea(tPoints, {0, 1, 2, 3, 4, 1}),
                1e-12);
}

// The packing pass outlines charts of one triangle without their raster: the raster of one triangle never
// leaves an empty cell that the border cannot reach, so the builder finds the same outline either way.
TEST(OutlineBuilder, OneTriangleGivesTheSameOutlineWithoutItsRaster)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-1.0, 1.0);
    std::vector<std::vector<Vec2>> triangles{{{0, 0}, {1, 0}, {0, 1}},      // right angle on the grid's corner
                                             {{0, 0}, {1, 0}, {1, 1e-3}},   // a sliver
                                             {{0, 0}, {1, 0.5}, {0.2, 1}}}; // apex inside the box
    for (int k = 0; k < 200; ++k)
        triangles.push_back({{coordinate(random), coordinate(random)},
                             {coordinate(random), coordinate(random)},
                             {coordinate(random), coordinate(random)}});
    for (const std::vector<Vec2>& corners : triangles) {
        SCOPED_TRACE(::testing::Message() << corners[0].x << "," << corners[0].y << " " << corners[1].x << ","
                                          << corners[1].y << " " << corners[2].x << "," << corners[2].y);
        const ChartShape rastered = MakeShape(corners, {0, 1, 2});
        ChartShape bare = rastered;
        bare.cells.clear();
        const Outline with = Build(rastered);
        const Outline without = Build(bare);
        ASSERT_EQ(with.segments.size(), without.segments.size());
        EXPECT_TRUE(with.loopStarts.empty());
        EXPECT_EQ(with.loopStarts, without.loopStarts);
        for (size_t i = 0; i < with.segments.size(); ++i) {
            EXPECT_EQ(with.segments[i].start, without.segments[i].start);
            EXPECT_EQ(with.segments[i].end, without.segments[i].end);
            EXPECT_EQ(with.segments[i].loopLength, without.segments[i].loopLength);
            EXPECT_EQ(with.segments[i].isOuter, without.segments[i].isOuter);
        }
    }
}
