/*
 * Turns triangles labelled with chart numbers into charts ready for placing, through a PackPass
 * that three calls fill in order: InitPackPass, PrepareBaseCharts, ArrangePassCharts. The first
 * finds the scale into packing space and keeps pointers to the caller's index and label arrays,
 * which must outlive the pass. The second builds unpadded charts, and the third works on a copy of
 * them, so it can be repeated with another padding. Work handed to threads changes just its own
 * shape or chart, while results that span charts are gathered in serial loops between those
 * stages.
 */
#include "packer/PackingPass.h"

#include "packer/CandidateRanking.h"
#include "packer/ChartOrientations.h"
#include "packer/ChartRaster.h"
#include "packer/ChartShape.h"
#include "packer/LockedChartPreparation.h"
#include "packer/OrientationReduction.h"
#include "packer/OutlineBuilder.h"
#include "packer/PackerThreads.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace StrandelVectorPacker {

namespace {

using Edge = std::pair<uint32_t, uint32_t>;

// Labels must start at 1, since label - 1 is the index. Labels 1, 2, 2 give the counts 1 and 2.
std::vector<uint32_t> TrianglesPerChart(const PackPass& pass, size_t chartCount)
{
    std::vector<uint32_t> count(chartCount, 0);
    for (uint32_t chart : *pass.triangleCharts)
        ++count[chart - 1];
    return count;
}

// Renumbers the shape's points in order of first use by its edges.
void LocalizeShape(ChartShape& shape, const std::vector<Vec2>& points, std::vector<uint32_t>& localOf,
                   std::vector<uint32_t>& stampOf, uint32_t stamp)
{
    auto local = [&](uint32_t global) {
        // A stamp other than the current one marks localOf's entry as left over from an earlier
        // chart, so the two arrays serve every chart without being cleared in between.
        if (stampOf[global] != stamp) {
            stampOf[global] = stamp;
            localOf[global] = static_cast<uint32_t>(shape.points.size());
            shape.points.push_back(points[global]);
            shape.pointNumbers.push_back(global);
        }
        return localOf[global];
    };
    // The sorted edges fix the local numbering: (4,7), (4,9), (7,9) become (0,1), (0,2), (1,2).
    // The smaller number need not stay first: after (1,5) and (1,6), the edge (2,5) becomes (3,1).
    // Each corner lies on an edge, so the corner loop below adds no points.
    for (Edge& edge : shape.edges) {
        edge.first = local(edge.first);
        edge.second = local(edge.second);
    }
    for (uint32_t& corner : shape.corners)
        corner = local(corner);
}

// Picks the rightmost point, and the upper one where x ties. Points with equal coordinates keep
// the lowest local number. A shape without points also gives 0, which is then no valid index.
uint32_t FindShapeStartPoint(const ChartShape& shape)
{
    uint32_t start = 0;
    for (uint32_t i = 1; i < shape.points.size(); ++i) {
        const Vec2& best = shape.points[start];
        const Vec2& p = shape.points[i];
        if (p.x > best.x || (p.x == best.x && p.y > best.y))
            start = i;
    }
    return start;
}

// A chart of one triangle with extent both ways: its raster marks in every row one run of cells from the
// triangle's left to its right, so every empty cell lies in a run that reaches the raster's border, and the
// outline builder finds no hole in it. Such charts, which scanned meshes bring by the hundred thousand, are
// outlined without a raster, with the same result.
bool HolelessTriangle(const ChartShape& shape)
{
    // Local points are distinct UV indices, so a triangle that names one index twice has fewer
    // than three and fails here.
    if (shape.corners.size() != 3 || shape.points.size() != 3)
        return false;
    const Vec2& a = shape.points[0];
    const Vec2& b = shape.points[1];
    const Vec2& c = shape.points[2];
    // Only the extents count, not the area: (0,0), (1,1), (2,2) passes, while (0,0), (1,0), (2,0)
    // has no height and is rasterized.
    const bool wide = std::max({a.x, b.x, c.x}) > std::min({a.x, b.x, c.x});
    const bool tall = std::max({a.y, b.y, c.y}) > std::min({a.y, b.y, c.y});
    return wide && tall;
}

// One shape per chart: its corners, its distinct edges (sorted), local point numbers, start point and raster.
std::vector<ChartShape> BuildShapes(const PackPass& pass, const std::vector<uint32_t>& trianglesPerChart)
{
    const std::vector<uint32_t>& corners = *pass.triangleUVIndices;
    const std::vector<uint32_t>& charts = *pass.triangleCharts;
    std::vector<ChartShape> shapes(trianglesPerChart.size());
    for (size_t c = 0; c < shapes.size(); ++c) {
        shapes[c].corners.reserve(3 * size_t(trianglesPerChart[c]));
        shapes[c].edges.reserve(3 * size_t(trianglesPerChart[c]));
    }
    for (size_t t = 0; t < charts.size(); ++t) {
        ChartShape& shape = shapes[charts[t] - 1];
        const uint32_t a = corners[3 * t];
        const uint32_t b = corners[3 * t + 1];
        const uint32_t c = corners[3 * t + 2];
        shape.corners.insert(shape.corners.end(), {a, b, c});
        // Putting the smaller index first makes an edge shared by two triangles the same pair in
        // both, so sorting and unique below leave it once. Two triangles with a common edge give
        // six pairs and five edges.
        shape.edges.emplace_back(std::min(a, b), std::max(a, b));
        shape.edges.emplace_back(std::min(b, c), std::max(b, c));
        shape.edges.emplace_back(std::min(a, c), std::max(a, c));
    }
    // One pair of arrays serves all shapes, which is why the loop below is serial. Stamps are c +
    // 1 because 0 means not yet seen.
    std::vector<uint32_t> localOf(pass.points.size(), 0);
    std::vector<uint32_t> stampOf(pass.points.size(), 0);
    for (size_t c = 0; c < shapes.size(); ++c) {
        ChartShape& shape = shapes[c];
        std::sort(shape.edges.begin(), shape.edges.end());
        shape.edges.erase(std::unique(shape.edges.begin(), shape.edges.end()), shape.edges.end());
        LocalizeShape(shape, pass.points, localOf, stampOf, static_cast<uint32_t>(c + 1));
        shape.startPoint = FindShapeStartPoint(shape);
    }
    // The rasters are independent of each other.
    ForChartsInRanges(
        pass.threadCount, pass.startThread, shapes.size(), [&](size_t c) { return shapes[c].corners.size(); },
        [&](size_t c) {
            if (!HolelessTriangle(shapes[c]))
                RasterizeChartShape(shapes[c]);
        });
    return shapes;
}

// Moves the charts that keep their place out of the scaling: only movable charts go into packing space.
void ScaleShapes(PackPass& pass, std::vector<ChartShape>& shapes)
{
    // Each shape has its own copy of its points, but pass.points is shared between charts. The
    // flag keeps a point used by two movable charts from being scaled twice.
    std::vector<uint8_t> scaled(pass.points.size(), 0);
    for (size_t c = 0; c < shapes.size(); ++c) {
        if (pass.baseCharts[c].locked)
            continue;
        ChartShape& shape = shapes[c];
        for (Vec2& p : shape.points)
            p *= pass.scale;
        // The raster was made in UV units, so its origin and cell size must follow the points for
        // its cells to keep covering the same places.
        shape.gridOrigin *= pass.scale;
        shape.cellSize *= pass.scale;
        for (uint32_t global : shape.pointNumbers) {
            if (!scaled[global]) {
                scaled[global] = 1;
                pass.points[global] *= pass.scale;
            }
        }
    }
}

// Traces the outlines, the charts weighed by their point counts.
void BuildOutlines(PackPass& pass, std::vector<ChartShape>& shapes)
{
    ForChartsInRanges(
        pass.threadCount, pass.startThread, shapes.size(), [&](size_t c) { return shapes[c].points.size(); },
        [&](size_t c) {
            // A builder for each chart means the threads share no builder state.
            OutlineBuilder builder;
            builder.straightTolerance = pass.tolerance;
            PackChart& chart = pass.baseCharts[c];
            chart.outline = BuildChartOutline(builder, shapes[c], chart.loopStarts);
        });
}

} // namespace

