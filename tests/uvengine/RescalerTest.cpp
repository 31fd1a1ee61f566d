// Rescaling to one texel density, the fit into the unit square and the clipped chart area.

#include "EngineErrors.h"
#include "Unwrapper/ClippedChartArea.h"
#include "Unwrapper/Rescaler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace StrandelUnwrapper;

namespace {

// Two square charts side by side in 3D (each of surface area 1) with the given UV sides.
UnwrapperMesh TwoSquareCharts(double side1, double side2)
{
    std::vector<Vector3> geo = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}};
    std::vector<Vector3> uv = {{0, 0, 0}, {side1, 0, 0}, {side1, side1, 0}, {0, side1, 0},
                               {0.5, 0.5, 0}, {0.5 + side2, 0.5, 0}, {0.5 + side2, 0.5 + side2, 0},
                               {0.5, 0.5 + side2, 0}};
    std::vector<uint32_t> corners = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    return UnwrapperMesh(geo, corners, uv, corners);
}

double ChartUVArea(const UnwrapperMesh& mesh, size_t firstTriangle)
{
    return mesh.TriangleUVArea(firstTriangle) + mesh.TriangleUVArea(firstTriangle + 1);
}

const std::vector<uint32_t> TwoCharts = {1, 1, 2, 2};

TEST(Rescaler, RelativeScaleEqualisesTheRatio)
{
    UnwrapperMesh mesh = TwoSquareCharts(std::sqrt(0.4), std::sqrt(0.1));
    Rescaler::Run(mesh, TwoCharts, {}, 1024.0, 0.0);
    EXPECT_NEAR(ChartUVArea(mesh, 0), 0.16, 1e-12);
    EXPECT_NEAR(ChartUVArea(mesh, 2), 0.16, 1e-12);
    EXPECT_EQ(mesh.uvVertices[0], (Vector3{0, 0, 0}));
    EXPECT_EQ(mesh.uvVertices[4], (Vector3{0.5, 0.5, 0})) << "each chart keeps its lower-left corner";
}

TEST(Rescaler, FixedDensityAndLockedCharts)
{
    UnwrapperMesh mesh = TwoSquareCharts(0.5, 1.0);
    Rescaler::Run(mesh, TwoCharts, {}, 1024.0, 512.0);
    EXPECT_NEAR(ChartUVArea(mesh, 0), 0.25, 1e-12) << "already at 512 pixels per unit";
    EXPECT_NEAR(ChartUVArea(mesh, 2), 0.25, 1e-12) << "1024 pixels per unit halved";

    for (double density : {0.0, 512.0}) {
        UnwrapperMesh locked = TwoSquareCharts(0.5, 1.0);
        Rescaler::Run(locked, TwoCharts, {7}, 1024.0, density);
        EXPECT_NEAR(ChartUVArea(locked, 2), 1.0, 1e-12) << "the chart holding corner 7 stays as it is";
    }
}

TEST(Rescaler, ZeroAreaFailsAndLeavesTheUVs)
{
    UnwrapperMesh mesh = TwoSquareCharts(0.0, 0.0);
    const std::vector<Vector3> before = mesh.uvVertices;
    std::string message;
    try {
        Rescaler::Run(mesh, TwoCharts, {}, 1024.0, 0.0);
    } catch (const Exception& failure) {
        message = failure.message;
    }
    EXPECT_EQ(message, "UV map has area of zero. Unable to repack.");
    EXPECT_EQ(mesh.uvVertices, before);

    // A flat chart among others collapses onto its corner instead of failing.
    UnwrapperMesh oneFlat = TwoSquareCharts(0.5, 0.0);
    Rescaler::Run(oneFlat, TwoCharts, {}, 1024.0, 0.0);
    for (size_t v = 4; v < 8; ++v)
        EXPECT_EQ(oneFlat.uvVertices[v], (Vector3{0.5, 0.5, 0}));

    EXPECT_THROW(RequireUVArea(TwoSquareCharts(0.0, 0.0)), Exception);
    EXPECT_NO_THROW(RequireUVArea(TwoSquareCharts(0.0, 0.1)));
}

TEST(FitUVsToUnitSquare, StretchesNormalisesAndPads)
{
    UnwrapperMesh mesh = TwoSquareCharts(0.25, 0.25);  // spans [0, 0.75] x [0, 0.75]
    FitUVsToUnitSquare(1024, 1024, mesh, false, 8.0);
    EXPECT_EQ(mesh.uvVertices[6].x, 0.75) << "switched off";

    FitUVsToUnitSquare(1024, 1024, mesh, true, 8.0);
    double lowest = 1.0, highest = 0.0;
    for (const Vector3& uv : mesh.uvVertices) {
        lowest = std::min({lowest, uv.x, uv.y});
        highest = std::max({highest, uv.x, uv.y});
    }
    EXPECT_NEAR(lowest, 4.0 / 1024.0, 1e-15);
    EXPECT_NEAR(highest, 1.0 - 4.0 / 1024.0, 1e-15);

    UnwrapperMesh wide = TwoSquareCharts(0.25, 0.25);
    FitUVsToUnitSquare(2048, 1024, wide, true, 0.0);
    // v doubled before normalising: the layout now spans 0.75 x 1.5, so u ends at 0.5.
    EXPECT_NEAR(wide.uvVertices[6].x, 0.5, 1e-15);
    EXPECT_NEAR(wide.uvVertices[6].y, 1.0, 1e-15);
}

