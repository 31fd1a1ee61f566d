/*
 * Rebuilds charts from packed UV results and measures how well the layout keeps its promises.
 * LayoutFromResults cuts polygons into triangles and numbers the connected islands; the checks
 * then read that ResultLayout without changing it. CheckLayout and MinimumChartGap compare
 * triangles in UV units, while CheckPackedLayout scales to pixels, compares chart outlines, and
 * collects failures as text in a report. Both routes file boxes in a CellGrid so that nearby items
 * alone are compared exactly. Indices and coordinates must be valid before any grid is built, so
 * the two checks return early when they are not.
 */
#include "LayoutChecker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace uvtest {

namespace {

// Disjoint sets over vertex indices. Sets are not balanced by size; the shortening inside Find
// keeps the chains short instead.
struct UnionFind {
    std::vector<uint32_t> parent;
    explicit UnionFind(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0u); }
    uint32_t Find(uint32_t x)
    {
        while (parent[x] != x) {
            // Points x at its grandparent while walking up, which halves the path. With the chain
            // 3 -> 2 -> 1 -> 0, Find(3) sets parent[3] to 1, steps to 1, then reaches the root 0.
            parent[x] = parent[parent[x]];
            x = parent[x];
        }
        return x;
    }
    // When both are already in one set this writes the root onto itself, so repeated joins do no
    // harm.
    void Join(uint32_t a, uint32_t b) { parent[Find(a)] = Find(b); }
};

struct Box {
    double minU, minV, maxU, maxV;
};

// The box starts inverted, so the first corner sets all four sides. The triangle's indices are
// used unchecked and must be in range.
Box TriangleBox(const ResultLayout& layout, size_t t)
{
    Box box{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
            std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (uint32_t i : layout.triangles[t]) {
        box.minU = std::min(box.minU, layout.uvs[i].u);
        box.minV = std::min(box.minV, layout.uvs[i].v);
        box.maxU = std::max(box.maxU, layout.uvs[i].u);
        box.maxV = std::max(box.maxV, layout.uvs[i].v);
    }
    return box;
}

// Half the cross product of two edges: positive for counter-clockwise corners, negative for
// clockwise ones. (0,0), (1,0), (0,1) gives 0.5. Callers that need a size take the absolute value.
double SignedArea(const LayoutPoint& a, const LayoutPoint& b, const LayoutPoint& c)
{
    return 0.5 * ((b.u - a.u) * (c.v - a.v) - (c.u - a.u) * (b.v - a.v));
}

std::array<LayoutPoint, 3> Corners(const ResultLayout& layout, size_t t)
{
    const auto& tri = layout.triangles[t];
    return {layout.uvs[tri[0]], layout.uvs[tri[1]], layout.uvs[tri[2]]};
}

// Separating axis test over the six edge normals; touching within tolerance counts as separated.
bool InteriorsOverlap(const std::array<LayoutPoint, 3>& a, const std::array<LayoutPoint, 3>& b, double tolerance)
{
    for (const auto* shape : {&a, &b}) {
        for (int e = 0; e < 3; ++e) {
            const LayoutPoint& p = (*shape)[e];
            const LayoutPoint& q = (*shape)[(e + 1) % 3];
            double nu = q.v - p.v;
            double nv = p.u - q.u;
            const double length = std::hypot(nu, nv);
            // An edge between coinciding corners has no normal, and dividing by its length would
            // give NaN.
            if (length == 0.0)
                continue;
            // With a unit normal the projections are true distances, so tolerance is a depth in
            // layout units.
            nu /= length;
            nv /= length;
            double minA = std::numeric_limits<double>::max(), maxA = std::numeric_limits<double>::lowest();
            double minB = minA, maxB = maxA;
            for (const LayoutPoint& point : a) {
                const double d = point.u * nu + point.v * nv;
                minA = std::min(minA, d);
                maxA = std::max(maxA, d);
            }
            for (const LayoutPoint& point : b) {
                const double d = point.u * nu + point.v * nv;
                minB = std::min(minB, d);
                maxB = std::max(maxB, d);
            }
            // One axis with a gap proves the triangles apart. Spans 0..1 and 1..2 touch and count
            // as separated even at tolerance 0; spans 0..1 and 0.9..2 are separated on this axis
            // only if tolerance is at least 0.1.
            if (maxA <= minB + tolerance || maxB <= minA + tolerance)
                return false;
        }
    }
    return true;
}

// Projects p onto the line and clamps to the segment. For p (3,1) and the segment (0,0)-(2,0), t
// is 1.5, clamped to 1, so the distance is measured to (2,0) and is about 1.414. A zero-length
// segment uses t = 0, the distance to a.
double PointSegmentDistance(const LayoutPoint& p, const LayoutPoint& a, const LayoutPoint& b)
{
    const double du = b.u - a.u, dv = b.v - a.v;
    const double lengthSquared = du * du + dv * dv;
    double t = lengthSquared > 0.0 ? ((p.u - a.u) * du + (p.v - a.v) * dv) / lengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.u - (a.u + t * du), p.v - (a.v + t * dv));
}