// The absolute value makes winding irrelevant, so mirrored triangles add to a total instead of
// cancelling. (0,0), (4,0), (0,3) gives 12 / 2 = 6.
double TriangleArea2D(const Vec2& a, const Vec2& b, const Vec2& c) { return std::abs(cross(b - a, c - a)) / 2.0; }

void InitPackPass(PackPass& pass, const std::vector<Vec2>& uvPoints, const std::vector<uint32_t>& triangleUVIndices,
                  const std::vector<uint32_t>& triangleCharts, uint32_t threadCount, double tolerance, double s,
                  const ThreadStarter& startThread)
{
    pass.threadCount = std::max<uint32_t>(threadCount, 1);
    pass.points = uvPoints;
    pass.triangleUVIndices = &triangleUVIndices;
    pass.triangleCharts = &triangleCharts;
    pass.tolerance = tolerance;
    pass.startThread = startThread;
    pass.scale = 1.0;
    // Fewer labels than triangles are accepted; the area below still counts every triangle.
    if (triangleCharts.size() * 3 > triangleUVIndices.size())
        throw std::invalid_argument("Chart labels do not match the triangles.");
    double area = 0.0;
    for (size_t t = 0; t + 2 < triangleUVIndices.size(); t += 3) {
        const uint32_t a = triangleUVIndices[t];
        const uint32_t b = triangleUVIndices[t + 1];
        const uint32_t c = triangleUVIndices[t + 2];
        // Checked before the points are read here, and later stages index with these numbers
        // without checking again.
        if (a >= uvPoints.size() || b >= uvPoints.size() || c >= uvPoints.size())
            throw std::invalid_argument("A triangle refers to a UV point that does not exist.");
        // A NaN coordinate carries through into the sum. The test after the loop is written as
        // !(area > 0.0) because any comparison with NaN is false.
        area += TriangleArea2D(uvPoints[a], uvPoints[b], uvPoints[c]);
    }
    // Without area there is no scale for the packing space and no layout to make.
    if (!(area > 0.0) || !std::isfinite(area))
        throw std::invalid_argument("UV map has area of zero. Unable to repack.");
    // Areas grow with the square of the scale: area 4 with s = 1 gives 0.5, and 4 * 0.25 = 1.
    // Scaling everything by it makes the total s * s.
    pass.scale = (1.0 / std::sqrt(area)) * s;
}

