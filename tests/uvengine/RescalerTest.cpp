// Rescaling to one texel density, the fit into the unit square and the clipped chart area.

#include "EngineErrors.h"
#include "Unwrapper/ClippedChartArea.h"
#include "Unwrapper/RescaleFactors.h"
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
    // Vertices 0 to 3 belong to the first chart and 4 to 7 to the second. The tests below index
    // uvVertices directly and depend on this order, and on (0.5, 0.5) being the second chart's
    // lower-left corner.
    std::vector<Vector3> uv = {{0, 0, 0}, {side1, 0, 0}, {side1, side1, 0}, {0, side1, 0},
                               {0.5, 0.5, 0}, {0.5 + side2, 0.5, 0}, {0.5 + side2, 0.5 + side2, 0},
                               {0.5, 0.5 + side2, 0}};
    // Each square is split along the diagonal from its first to its third vertex. One list serves
    // both geometry and UVs, so triangles 0 and 1 form the first chart and 2 and 3 the second.
    std::vector<uint32_t> corners = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    return UnwrapperMesh(geo, corners, uv, corners);
}

// Covers a whole chart only if firstTriangle is the first half of a quad, here 0 or 2. An odd
// index would mix halves of two charts.
double ChartUVArea(const UnwrapperMesh& mesh, size_t firstTriangle)
{
    return mesh.TriangleUVArea(firstTriangle) + mesh.TriangleUVArea(firstTriangle + 1);
}

// One chart number per triangle, counted from 1.
const std::vector<uint32_t> TwoCharts = {1, 1, 2, 2};

TEST(Rescaler, RelativeScaleEqualisesTheRatio)
{
    // Both surfaces have area 1, so UV areas of 0.4 and 0.1 give ratios of surface to UV area of
    // 2.5 and 10. Their mean is 6.25, and bringing both charts to it makes each UV area 1 / 6.25 =
    // 0.16.
    UnwrapperMesh mesh = TwoSquareCharts(std::sqrt(0.4), std::sqrt(0.1));
    Rescaler::Run(mesh, TwoCharts, {}, 1024.0, 0.0);
    EXPECT_NEAR(ChartUVArea(mesh, 0), 0.16, 1e-12);
    EXPECT_NEAR(ChartUVArea(mesh, 2), 0.16, 1e-12);
    EXPECT_EQ(mesh.uvVertices[0], (Vector3{0, 0, 0}));
    EXPECT_EQ(mesh.uvVertices[4], (Vector3{0.5, 0.5, 0})) << "each chart keeps its lower-left corner";
}

TEST(Rescaler, FixedDensityAndLockedCharts)
{
    // At 1024 pixels, sides of 0.5 and 1.0 mean 512 and 1024 pixels per unit of surface. A target
    // of 512 therefore gives the factors 1 and 0.5, and the second area drops from 1 to 0.5 * 0.5
    // = 0.25.
    UnwrapperMesh mesh = TwoSquareCharts(0.5, 1.0);
    Rescaler::Run(mesh, TwoCharts, {}, 1024.0, 512.0);
    EXPECT_NEAR(ChartUVArea(mesh, 0), 0.25, 1e-12) << "already at 512 pixels per unit";
    EXPECT_NEAR(ChartUVArea(mesh, 2), 0.25, 1e-12) << "1024 pixels per unit halved";

    // Locks are given as corners but hold the whole chart: corner 7 lies in triangle 7 / 3 = 2,
    // which is in chart 2. The lock has to win in relative mode (density 0) as well as with a
    // target density.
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
    // Caught by hand because the text is compared. If nothing is thrown, message stays empty and
    // the comparison below fails.
    try {
        Rescaler::Run(mesh, TwoCharts, {}, 1024.0, 0.0);
    } catch (const Exception& failure) {
        message = failure.message;
    }
    EXPECT_EQ(message, "UV map has area of zero. Unable to repack.");
    EXPECT_EQ(mesh.uvVertices, before);

    // A flat chart among others collapses onto its corner instead of failing.
    UnwrapperMesh oneFlat = TwoSquareCharts(0.5, 0.0);
    // The second chart's four vertices start on (0.5, 0.5). Scaling about that corner by a finite
    // factor leaves them there exactly, while an infinite factor times a zero offset would give
    // NaN and fail the comparison.
    Rescaler::Run(oneFlat, TwoCharts, {}, 1024.0, 0.0);
    for (size_t v = 4; v < 8; ++v)
        EXPECT_EQ(oneFlat.uvVertices[v], (Vector3{0.5, 0.5, 0}));

    EXPECT_THROW(RequireUVArea(TwoSquareCharts(0.0, 0.0)), Exception);
    // One chart with area is enough to pass, even next to a chart that has none.
    EXPECT_NO_THROW(RequireUVArea(TwoSquareCharts(0.0, 0.1)));
}