// Overlap has to be tested first, because crossing triangles can have all corners away from the
// other's edges. For disjoint triangles a closest pair always includes a corner, so the 18
// corner-to-edge distances are enough.
double TriangleDistance(const std::array<LayoutPoint, 3>& a, const std::array<LayoutPoint, 3>& b)
{
    if (InteriorsOverlap(a, b, 0.0))
        return 0.0;
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < 3; ++i) {
        for (int e = 0; e < 3; ++e) {
            best = std::min(best, PointSegmentDistance(a[i], b[e], b[(e + 1) % 3]));
            best = std::min(best, PointSegmentDistance(b[i], a[e], a[(e + 1) % 3]));
        }
    }
    return best;
}

// Files items into square cells by their boxes; calls visit(i, j) for items sharing a cell (pairs may repeat).
class CellGrid {
public:
    // cellSize must be above zero, since Cell divides by it. The order of use is every Add, then
    // Finish, then the queries.
    CellGrid(double cellSize, double originX, double originY) : size(cellSize), ox(originX), oy(originY) {}

    void Add(uint32_t item, double minX, double minY, double maxX, double maxY)
    {
        // Both end cells are included: with size 1 and origin 0, a span of 0.5 to 2.2 files the
        // item in cells 0, 1 and 2. An item gets one entry per cell touched, so cells much smaller
        // than the items make the list grow quickly.
        const int64_t x0 = Cell(minX, ox), x1 = Cell(maxX, ox), y0 = Cell(minY, oy), y1 = Cell(maxY, oy);
        for (int64_t y = y0; y <= y1; ++y)
            for (int64_t x = x0; x <= x1; ++x)
                entries.push_back({Key(x, y), item});
    }
    // Sorting by key puts the entries of one cell side by side. ForPairs reads such runs and
    // ForItemsAt does a binary search, so both fail on unsorted entries.
    void Finish() { std::sort(entries.begin(), entries.end()); }

    template <typename Visit>
    void ForPairs(Visit visit) const
    {
        // Each pass takes one run of equal keys, that is one cell, and visits its pairs. The work
        // is quadratic in the run length, which is why callers choose the cell size from their
        // data.
        for (size_t begin = 0; begin < entries.size();) {
            size_t end = begin;
            while (end < entries.size() && entries[end].first == entries[begin].first)
                ++end;
            for (size_t i = begin; i < end; ++i)
                for (size_t j = i + 1; j < end; ++j)
                    visit(entries[i].second, entries[j].second);
            begin = end;
        }
    }

    template <typename Visit>
    void ForItemsAt(double x, double y, Visit visit) const
    {
        // Searching with item 0 lands on the first entry of the cell. The visited items merely
        // have boxes that reach this cell, so the caller still needs an exact test.
        const uint64_t key = Key(Cell(x, ox), Cell(y, oy));
        auto it = std::lower_bound(entries.begin(), entries.end(), std::pair<uint64_t, uint32_t>{key, 0});
        for (; it != entries.end() && it->first == key; ++it)
            visit(it->second);
    }

private:
    int64_t Cell(double value, double origin) const
    {
        // The clamp comes before the cast because converting a double beyond the int64 range is
        // undefined. It also keeps cell numbers within the 2^30 shift that Key adds. Far-off items
        // share the outermost cells, which costs time but loses no pairs.
        return static_cast<int64_t>(std::floor(std::clamp((value - origin) / size, -1e9, 1e9)));
    }
    static uint64_t Key(int64_t x, int64_t y)
    {
        // Row in the upper 32 bits, column in the lower. Adding 2^30 makes negative cells
        // positive: column -1 becomes 1073741823. Since cells lie within +-1e9, the sums fit in 32
        // bits and different cells get different keys.
        return (static_cast<uint64_t>(static_cast<uint32_t>(y + (1 << 30))) << 32) |
               static_cast<uint32_t>(x + (1 << 30));
    }

    double size;
    double ox;
    double oy;
    std::vector<std::pair<uint64_t, uint32_t>> entries;
};