void PrepareBaseCharts(PackPass& pass, const std::vector<uint8_t>& lockedCharts)
{
    const std::vector<uint32_t>& triangleCharts = *pass.triangleCharts;
    const std::vector<uint32_t>& corners = *pass.triangleUVIndices;
    // The highest label sets the count. A number that no triangle carries still gets an empty
    // chart, so label - 1 stays a valid index throughout.
    const size_t chartCount = triangleCharts.empty() ? 0 : *std::max_element(triangleCharts.begin(), triangleCharts.end());
    const std::vector<uint32_t> trianglesPerChart = TrianglesPerChart(pass, chartCount);

    pass.baseCharts.assign(chartCount, PackChart{});
    // Charts beyond the end of lockedCharts count as movable. The flags must be set before
    // ScaleShapes, which reads them.
    for (size_t c = 0; c < chartCount; ++c)
        pass.baseCharts[c].locked = c < lockedCharts.size() && lockedCharts[c] ? 1 : 0;

    std::vector<ChartShape> shapes = BuildShapes(pass, trianglesPerChart);
    ScaleShapes(pass, shapes);
    BuildOutlines(pass, shapes);
    shapes.clear();

    // Points that no triangle uses keep chart 0, and a point shared by several charts ends up with
    // the chart of its last triangle.
    pass.basePointCharts.assign(pass.points.size(), 0);
    for (size_t c = 0; c < chartCount; ++c) {
        pass.baseCharts[c].points.reserve(3 * size_t(trianglesPerChart[c]));
        pass.baseCharts[c].samplePoints.reserve(trianglesPerChart[c]);
    }
    for (size_t t = 0; t < triangleCharts.size(); ++t) {
        const uint32_t c = triangleCharts[t] - 1;
        PackChart& chart = pass.baseCharts[c];
        Vec2 corner[3];
        for (int k = 0; k < 3; ++k) {
            const uint32_t point = corners[3 * t + k];
            pass.basePointCharts[point] = c;
            // Read after ScaleShapes, so movable charts get packing-space corners. They are stored
            // three per triangle, repeats included.
            corner[k] = pass.points[point];
            chart.points.push_back(corner[k]);
        }
        AddSamplePoint(chart, corner[0], corner[1], corner[2], pass.tolerance);
    }
}