// Quad charts: a w x h rectangle in 3D (each in its own plane) mapped onto a uw x uh rectangle in UV.
struct QuadChart {
    double w, h, uw, uh;
};

// Appends to chartOfTriangle without clearing it, so the caller must pass an empty list or the
// chart numbers stop matching the triangles. Chart q gets number q + 1 on both its triangles and
// four vertices of its own.
UnwrapperMesh QuadCharts(const std::vector<QuadChart>& quads, std::vector<uint32_t>& chartOfTriangle)
{
    std::vector<Vector3> geo, uv;
    std::vector<uint32_t> corners;
    for (size_t q = 0; q < quads.size(); ++q) {
        const QuadChart& c = quads[q];
        const uint32_t base = static_cast<uint32_t>(geo.size());
        const double z = static_cast<double>(q);
        geo.insert(geo.end(), {{0, 0, z}, {c.w, 0, z}, {c.w, c.h, z}, {0, c.h, z}});
        // Charts start one unit apart in u. A chart wider than 1, such as the 2 unit strip further
        // down, still overlaps its neighbour, so these meshes suit per-chart measuring and
        // scaling, not overlap checks.
        const double u0 = static_cast<double>(q);
        uv.insert(uv.end(), {{u0, 0, 0}, {u0 + c.uw, 0, 0}, {u0 + c.uw, c.uh, 0}, {u0, c.uh, 0}});
        corners.insert(corners.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        chartOfTriangle.insert(chartOfTriangle.end(), {uint32_t(q + 1), uint32_t(q + 1)});
    }
    return UnwrapperMesh(geo, corners, uv, corners);
}

TEST(RescaleFactors, SquashedChartsAreScaledByLengthAndLeftOutOfTheMean)
{
    // Three ordinary quads (ratio of surface to UV area 100, 400, 100) and a 1 x 1 quad whose UVs are a strip
    // 0.5 long: far thinner than its surface, or with no UV area at all.
    for (double strip : {1e-5, 0.0}) {
        SCOPED_TRACE(strip);
        std::vector<uint32_t> charts;
        // With a strip of 1e-5 the last quad has the ratio 1 / (0.5 * 1e-5) = 200000. Counted in,
        // it would lift the mean from 200 to 50150 and distort the scale of the three ordinary
        // charts.
        UnwrapperMesh mesh = QuadCharts({{1, 1, 0.1, 0.1}, {2, 1, 0.1, 0.05}, {1, 1, 0.1, 0.1}, {1, 1, 0.5, strip}},
                                        charts);
        const ChartMeasures measures = Rescaler::MeasureCharts(mesh, charts);
        const double mean = 200.0;  // over the ordinary charts only
        const RescaleFactors relative = ComputeRescaleFactors(measures, {}, 1024.0, 0.0);
        // The factor is about 0.707, which takes the quad's side from 0.1 to 0.0707. That equals 1
        // / sqrt(200), the UV length of one surface unit at the mean ratio.
        EXPECT_NEAR(relative.factor[0], std::sqrt(100.0 / mean), 1e-12);
        EXPECT_NEAR(relative.factor[1], std::sqrt(400.0 / mean), 1e-12);
        // Scaling by area would blow the 1e-5 strip up by sqrt(200000 / 200), about 31.6. By
        // length the factor is about 0.141, so the strip's 0.5 becomes 0.0707, the same as the
        // first quad's side.
        EXPECT_NEAR(relative.factor[3], 1.0 / (std::sqrt(mean) * 0.5), 1e-12)
            << "its 3D side of 1 gets the UV length of a unit at the common density";
        EXPECT_EQ(relative.squashedCharts, 1u);
        EXPECT_EQ(relative.shrunkCharts, 0u);

        const RescaleFactors fixed = ComputeRescaleFactors(measures, {}, 1024.0, 256.0);
        // The quad has 0.1 * 1024 = 102.4 pixels per unit, so the factor is 256 / 102.4 = 2.5.
        EXPECT_NEAR(fixed.factor[0], 256.0 / std::sqrt(0.01 * 1024.0 * 1024.0 / 1.0), 1e-12);
        EXPECT_NEAR(fixed.factor[3], 256.0 / (1024.0 * 0.5), 1e-12) << "256 pixels along its 3D side of 1";
    }
}

TEST(RescaleFactors, EveryFactorIsFiniteAndPositive)
{
    struct Case {
        const char* name;
        std::vector<QuadChart> quads;
    };
    // A UV area of zero makes the ratio infinite, a surface area of zero makes it 0, and a set of
    // squashed charts leaves no ordinary chart to average. In the last case surface and UVs are
    // both 10 000 to 1, so that strip is thin without being distorted.
    for (const Case& c : std::vector<Case>{
             {"a UV point", {{1, 1, 0.1, 0.1}, {1, 1, 0, 0}}},
             {"a surface without area", {{1, 1, 0.1, 0.1}, {1, 0, 0.1, 0.1}}},
             {"a surface that is a point", {{1, 1, 0.1, 0.1}, {0, 0, 0.1, 0.1}}},
             {"only squashed charts", {{1, 1, 0.5, 1e-6}, {2, 2, 0.5, 1e-7}}},
             {"a 10 000 to 1 legitimate strip", {{1, 1, 0.1, 0.1}, {100, 0.01, 1, 1e-4}}},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> charts;
        const UnwrapperMesh mesh = QuadCharts(c.quads, charts);
        for (double density : {0.0, 300.0}) {
            for (double factor : ComputeRescaleFactors(Rescaler::MeasureCharts(mesh, charts), {}, 1024.0, density)
                                     .factor) {
                EXPECT_TRUE(std::isfinite(factor) && factor > 0.0) << factor << " at density " << density;
            }
        }
    }
}

TEST(Rescaler, ChartLongerThanTheSquareOfAllChartsIsScaledDownWithAWarning)
{
    // A strip 20 x 0.2 mapped without distortion among three unit squares, all at one ratio: the squares'
    // and the strip's area make a square of side sqrt(0.07), shorter than the strip's 2 units.
    const std::vector<QuadChart> quads = {{20, 0.2, 2, 0.02}, {1, 1, 0.1, 0.1}, {1, 1, 0.1, 0.1}, {1, 1, 0.1, 0.1}};
    std::vector<uint32_t> charts;
    UnwrapperMesh mesh = QuadCharts(quads, charts);
    std::vector<std::string> warnings;
    Rescaler::Run(mesh, charts, {}, 1024.0, 0.0, [&](const std::string& text) { warnings.push_back(text); });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], ShrunkChartsText(1));
    // The strip shrinks from 2 to about 0.265, a factor of roughly 0.132.
    EXPECT_NEAR(mesh.uvVertices[1].x - mesh.uvVertices[0].x, std::sqrt(0.07), 1e-12);
    EXPECT_NEAR(ChartUVArea(mesh, 2), 0.01, 1e-12) << "the squares keep their density";

    // With a target density, with the strip locked or with the strip alone, nothing is scaled down.
    struct Case {
        const char* name;
        std::vector<QuadChart> quads;
        double density;
        std::vector<uint32_t> locked;
    };
    // 102.4 is the density the charts already have (the strip has 2 * 1024 / 20), so a length of 2
    // means a factor of 1. Corner 0 belongs to the strip. Alone, the strip is its own mean and
    // keeps its length although it exceeds sqrt(0.04) = 0.2.
    for (const Case& c : std::vector<Case>{{"target density", quads, 102.4, {}},
                                           {"locked strip", quads, 0.0, {0}},
                                           {"strip alone", {quads[0]}, 0.0, {}}}) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> chartList;
        UnwrapperMesh kept = QuadCharts(c.quads, chartList);
        // The list is shared with the first run and between cases, so old warnings must go before
        // each run.
        warnings.clear();
        Rescaler::Run(kept, chartList, c.locked, 1024.0, c.density,
                      [&](const std::string& text) { warnings.push_back(text); });
        EXPECT_TRUE(warnings.empty());
        EXPECT_NEAR(kept.uvVertices[1].x - kept.uvVertices[0].x, 2.0, 1e-12);
    }
}