// Uniform grid over triangle boxes grown by margin; calls visit(a, b) once per candidate pair of different
// charts.
template <typename Visit>
void ForCandidatePairs(const ResultLayout& layout, double margin, Visit visit)
{
    const size_t count = layout.triangles.size();
    if (count < 2)
        return;
    Box all{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
            std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    std::vector<Box> boxes(count);
    for (size_t t = 0; t < count; ++t) {
        boxes[t] = TriangleBox(layout, t);
        // Every box grows by margin on each side, so triangles up to twice the margin apart still
        // have boxes that meet.
        boxes[t] = {boxes[t].minU - margin, boxes[t].minV - margin, boxes[t].maxU + margin, boxes[t].maxV + margin};
        all = {std::min(all.minU, boxes[t].minU), std::min(all.minV, boxes[t].minV),
               std::max(all.maxU, boxes[t].maxU), std::max(all.maxV, boxes[t].maxV)};
    }
    // The lower bound keeps the cell size above zero when all the points coincide and margin is 0.
    const double extent = std::max({all.maxU - all.minU, all.maxV - all.minV, 1e-12});
    // Aims at about as many cells as triangles: 10000 triangles give 100 cells per side, and the
    // cap is 1024.
    const int cells = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(count))), 1, 1024);
    CellGrid grid(extent / cells, all.minU, all.minV);
    for (size_t t = 0; t < count; ++t)
        grid.Add(static_cast<uint32_t>(t), boxes[t].minU, boxes[t].minV, boxes[t].maxU, boxes[t].maxV);
    grid.Finish();
    std::unordered_set<uint64_t> seen;
    grid.ForPairs([&](uint32_t i, uint32_t j) {
        const uint32_t a = std::min(i, j);
        const uint32_t b = std::max(i, j);
        // Cheapest test first: neighbours within one chart are the bulk of a dense cell and never
        // form a candidate.
        if (layout.triangleChart[a] == layout.triangleChart[b])
            return;
        const Box& ba = boxes[a];
        const Box& bb = boxes[b];
        // Sharing a cell does not mean that the boxes meet. The comparison is strict, so boxes
        // that just touch go through to the exact test.
        if (ba.maxU < bb.minU || bb.maxU < ba.minU || ba.maxV < bb.minV || bb.maxV < ba.minV)
            return;
        // Two large triangles can share many cells and come up once for each; the set lets the
        // first through. Putting the smaller index in the upper half gives both orders the same
        // key.
        if (seen.insert((static_cast<uint64_t>(a) << 32) | b).second)
            visit(a, b);
    });
}

} // namespace

// Vertices have three doubles each, of which the third is ignored, and the corners of the polygons
// follow one another in resultIndices. Every index must be below numResultVertices, because the
// union-find is indexed with it directly.
ResultLayout LayoutFromResults(const double* resultVertices, uint32_t numResultVertices,
                               const uint32_t* resultIndices, const std::vector<uint32_t>& polygonDegrees)
{
    ResultLayout layout;
    layout.uvs.resize(numResultVertices);
    for (uint32_t i = 0; i < numResultVertices; ++i)
        layout.uvs[i] = {resultVertices[3 * i], resultVertices[3 * i + 1]};

    UnionFind islands(numResultVertices);
    std::vector<uint32_t> polygonFirstVertex;
    size_t corner = 0;
    for (uint32_t degree : polygonDegrees) {
        // Fan around the first corner: degree 5 gives (0,1,2), (0,2,3) and (0,3,4). Writing k + 1
        // < degree avoids the unsigned wrap that degree - 1 would have at 0. Degrees below 3 give
        // no triangle.
        for (uint32_t k = 1; k + 1 < degree; ++k)
            layout.triangles.push_back(
                {resultIndices[corner], resultIndices[corner + k], resultIndices[corner + k + 1]});
        // Joining every corner to the first makes the polygon one island, and polygons that share
        // an index merge through it. Vertices with equal coordinates but different indices stay
        // apart.
        for (uint32_t k = 1; k < degree; ++k)
            islands.Join(resultIndices[corner], resultIndices[corner + k]);
        corner += degree;
    }
    std::unordered_map<uint32_t, uint32_t> chartOfRoot;
    for (const auto& triangle : layout.triangles) {
        const uint32_t root = islands.Find(triangle[0]);
        // The map size serves as the next free number and is used only when the root is new.
        // Charts are thus numbered from 0 in the order of their first triangle, and an island
        // without triangles gets no number.
        const auto [it, added] = chartOfRoot.emplace(root, static_cast<uint32_t>(chartOfRoot.size()));
        layout.triangleChart.push_back(it->second);
    }
    layout.chartCount = static_cast<uint32_t>(chartOfRoot.size());
    return layout;
}