uint32_t ArrangePassCharts(PackPass& pass, double padding, std::vector<PackChart>& charts,
                           std::vector<uint32_t>& pointCharts, bool preRotate, uint32_t rotationSteps,
                           double rotationAngle, const std::function<bool()>& cancelled)
{
    // An empty function never stops the pass. It is asked on the calling thread, between the
    // threaded stages.
    auto stop = [&] { return cancelled && cancelled(); };
    pass.padding = padding;
    // Starting from a fresh copy keeps the padding and orientations of an earlier arrangement from
    // piling up.
    charts = pass.baseCharts;
    uint32_t segmentCapacity = 0;
    double largest = 0.0;
    // Every chart is prepared on its own: padding (costly for long outlines) and orientations run on the
    // pass's threads, the charts weighed by their outline lengths.
    auto outlineLength = [&](size_t c) { return charts[c].outline.size() + 1; };
    ForChartsInRanges(pass.threadCount, pass.startThread, charts.size(), outlineLength, [&](size_t i) {
        PackChart& chart = charts[i];
        // Remembers the place in baseCharts, which the reordering below would otherwise lose;
        // positionOf depends on it.
        chart.index = static_cast<int32_t>(i);
        chart.padding = padding;
        PlaceChart(chart, preRotate, rotationSteps, rotationAngle);
    });
    for (const PackChart& chart : charts) {
        segmentCapacity = std::max(segmentCapacity, static_cast<uint32_t>(chart.outline.size()));
        if (!chart.outline.empty())
            largest = std::max({largest, chart.boundsSize.x, chart.boundsSize.y});
    }
    // The largest size spans all charts, so it has to wait for the first threaded stage to finish,
    // and the second stage needs it. The lower bound keeps it positive when there are no outlines.
    pass.maxChartSize = std::max(0.001, largest);
    if (stop())
        return 0;

    ForChartsInRanges(pass.threadCount, pass.startThread, charts.size(), outlineLength, [&](size_t i) {
        PackChart& chart = charts[i];
        if (chart.locked) {
            PrepareLockedChart(chart);
            return;
        }
        ReduceOrientations(chart, preRotate, pass.maxChartSize);
        BuildOrientationIndexes(chart);
    });

    if (stop())
        return 0;
    // Placed (fixed) charts first, in their order; then the others in placing order.
    uint32_t front = 0;
    // Swapping keeps the placed charts in order but can shuffle the others, which the sort then
    // orders. Free A, placed B, placed C becomes B, A, C and then B, C, A.
    for (size_t i = 0; i < charts.size(); ++i)
        if (charts[i].placed)
            std::swap(charts[i], charts[front++]);
    pass.fixedCount = front;
    std::sort(charts.begin() + front, charts.end(), ChartComesFirst);

    // Inverts the new order: if the chart with index 2 now stands first, positionOf[2] is 0.
    std::vector<uint32_t> positionOf(charts.size(), 0);
    for (size_t j = 0; j < charts.size(); ++j)
        positionOf[charts[j].index] = static_cast<uint32_t>(j);
    pointCharts.resize(pass.basePointCharts.size());
    // Without charts positionOf is empty, so the base chart number 0 must not be looked up in it.
    for (size_t k = 0; k < pointCharts.size(); ++k)
        pointCharts[k] = charts.empty() ? 0 : positionOf[pass.basePointCharts[k]];
    return segmentCapacity;
}

} // namespace StrandelVectorPacker