TEST(FitUVsToUnitSquare, StretchesNormalisesAndPads)
{
    UnwrapperMesh mesh = TwoSquareCharts(0.25, 0.25);  // spans [0, 0.75] x [0, 0.75]
    FitUVsToUnitSquare(1024, 1024, mesh, false, 8.0);
    EXPECT_EQ(mesh.uvVertices[6].x, 0.75) << "switched off";

    // A padding of 8 pixels is split between opposite borders: the layout runs from 4 / 1024 to 1
    // - 4 / 1024 on both axes.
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
    // Width and height are both zero here, so dividing by the extent would give NaN. The point is
    // expected at the origin instead.
    for (Vector3& uv : point.uvVertices)
        uv = {0.3, 0.6, 0.0};
    NormalizeToUnitSquare(point);
    for (const Vector3& uv : point.uvVertices) {
        EXPECT_EQ(uv.x, 0.0);
        EXPECT_EQ(uv.y, 0.0);
    }
    // This UV is used by no triangle, so unlike the point above it is not moved to the origin.
    UnwrapperMesh unused(std::vector<Vector3>{}, {}, {{0.3, 0.6, 0}}, std::vector<uint32_t>{});
    NormalizeToUnitSquare(unused);
    EXPECT_EQ(unused.uvVertices[0], (Vector3{0.3, 0.6, 0}));
}