LayoutCheck CheckLayout(const ResultLayout& layout, double overlapTolerance)
{
    LayoutCheck check;
    check.chartCount = layout.chartCount;
    // With no triangles the extent stays inverted, the minimum above the maximum.
    check.minU = check.minV = std::numeric_limits<double>::max();
    check.maxU = check.maxV = std::numeric_limits<double>::lowest();
    for (const auto& triangle : layout.triangles) {
        for (uint32_t i : triangle) {
            // Has to come before the UV is read. The early return leaves the extent covering only
            // the corners seen so far.
            if (i >= layout.uvs.size()) {
                check.indicesInRange = false;
                return check;
            }
            const LayoutPoint& p = layout.uvs[i];
            if (!std::isfinite(p.u) || !std::isfinite(p.v))
                check.allFinite = false;
            check.minU = std::min(check.minU, p.u);
            check.minV = std::min(check.minV, p.v);
            check.maxU = std::max(check.maxU, p.u);
            check.maxV = std::max(check.maxV, p.v);
        }
    }
    // The grid needs finite coordinates to compute its cells, so the overlap count stays 0 for
    // such a layout.
    if (!check.allFinite)
        return check;
    ForCandidatePairs(layout, 0.0, [&](uint32_t a, uint32_t b) {
        const auto ca = Corners(layout, a);
        const auto cb = Corners(layout, b);
        // A triangle without area has no interior, yet the axis test could report a line lying
        // across another triangle as an overlap, so these are left out.
        if (std::fabs(SignedArea(ca[0], ca[1], ca[2])) > 0.0 && std::fabs(SignedArea(cb[0], cb[1], cb[2])) > 0.0 &&
            InteriorsOverlap(ca, cb, overlapTolerance))
            ++check.overlappingTrianglePairs;
    });
    return check;
}

double MinimumChartGap(const ResultLayout& layout, double searchRadius)
{
    double best = searchRadius;
    // Half the radius on each box is enough: two triangles no further apart than searchRadius then
    // have boxes that meet. Starting best at searchRadius makes farther candidates irrelevant.
    // Indices and coordinates must already be valid.
    ForCandidatePairs(layout, searchRadius / 2.0, [&](uint32_t a, uint32_t b) {
        best = std::min(best, TriangleDistance(Corners(layout, a), Corners(layout, b)));
    });
    return best;
}

// Sums absolute areas, so mirrored triangles add rather than cancel, and a region covered twice
// counts twice.
double LayoutArea(const ResultLayout& layout)
{
    double area = 0.0;
    for (size_t t = 0; t < layout.triangles.size(); ++t) {
        const auto c = Corners(layout, t);
        area += std::fabs(SignedArea(c[0], c[1], c[2]));
    }
    return area;
}

} // namespace uvtest