TEST(NormalizeToUnitSquare, LayoutWithoutExtentIsOnlyMoved)
{
    UnwrapperMesh point = TwoSquareCharts(0.0, 0.0);
    for (Vector3& uv : point.uvVertices)
        uv = {0.3, 0.6, 0.0};
    NormalizeToUnitSquare(point);
    for (const Vector3& uv : point.uvVertices) {
        EXPECT_EQ(uv.x, 0.0);
        EXPECT_EQ(uv.y, 0.0);
    }
    UnwrapperMesh unused(std::vector<Vector3>{}, {}, {{0.3, 0.6, 0}}, std::vector<uint32_t>{});
    NormalizeToUnitSquare(unused);
    EXPECT_EQ(unused.uvVertices[0], (Vector3{0.3, 0.6, 0}));
}

TEST(IsOutsideUnitSquare, BorderIsInside)
{
    auto outside = [](Vector3 uv) {
        return IsOutsideUnitSquare(UnwrapperMesh({}, std::vector<uint32_t>{}, {uv}, std::vector<uint32_t>{}));
    };
    EXPECT_FALSE(outside({1, 0, 0}));
    EXPECT_TRUE(outside({1.5, 0.5, 0}));
    EXPECT_TRUE(outside({0.5, -0.25, 0}));
    EXPECT_FALSE(IsOutsideUnitSquare(UnwrapperMesh{}));
}

struct Point {
    double x, y;
};
struct Segment {
    Point start;
    uint32_t loopLength = 0;
    uint8_t isOuter = 0;
};

std::vector<Segment> Square(double x0, double y0, double side, bool outer, bool reversed = false)
{
    std::vector<Point> corners = {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
    if (reversed)
        std::reverse(corners.begin(), corners.end());
    std::vector<Segment> loop;
    for (const Point& corner : corners)
        loop.push_back({corner, 0, static_cast<uint8_t>(outer)});
    loop[0].loopLength = 4;
    return loop;
}

TEST(ClippedChartArea, ClipsLoopsToTheUnitSquare)
{
    struct Case {
        const char* name;
        std::vector<Segment> outline;
        double unclipped;
        double clipped;
    };
    std::vector<Segment> withHole = Square(0, 0, 1, true);
    const std::vector<Segment> hole = Square(0.25, 0.25, 0.5, false, true);
    withHole.insert(withHole.end(), hole.begin(), hole.end());
    const std::vector<Case> cases = {
        {"unit square", Square(0, 0, 1, true), 1.0, 1.0},
        {"half outside", Square(0.5, 0, 1, true), 1.0, 0.5},
        {"fully outside", Square(2, 0, 1, true), 1.0, 0.0},
        {"straddling a corner", Square(-0.5, -0.5, 1, true), 1.0, 0.25},
        {"with a hole", withHole, 0.75, 0.75},
        {"holes only", hole, -0.25, -0.25},
        {"empty", {}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(ClippedChartArea(c.outline, false), c.unclipped, 1e-12);
        EXPECT_NEAR(ClippedChartArea(c.outline, true), c.clipped, 1e-12);
    }
    std::vector<Segment> broken = Square(0, 0, 1, true);
    broken.push_back({{5, 5}, 0, 0});
    EXPECT_NEAR(ClippedChartArea(broken, false), 1.0, 1e-12) << "a loop of length 0 ends the measurement";
}

TEST(ClipAgainstEdge, PointsOnTheLineStayWithoutCrossings)
{
    WorkingPolygon polygon = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ClipAgainstEdge(ClipLeft, polygon);
    EXPECT_EQ(polygon.size(), 4u);
    WorkingPolygon crossing = {{-1, 0}, {1, 0}, {1, 2}};
    ClipAgainstEdge(ClipLeft, crossing);
    ASSERT_EQ(crossing.size(), 4u);
    EXPECT_FALSE(IntersectWithEdge(7, {-1, 0}, {1, 0}).has_value());
    const auto x = IntersectWithEdge(ClipTop, {0, 0}, {2, 2});
    ASSERT_TRUE(x.has_value());
    EXPECT_DOUBLE_EQ(x->x, 1.0);
    EXPECT_DOUBLE_EQ(x->y, 1.0);
}

} // namespace