TEST(IsOutsideUnitSquare, BorderIsInside)
{
    // The mesh holds one UV and no triangles, so a result of true shows that unused UVs count in
    // this check.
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
// ClippedChartArea accepts this type although it is local to the test, so it must be a template
// and the member names have to match what it reads.
struct Segment {
    Point start;
    uint32_t loopLength = 0;
    uint8_t isOuter = 0;
};

// Corners run counterclockwise, or clockwise when reversed, which is how the hole below is built.
// The outer flag goes on every segment of the loop.
std::vector<Segment> Square(double x0, double y0, double side, bool outer, bool reversed = false)
{
    std::vector<Point> corners = {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
    if (reversed)
        std::reverse(corners.begin(), corners.end());
    std::vector<Segment> loop;
    for (const Point& corner : corners)
        loop.push_back({corner, 0, static_cast<uint8_t>(outer)});
    // The length stands on the first segment of a loop and the others keep 0. Loops can then be
    // joined end to end, as withHole does.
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
    // The hole takes 0.5 * 0.5 = 0.25 from the outer square's 1, and without an outer loop the
    // result is negative. The square from -0.5 to 0.5 keeps a quarter of its area inside the unit
    // square.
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
    // A reader that steps ahead by loopLength would never get past a loop of length 0. The square
    // before it must still be counted.
    std::vector<Segment> broken = Square(0, 0, 1, true);
    broken.push_back({{5, 5}, 0, 0});
    EXPECT_NEAR(ClippedChartArea(broken, false), 1.0, 1e-12) << "a loop of length 0 ends the measurement";
}

TEST(ClipAgainstEdge, PointsOnTheLineStayWithoutCrossings)
{
    WorkingPolygon polygon = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ClipAgainstEdge(ClipLeft, polygon);
    EXPECT_EQ(polygon.size(), 4u);
    // Two sides cross x = 0, at (0, 0) and at (0, 1). The vertex at x = -1 goes and the two
    // crossings come in, so three points become four.
    WorkingPolygon crossing = {{-1, 0}, {1, 0}, {1, 2}};
    ClipAgainstEdge(ClipLeft, crossing);
    ASSERT_EQ(crossing.size(), 4u);
    // The segment does cross x = 0, so the missing result comes from the edge number 7 and not
    // from the geometry.
    EXPECT_FALSE(IntersectWithEdge(7, {-1, 0}, {1, 0}).has_value());
    const auto x = IntersectWithEdge(ClipTop, {0, 0}, {2, 2});
    ASSERT_TRUE(x.has_value());
    EXPECT_DOUBLE_EQ(x->x, 1.0);
    EXPECT_DOUBLE_EQ(x->y, 1.0);
}

} // namespace