namespace uvtest {

namespace {

struct PixelPoint {
    double x = 0.0;
    double y = 0.0;
};

struct Segment {
    PixelPoint a;
    PixelPoint b;
    uint32_t chart = 0;
};

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// True only for a proper crossing, where the ends of each segment lie strictly on opposite sides
// of the other's line. Touching ends and collinear segments give a zero product and false, so
// charts that merely touch have gap 0 without counting as overlapping.
bool SegmentsIntersect(const Segment& s, const Segment& t)
{
    const double d1 = Cross(t.b.x - t.a.x, t.b.y - t.a.y, s.a.x - t.a.x, s.a.y - t.a.y);
    const double d2 = Cross(t.b.x - t.a.x, t.b.y - t.a.y, s.b.x - t.a.x, s.b.y - t.a.y);
    const double d3 = Cross(s.b.x - s.a.x, s.b.y - s.a.y, t.a.x - s.a.x, t.a.y - s.a.y);
    const double d4 = Cross(s.b.x - s.a.x, s.b.y - s.a.y, t.b.x - s.a.x, t.b.y - s.a.y);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

double PointToSegment(const PixelPoint& p, const PixelPoint& a, const PixelPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double l2 = dx * dx + dy * dy;
    const double t = l2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double SegmentDistance(const Segment& s, const Segment& t)
{
    // End distances alone miss a crossing: (0,0)-(2,2) and (0,2)-(2,0) cross at (1,1), yet each
    // end is about 1.414 from the other segment.
    if (SegmentsIntersect(s, t))
        return 0.0;
    return std::min({PointToSegment(s.a, t.a, t.b), PointToSegment(s.b, t.a, t.b), PointToSegment(t.a, s.a, s.b),
                     PointToSegment(t.b, s.a, s.b)});
}

PixelPoint ToPixels(const LayoutPoint& p, const PackingPromise& promise)
{
    // The axes scale differently on a texture that is not square, so lengths have to be measured
    // after this step, not scaled from UV lengths.
    return {p.u * promise.width, p.v * promise.height};
}

// Boundary edges of every chart: edges that only one triangle of the chart uses.
std::vector<Segment> BoundarySegments(const ResultLayout& layout, const PackingPromise& promise)
{
    // Ordering the two vertices makes an edge equal whichever way its triangle runs. The chart
    // comes first, so an edge is compared within its own chart.
    std::vector<std::array<uint32_t, 3>> edges; // chart, low, high
    edges.reserve(layout.triangles.size() * 3);
    for (size_t t = 0; t < layout.triangles.size(); ++t) {
        const auto& tri = layout.triangles[t];
        for (int e = 0; e < 3; ++e) {
            const uint32_t a = tri[e], b = tri[(e + 1) % 3];
            if (a != b)
                edges.push_back({layout.triangleChart[t], std::min(a, b), std::max(a, b)});
        }
    }
    std::sort(edges.begin(), edges.end());
    std::vector<Segment> segments;
    for (size_t i = 0; i < edges.size();) {
        size_t j = i;
        while (j < edges.size() && edges[j] == edges[i])
            ++j;
        // A run of one is an outline edge; longer runs are interior and dropped. A quad cut into
        // (0,1,2) and (0,2,3) lists edge 0-2 twice, which leaves its four sides. Matching is by
        // index, so a seam with separate vertices stays on the outline.
        if (j - i == 1)
            segments.push_back({ToPixels(layout.uvs[edges[i][1]], promise), ToPixels(layout.uvs[edges[i][2]], promise),
                                edges[i][0]});
        i = j;
    }
    return segments;
}

// Each w is an edge length times the signed distance of p from that edge, with s turning clockwise
// triangles round. Points on an edge are outside even at margin 0. Multiplying margin by the root
// of the area keeps the limit in proportion to the triangle. For (0,0), (4,0), (0,4) and p (1,1)
// the values are 4, 8 and 4.
bool InsideTriangle(const PixelPoint& p, const PixelPoint& a, const PixelPoint& b, const PixelPoint& c, double margin)
{
    const double area = Cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y);
    if (area == 0.0)
        return false;
    const double s = area > 0.0 ? 1.0 : -1.0;
    const double scale = std::sqrt(std::abs(area));
    const double w0 = s * Cross(b.x - a.x, b.y - a.y, p.x - a.x, p.y - a.y);
    const double w1 = s * Cross(c.x - b.x, c.y - b.y, p.x - b.x, p.y - b.y);
    const double w2 = s * Cross(a.x - c.x, a.y - c.y, p.x - c.x, p.y - c.y);
    return w0 > margin * scale && w1 > margin * scale && w2 > margin * scale;
}

// Fits one turn, scale and shift per chart from two of its corners, tests all corners against that
// fit, then compares the fits between charts. The passes are separate because a chart's fit is
// final only after its last triangle has been seen.
void CheckRigidity(const ResultLayout& layout, const PackingPromise& promise, PackedLayoutReport& report)
{
    // The reference is matched to the layout by triangle position, so different counts cannot be
    // compared. An empty reference also ends here, leaving commonScale at 0.
    if (promise.referenceCorners.size() != layout.triangles.size())
        return;
    struct Fit {
        bool set = false;
        // refA is in input UV units; resA is in pixels or UV units, as motionInPixels chooses.
        // scale converts from the first to the second.
        PixelPoint refA, resA;
        double scale = 0.0, angle = 0.0, refExtent = 0.0;
    };
    std::vector<Fit> fits(layout.chartCount);
    const double sx = promise.motionInPixels ? promise.width : 1.0;
    const double sy = promise.motionInPixels ? promise.height : 1.0;
    auto motionPoint = [&](const LayoutPoint& p) { return PixelPoint{p.u * sx, p.v * sy}; };
    // Anchor each chart at its first corner and its corner farthest from it in the reference.
    for (size_t t = 0; t < layout.triangles.size(); ++t) {
        Fit& fit = fits[layout.triangleChart[t]];
        for (int k = 0; k < 3; ++k) {
            const LayoutPoint& ref = promise.referenceCorners[t][k];
            const PixelPoint res = motionPoint(layout.uvs[layout.triangles[t][k]]);
            if (!fit.set) {
                fit.set = true;
                fit.refA = {ref.u, ref.v};
                fit.resA = res;
                continue;
            }
            const double d = std::hypot(ref.u - fit.refA.x, ref.v - fit.refA.y);
            // A longer base makes the angle and scale less sensitive to rounding, so the fit is
            // replaced whenever a farther corner turns up.
            if (d > fit.refExtent) {
                fit.refExtent = d;
                fit.scale = std::hypot(res.x - fit.resA.x, res.y - fit.resA.y) / d;
                fit.angle = std::atan2(res.y - fit.resA.y, res.x - fit.resA.x) -
                            std::atan2(ref.v - fit.refA.y, ref.u - fit.refA.x);
            }
        }
    }
    double minScale = std::numeric_limits<double>::max(), maxScale = 0.0;
    size_t badMotion = 0, badAngle = 0;
    // Relative to the larger side: about 0.001 pixels for a 1024 texture, or 1e-6 when motion is
    // measured in UV.
    const double tolerance = 1e-6 * std::max(sx, sy);
    for (size_t t = 0; t < layout.triangles.size(); ++t) {
        const Fit& fit = fits[layout.triangleChart[t]];
        // A chart whose reference corners practically coincide has no direction to fit.
        if (fit.refExtent < 1e-9)
            continue;
        const double c = std::cos(fit.angle), s = std::sin(fit.angle);
        for (int k = 0; k < 3; ++k) {
            const LayoutPoint& ref = promise.referenceCorners[t][k];
            const PixelPoint res = motionPoint(layout.uvs[layout.triangles[t][k]]);
            const double dx = ref.u - fit.refA.x, dy = ref.v - fit.refA.y;
            // Turns, scales and shifts the reference corner by the chart's fit. A mirrored chart
            // fails here: if (0,0), (1,0), (0,0.5) ends up with its third corner at (0,-0.5), the
            // first two fit but the third is expected at (0,0.5).
            const double ex = fit.resA.x + fit.scale * (c * dx - s * dy);
            const double ey = fit.resA.y + fit.scale * (s * dx + c * dy);
            if (std::hypot(ex - res.x, ey - res.y) > tolerance)
                ++badMotion;
        }
    }
    for (const Fit& fit : fits) {
        if (!fit.set || fit.refExtent < 1e-6)
            continue;
        minScale = std::min(minScale, fit.scale);
        maxScale = std::max(maxScale, fit.scale);
        if (promise.anyRotation || promise.rotationStep <= 0.0)
            continue;
        // The difference of two atan2 values can lie anywhere from -2 pi to 2 pi; this brings it
        // into one positive turn. fmod keeps the sign, hence the correction below.
        double angle = std::fmod(fit.angle, 2.0 * M_PI);
        if (angle < 0.0)
            angle += 2.0 * M_PI;
        double best = std::numeric_limits<double>::max();
        for (uint32_t k = 0; k <= promise.rotationSteps; ++k) {
            const double d = std::abs(angle - k * promise.rotationStep);
            // The second distance handles the wrap: an angle just below 2 pi is nearly a full turn
            // from k = 0 but should match it.
            best = std::min({best, d, std::abs(d - 2.0 * M_PI)});
        }
        if (best > 1e-6)
            ++badAngle;
    }
    if (maxScale > 0.0) {
        report.commonScale = maxScale;
        // The limit is relative to the largest scale, so it works alike for small and large
        // textures.
        if ((maxScale - minScale) > 1e-6 * maxScale)
            report.problems.push_back("charts have different scales: " + std::to_string(minScale) + " to " +
                                      std::to_string(maxScale) + " pixels per unit");
    }
    if (badMotion > 0)
        report.problems.push_back(std::to_string(badMotion) + " corners did not move rigidly with their chart");
    if (badAngle > 0)
        report.problems.push_back(std::to_string(badAngle) + " charts turned by an angle that is not allowed");
}

// Texel centres covered by some chart, and those covered by two different charts.
void MeasureRaster(const ResultLayout& layout, const PackingPromise& promise, PackedLayoutReport& report)
{
    // Marks a texel that no chart owns; chart numbers count up from 0 and stay far below it.
    constexpr uint32_t Empty = 0xFFFFFFFFu;
    const int w = static_cast<int>(promise.width), h = static_cast<int>(promise.height);
    std::vector<uint32_t> owner(static_cast<size_t>(w) * h, Empty);
    std::vector<uint8_t> shared(owner.size(), 0);
    for (size_t t = 0; t < layout.triangles.size(); ++t) {
        const auto& tri = layout.triangles[t];
        const uint32_t chart = layout.triangleChart[t];
        const PixelPoint a = ToPixels(layout.uvs[tri[0]], promise), b = ToPixels(layout.uvs[tri[1]], promise),
                         c = ToPixels(layout.uvs[tri[2]], promise);
        // Bounds are limited as doubles before the cast, since a coordinate far outside the
        // texture might not fit in an int. They may include a texel too many; the centre test
        // decides.
        const int y0 = std::max(0, static_cast<int>(std::floor(std::max(0.0, std::min({a.y, b.y, c.y})))));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::min(double(h), std::max({a.y, b.y, c.y})))));
        const int x0 = std::max(0, static_cast<int>(std::floor(std::max(0.0, std::min({a.x, b.x, c.x})))));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::min(double(w), std::max({a.x, b.x, c.x})))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const size_t texel = static_cast<size_t>(y) * w + x;
                // Cheap tests come first. A texel already owned by this chart is skipped, so a
                // chart folded over itself is not reported as shared.
                if (owner[texel] == chart || shared[texel] != 0 ||
                    !InsideTriangle({x + 0.5, y + 0.5}, a, b, c, 0.0))
                    continue;
                // The first chart keeps the texel and a second one only marks it shared. Coverage
                // therefore counts the texel once, unlike the summed triangle area.
                if (owner[texel] == Empty)
                    owner[texel] = chart;
                else
                    shared[texel] = 1;
            }
    }
    const size_t covered = owner.size() - static_cast<size_t>(std::count(owner.begin(), owner.end(), Empty));
    report.rasterCoverage = static_cast<double>(covered) / static_cast<double>(owner.size());
    report.overlapTexels = static_cast<size_t>(std::count(shared.begin(), shared.end(), uint8_t{1}));
}

} // namespace

std::string PackedLayoutReport::Summary() const
{
    std::string text = std::to_string(charts) + " charts, " + std::to_string(triangles) + " triangles, coverage " +
                       std::to_string(coverage) + ", smallest gap " + std::to_string(minGapPixels) + " px, " +
                       std::to_string(overlappingChartPairs) + " overlapping chart pairs";
    for (const std::string& problem : problems)
        text += "\n  " + problem;
    return text;
}

// Stops after the first test if the layout is unusable; otherwise all tests run, so one report can
// hold several problems.
PackedLayoutReport CheckPackedLayout(const ResultLayout& layout, const PackingPromise& promise)
{
    PackedLayoutReport report;
    report.charts = layout.chartCount;
    report.triangles = layout.triangles.size();
    const LayoutCheck basic = CheckLayout(layout, 1e300); // finiteness and extent only; overlaps follow below
    if (!basic.indicesInRange || !basic.allFinite) {
        report.problems.push_back(!basic.indicesInRange ? "a triangle refers to a missing UV" : "a UV is not finite");
        return report;
    }
    report.coverage = LayoutArea(layout);
    const double slack = 1e-9;
    if (promise.insideUnitSquare && !layout.triangles.empty() &&
        (basic.minU < -slack || basic.minV < -slack || basic.maxU > 1.0 + slack || basic.maxV > 1.0 + slack))
        report.problems.push_back("layout leaves the unit square: [" + std::to_string(basic.minU) + ", " +
                                  std::to_string(basic.maxU) + "] x [" + std::to_string(basic.minV) + ", " +
                                  std::to_string(basic.maxV) + "]");

    // Gaps and crossings between the boundaries of different charts.
    const std::vector<Segment> segments = BoundarySegments(layout, promise);
    // Gaps are exact up to this distance and reported as this distance beyond it. Padding 4 with
    // search 1 gives 5, so a gap of 4.3 is shown as such and one of 20 as 5.
    const double reach = std::max(promise.paddingPixels, 0.0) + std::max(promise.gapSearchPixels, 0.0);
    double totalLength = 0.0;
    for (const Segment& s : segments)
        totalLength += std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
    // At least the reach and twice the mean edge length, so a typical grown box touches few cells.
    // The last bound keeps the size above zero when the padding and search are zero and all edges
    // have no length.
    const double cell = std::max({reach, segments.empty() ? 1.0 : 2.0 * totalLength / segments.size(), 1e-6});
    CellGrid segmentGrid(cell, 0.0, 0.0);
    for (uint32_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        // Half the reach on each side makes any two segments within reach of each other share a
        // cell, so no such pair is missed.
        segmentGrid.Add(i, std::min(s.a.x, s.b.x) - reach / 2, std::min(s.a.y, s.b.y) - reach / 2,
                        std::max(s.a.x, s.b.x) + reach / 2, std::max(s.a.y, s.b.y) + reach / 2);
    }
    segmentGrid.Finish();
    std::unordered_set<uint64_t> overlapping;
    auto pairKey = [](uint32_t a, uint32_t b) { return (uint64_t(std::min(a, b)) << 32) | std::max(a, b); };
    double minGap = reach;
    segmentGrid.ForPairs([&](uint32_t i, uint32_t j) {
        const Segment& s = segments[i];
        const Segment& t = segments[j];
        if (s.chart == t.chart)
            return;
        const double d = SegmentDistance(s, t);
        // Distance 0 also comes from touching outlines, which break the padding but do not
        // overlap. The set holds chart pairs, so many crossings between two charts count once.
        if (d == 0.0 && SegmentsIntersect(s, t))
            overlapping.insert(pairKey(s.chart, t.chart));
        minGap = std::min(minGap, d);
    });

    // A chart wholly inside another crosses no boundary: probe one inner point of every chart.
    std::vector<PixelPoint> probe(layout.chartCount);
    std::vector<double> probeArea(layout.chartCount, 0.0);
    CellGrid triangleGrid(std::max(cell, 4.0), 0.0, 0.0);
    for (uint32_t t = 0; t < layout.triangles.size(); ++t) {
        const auto& tri = layout.triangles[t];
        const PixelPoint a = ToPixels(layout.uvs[tri[0]], promise), b = ToPixels(layout.uvs[tri[1]], promise),
                         c = ToPixels(layout.uvs[tri[2]], promise);
        const double area = std::abs(Cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y));
        const uint32_t chart = layout.triangleChart[t];
        if (area > probeArea[chart]) {
            probeArea[chart] = area;
            // The centroid lies inside any triangle with area, and the largest triangle keeps it
            // well away from the edges.
            probe[chart] = {(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0};
        }
        // Boxes need no growth here: a triangle containing the probe also has a box reaching the
        // probe's cell.
        triangleGrid.Add(t, std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
                         std::max({a.y, b.y, c.y}));
    }
    triangleGrid.Finish();
    for (uint32_t chart = 0; chart < layout.chartCount; ++chart) {
        if (probeArea[chart] <= 0.0)
            continue;
        // Every chart probes the others, so a small chart inside a large one is found by its own
        // probe even when the large one's probe misses. A chart lying in the hole of a ring hits
        // nothing, as no triangle covers the hole.
        triangleGrid.ForItemsAt(probe[chart].x, probe[chart].y, [&](uint32_t t) {
            if (layout.triangleChart[t] == chart)
                return;
            const auto& tri = layout.triangles[t];
            if (InsideTriangle(probe[chart], ToPixels(layout.uvs[tri[0]], promise), ToPixels(layout.uvs[tri[1]], promise),
                               ToPixels(layout.uvs[tri[2]], promise), 1e-9)) {
                overlapping.insert(pairKey(chart, layout.triangleChart[t]));
                // The outlines of nested charts can be far apart, so the segment pass may have
                // left a positive gap.
                minGap = 0.0;
            }
        });
    }
    report.overlappingChartPairs = overlapping.size();
    if (!overlapping.empty()) {
        // The order of an unordered set is not fixed; taking the smallest key names the same
        // example pair every time. The lower chart number is in the upper half.
        const uint64_t pair = *std::min_element(overlapping.begin(), overlapping.end());
        report.firstOverlap = {static_cast<uint32_t>(pair >> 32), static_cast<uint32_t>(pair & 0xFFFFFFFFu)};
    }
    report.minGapPixels = minGap;
    if (!overlapping.empty())
        report.problems.push_back(std::to_string(overlapping.size()) + " pairs of charts overlap, for example " +
                                  std::to_string(report.firstOverlap[0]) + " and " +
                                  std::to_string(report.firstOverlap[1]));
    // Allows for rounding in pixels: with padding 4, a gap of 3.99995 passes and 3.999 fails.
    const double gapTolerance = 1e-4;
    if (layout.chartCount > 1 && minGap < promise.paddingPixels - gapTolerance)
        report.problems.push_back("charts are only " + std::to_string(minGap) + " px apart, padding is " +
                                  std::to_string(promise.paddingPixels) + " px");

    CheckRigidity(layout, promise, report);
    // Time and memory grow with the texture size, so this runs on request. It fills in
    // measurements and adds no problems.
    if (promise.rasterCoverage)
        MeasureRaster(layout, promise, report);
    return report;
}

// Reads the input arrays with the same three-double stride and the same fan as LayoutFromResults,
// so entry t belongs to result triangle t. This holds only if both get the same polygon degrees
// and corner order.
std::vector<std::array<LayoutPoint, 3>> ReferenceCorners(const double* uvVertices, const uint32_t* uvIndices,
                                                         const std::vector<uint32_t>& polygonDegrees)
{
    std::vector<std::array<LayoutPoint, 3>> corners;
    auto at = [&](size_t corner) {
        const uint32_t v = uvIndices[corner];
        // Widening v before multiplying keeps the offset from wrapping in 32 bits.
        return LayoutPoint{uvVertices[3 * size_t(v)], uvVertices[3 * size_t(v) + 1]};
    };
    size_t corner = 0;
    for (uint32_t degree : polygonDegrees) {
        for (uint32_t k = 1; k + 1 < degree; ++k)
            corners.push_back({at(corner), at(corner + k), at(corner + k + 1)});
        corner += degree;
    }
    return corners;
}

ResultLayout MergeLayouts(const std::vector<ResultLayout>& layouts)
{
    ResultLayout merged;
    for (const ResultLayout& layout : layouts) {
        // Taken before the append, so it is the shift for this layout's indices. After a first
        // layout with 4 UVs and 2 charts, triangle (0,1,2) becomes (4,5,6) and chart 0 becomes 2.
        const uint32_t base = static_cast<uint32_t>(merged.uvs.size());
        merged.uvs.insert(merged.uvs.end(), layout.uvs.begin(), layout.uvs.end());
        for (const auto& t : layout.triangles)
            merged.triangles.push_back({t[0] + base, t[1] + base, t[2] + base});
        for (uint32_t chart : layout.triangleChart)
            merged.triangleChart.push_back(chart + merged.chartCount);
        // Raised only after the charts are copied, because the loop above uses the old count as
        // its shift.
        merged.chartCount += layout.chartCount;
    }
    return merged;
}

} // namespace uvtest
