/*
 * Turns a chart's edges into closed loops by walking them like a maze, always taking the sharpest
 * right turn. BuildChartOutline welds the points, indexes the edges, traces the outer loop, then
 * looks for raster cells that cannot be reached from the border and traces a loop around each such
 * region. Crossings are resolved during the walk: an edge is split where another meets it, which
 * changes the shape, the quadtree and the incidence lists together. Edge numbers stay valid
 * throughout because edges are only shortened or appended, never removed. A failed trace discards
 * all segments.
 */
#include "packer/OutlineBuilder.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace StrandelVectorPacker {

namespace {

constexpr uint32_t noEdge = 0xFFFFFFFFu;
// Widens the root box and the query boxes, so that points on a boundary and perfectly horizontal
// or vertical segments still have a box with area around them.
constexpr double indexMargin = 0.001;
constexpr double collinearAngle = 0.01;

using Edge = std::pair<uint32_t, uint32_t>;

// Where the segment from origin along d crosses edge g0-g1, origin and origin + d themselves excluded; an end
// of the edge is returned exactly.
bool CrossingOnEdge(const Vec2& origin, const Vec2& d, const Vec2& g0, const Vec2& g1, Vec2& point)
{
    // Solves origin + t * d = g0 + s * (g1 - g0). For origin (0, 0), d (4, 0), g0 (1, -1) and g1
    // (1, 3), the denominator is 16 and t = s = 0.25, giving the point (1, 0). Parallel lines have
    // a zero denominator and never count as crossing.
    const Vec2 e = g0 - g1;
    const double denominator = d.y * e.x - e.y * d.x;
    if (denominator == 0.0)
        return false;
    const Vec2 w = origin - g0;
    const double t = (e.y * w.x - e.x * w.y) / denominator;
    const double s = (w.y * d.x - w.x * d.y) / denominator;
    if (!(t > 0.0 && t < 1.0 && s >= 0.0 && s <= 1.0))
        return false;
    // Handing back the end itself, not a rounded copy, lets SplitAtCrossing recognise the existing
    // vertex instead of adding a near duplicate.
    point = s == 0.0 ? g0 : (s == 1.0 ? g1 : origin + d * t);
    return true;
}

// Maps every point to the first point with exactly equal coordinates, then normalises, deduplicates and sorts
// the edges.
void WeldOutlineEdges(ChartShape& shape)
{
    const size_t n = shape.points.size();
    if (n < 2)
        return;
    std::vector<uint32_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = static_cast<uint32_t>(i);
    // The index breaks ties, so the first of a run of equal points is the one with the lowest
    // index, and it becomes the anchor for the run.
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const Vec2& pa = shape.points[a];
        const Vec2& pb = shape.points[b];
        if (less(pa, pb))
            return true;
        if (less(pb, pa))
            return false;
        return a < b;
    });
    std::vector<uint32_t> anchorOf(n);
    uint32_t anchor = order[0];
    for (uint32_t i : order) {
        if (notEqual(shape.points[i], shape.points[anchor]))
            anchor = i;
        anchorOf[i] = anchor;
    }
    std::vector<Edge> welded;
    welded.reserve(shape.edges.size());
    for (Edge edge : shape.edges) {
        uint32_t a = edge.first < n ? anchorOf[edge.first] : edge.first;
        uint32_t b = edge.second < n ? anchorOf[edge.second] : edge.second;
        // An edge whose ends weld together has no length and no direction to turn by, so it is
        // left out.
        if (a == b)
            continue;
        // The smaller index goes first so that (5, 2) and (2, 5), the same edge seen from two
        // triangles, become equal and collapse into one.
        welded.emplace_back(std::min(a, b), std::max(a, b));
    }
    std::sort(welded.begin(), welded.end());
    welded.erase(std::unique(welded.begin(), welded.end()), welded.end());
    shape.edges = std::move(welded);
}

// Walks and splits the edges of one shape. It keeps references to the builder and the shape, so
// both must outlive it, and IndexEdges has to run before any trace. Loops are appended to
// builder.segments one after another.
class OutlineTracer {
public:
    OutlineTracer(OutlineBuilder& builder, ChartShape& shape) : builder(builder), shape(shape) {}

    void IndexEdges();
    bool TraceLoop(const Vec2& reference, uint32_t start);
    bool TraceHoles(std::vector<uint32_t>& loopStarts);

private:
    struct Crossing {
        bool found = false;
        Vec2 point;
        uint32_t edge = noEdge;
    };

    // The reference is invalidated when AppendPoint grows the points, so code that may split edges
    // copies the coordinates first.
    const Vec2& P(uint32_t i) const { return shape.points[i]; }
    uint32_t OtherEnd(uint32_t edge, uint32_t point) const
    {
        const Edge& e = shape.edges[edge];
        return e.first == point ? e.second : e.first;
    }
    bool Joins(uint32_t edge, uint32_t a, uint32_t b) const
    {
        const Edge& e = shape.edges[edge];
        return (e.first == a && e.second == b) || (e.first == b && e.second == a);
    }

    void AddIncidence(uint32_t point, uint32_t edge) { extraIncidence[point].push_back(edge); }
    void EdgesAtVertex(uint32_t point, uint32_t except);
    Crossing FindNearestCrossing(uint32_t a, uint32_t b);
    uint32_t AppendPoint(const Vec2& p);
    uint32_t SplitEdgeAtPoint(uint32_t edge, uint32_t v);
    uint32_t SplitAtCrossing(uint32_t e, uint32_t f, const Vec2& x);
    uint32_t FindEdgeBetween(uint32_t a, uint32_t b, uint32_t e) const;
    void SplitEdgesThroughVertex(uint32_t v);
    bool CountVisit(uint32_t point);

    void MarkOutsideCells();
    void FloodFillCells(int column, int row);
    bool FindUnmarkedCell(int& column, int& row) const;
    bool FindHoleStart(int column, int row, Vec2& hit, uint32_t& start);
    bool OutlineHasSegment(const Vec2& a, const Vec2& b) const;

    OutlineBuilder& builder;
    ChartShape& shape;
    // Edges at each point: a flat list for the welded edges plus the additions made by splits. Entries that
    // no longer touch their point (after a split) are filtered out when read.
    std::vector<uint32_t> incidenceStart;
    std::vector<uint32_t> incidence;
    std::unordered_map<uint32_t, std::vector<uint32_t>> extraIncidence;
    // Scratch lists reused by the methods. EdgesAtVertex leaves its result in candidates, and each
    // query overwrites queryHits, so neither survives the next such call.
    std::vector<uint32_t> candidates;
    std::vector<QuadTreeEntry> queryHits;
    std::vector<uint32_t> visitStamp;
    std::vector<uint8_t> visitCount;
    uint32_t loopStamp = 0;
};

void OutlineTracer::IndexEdges()
{
    Vec2 minimum{DBL_MAX, DBL_MAX};
    Vec2 maximum{-DBL_MAX, -DBL_MAX};
    for (const Vec2& p : shape.points) {
        minimum = componentMin(minimum, p);
        maximum = componentMax(maximum, p);
    }
    builder.edgeIndex = QuadTree(Rect{minimum.x - indexMargin, minimum.y - indexMargin,
                                      maximum.x - minimum.x + 2.0 * indexMargin,
                                      maximum.y - minimum.y + 2.0 * indexMargin});
    for (size_t e = 0; e < shape.edges.size(); ++e)
        builder.edgeIndex.InsertSegment(e, P(shape.edges[e].first), P(shape.edges[e].second));

    const size_t n = shape.points.size();
    // Counts are stored one place to the right and then summed into start offsets. Edges (0, 1)
    // and (0, 2) give 0, 2, 1, 1 and then 0, 2, 3, 4, so point 0 owns entries 0 and 1 of
    // incidence.
    incidenceStart.assign(n + 1, 0);
    for (const Edge& e : shape.edges) {
        ++incidenceStart[e.first + 1];
        ++incidenceStart[e.second + 1];
    }
    for (size_t i = 0; i < n; ++i)
        incidenceStart[i + 1] += incidenceStart[i];
    incidence.resize(incidenceStart[n]);
    std::vector<uint32_t> fill(incidenceStart.begin(), incidenceStart.end() - 1);
    for (size_t e = 0; e < shape.edges.size(); ++e) {
        incidence[fill[shape.edges[e].first]++] = static_cast<uint32_t>(e);
        incidence[fill[shape.edges[e].second]++] = static_cast<uint32_t>(e);
    }
}

void OutlineTracer::EdgesAtVertex(uint32_t point, uint32_t except)
{
    candidates.clear();
    auto consider = [&](uint32_t e) {
        // The end test drops entries left behind by a split: the far end of a split edge still
        // lists the old number, which no longer reaches it.
        if (e != except && (shape.edges[e].first == point || shape.edges[e].second == point))
            candidates.push_back(e);
    };
    // Points appended by a split have no range in the flat list; their edges are found only in
    // extraIncidence.
    if (point + 1 < incidenceStart.size())
        for (uint32_t i = incidenceStart[point]; i < incidenceStart[point + 1]; ++i)
            consider(incidence[i]);
    if (auto it = extraIncidence.find(point); it != extraIncidence.end())
        for (uint32_t e : it->second)
            consider(e);
    // Ascending order also settles ties in TraceLoop, where the first of two equal angles wins and
    // so the lowest edge number is taken.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
}

OutlineTracer::Crossing OutlineTracer::FindNearestCrossing(uint32_t a, uint32_t b)
{
    Crossing best;
    double bestDistance = DBL_MAX;
    const Vec2 pa = P(a);
    const Vec2 pb = P(b);
    builder.edgeIndex.Query(segmentBox(pa, pb, indexMargin), queryHits);
    for (const QuadTreeEntry& hit : queryHits) {
        const uint32_t g = static_cast<uint32_t>(hit.item);
        const uint32_t g0 = shape.edges[g].first;
        const uint32_t g1 = shape.edges[g].second;
        // The query returns the segment's own edge as well. It goes on to CrossingOnEdge, which
        // rejects it as parallel to itself.
        const bool isSegment = Joins(g, a, b);
        const bool shares = g0 == a || g0 == b || g1 == a || g1 == b;
        Vec2 point;
        if (shares && !isSegment) {
            // An edge from one end of the segment counts only when it runs along the segment and ends on it.
            const uint32_t s = (g0 == a || g0 == b) ? g0 : g1;
            const uint32_t q = s == g0 ? g1 : g0;
            const uint32_t otherEnd = s == a ? b : a;
            // Edges that merely meet at the shared end are not crossings. What remains lies on the
            // same line and, after the angle test, points the same way: an angle near 0 or 2pi is
            // an overlap, one near pi leads away.
            if (cross(pb - pa, P(g0) - P(g1)) != 0.0)
                continue;
            const Vec2 toQ = P(s) - P(q);
            const Vec2 toOther = P(s) - P(otherEnd);
            if (!isZero(toOther) && !isZero(toQ)) {
                const double angle = TurnAngle(toQ, toOther);
                if (!(angle < collinearAngle || angle > 2.0 * std::numbers::pi - collinearAngle))
                    continue;
            }
            // Only a shorter edge ends inside the segment. From (0, 0) to (4, 0), an edge from (0,
            // 0) to (1, 0) stops the walk at (1, 0). A longer one passes through the far end and
            // is split when the walk arrives there.
            if (!(squaredDistance(P(g0), P(g1)) < squaredDistance(pa, pb)))
                continue;
            point = P(q);
        } else if (!CrossingOnEdge(pa, pb - pa, P(g0), P(g1), point)) {
            continue;
        }
        const double distance = squaredDistance(point, pa);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = {true, point, g};
        }
    }
    return best;
}

uint32_t OutlineTracer::AppendPoint(const Vec2& p)
{
    shape.points.push_back(p);
    return static_cast<uint32_t>(shape.points.size() - 1);
}

uint32_t OutlineTracer::SplitEdgeAtPoint(uint32_t edge, uint32_t v)
{
    // The old number keeps the half at its first end and a new edge takes the rest: with 12 edges,
    // splitting edge 7 = (2, 5) at 9 leaves 7 = (2, 9) and adds 12 = (9, 5). A split at an
    // existing end changes nothing and returns that end, which avoids edges without length.
    const uint32_t p = shape.edges[edge].first;
    const uint32_t q = shape.edges[edge].second;
    if (equal(P(v), P(p)))
        return p;
    if (equal(P(v), P(q)))
        return q;
    const uint32_t added = static_cast<uint32_t>(shape.edges.size());
    shape.edges[edge].second = v;
    shape.edges.emplace_back(v, q);
    builder.edgeIndex.SplitSegment(edge, added, P(p), P(q), P(v));
    AddIncidence(v, edge);
    AddIncidence(v, added);
    AddIncidence(q, added);
    return v;
}

uint32_t OutlineTracer::SplitAtCrossing(uint32_t e, uint32_t f, const Vec2& x)
{
    // If the crossing lies on an end of one edge, that vertex is reused and only the other edge is
    // split. A new point is added only when the crossing is inside both.
    for (uint32_t end : {shape.edges[e].first, shape.edges[e].second}) {
        if (equal(x, P(end))) {
            SplitEdgeAtPoint(f, end);
            return end;
        }
    }
    for (uint32_t end : {shape.edges[f].first, shape.edges[f].second}) {
        if (equal(x, P(end))) {
            SplitEdgeAtPoint(e, end);
            return end;
        }
    }
    const uint32_t v = AppendPoint(x);
    SplitEdgeAtPoint(e, v);
    SplitEdgeAtPoint(f, v);
    return v;
}

uint32_t OutlineTracer::FindEdgeBetween(uint32_t a, uint32_t b, uint32_t e) const
{
    // SplitAtCrossing appends at most two edges, first the rest of e and then the rest of f. The
    // piece between a and b is therefore e itself or one of the last two; if e = (3, 8) is walked
    // from 8, it is an appended one.
    const size_t count = shape.edges.size();
    if (e < count && Joins(e, a, b))
        return e;
    if (count < 3)
        return e;
    if (Joins(static_cast<uint32_t>(count - 1), a, b))
        return static_cast<uint32_t>(count - 1);
    if (Joins(static_cast<uint32_t>(count - 2), a, b))
        return static_cast<uint32_t>(count - 2);
    return e;
}

void OutlineTracer::SplitEdgesThroughVertex(uint32_t v)
{
    const Vec2 pv = P(v);
    // Splitting edges changes the index but not this list of hits.
    builder.edgeIndex.Query(squareAround(pv, indexMargin), queryHits);
    for (const QuadTreeEntry& hit : queryHits) {
        const uint32_t g = static_cast<uint32_t>(hit.item);
        const Vec2 g0 = P(shape.edges[g].first);
        const Vec2 g1 = P(shape.edges[g].second);
        // Both tests are exact: the vertex must lie on the edge's line and strictly between its
        // ends. Edges that already end at v are left alone, and those running through it become
        // choices for the next step.
        if ((g0.x - pv.x) * (g1.y - pv.y) != (g0.y - pv.y) * (g1.x - pv.x))
            continue;
        const bool inside = g0.x != g1.x ? (std::min(g0.x, g1.x) < pv.x && pv.x < std::max(g0.x, g1.x))
                                         : (std::min(g0.y, g1.y) < pv.y && pv.y < std::max(g0.y, g1.y));
        if (inside)
            SplitEdgeAtPoint(g, v);
    }
}

// A point may be passed at most twice in one loop.
bool OutlineTracer::CountVisit(uint32_t point)
{
    if (visitStamp.size() < shape.points.size()) {
        visitStamp.resize(shape.points.size(), 0);
        visitCount.resize(shape.points.size(), 0);
    }
    // A stale stamp means the count belongs to an earlier loop, so it restarts without clearing
    // the array for each loop. Stamps start at 1, which makes new entries of 0 stale too.
    if (visitStamp[point] != loopStamp) {
        visitStamp[point] = loopStamp;
        visitCount[point] = 0;
    }
    // The third visit fails the trace, which stops a walk that circles without meeting its start
    // again.
    if (visitCount[point] >= 2)
        return false;
    ++visitCount[point];
    return true;
}

bool OutlineTracer::TraceLoop(const Vec2& reference, uint32_t start)
{
    ++loopStamp;
    uint32_t current = start;
    Vec2 previousPosition = reference;
    uint32_t arrivedBy = noEdge;
    do {
        const Vec2 currentPosition = P(current);
        EdgesAtVertex(current, arrivedBy);
        uint32_t chosen = noEdge;
        bool straight = false;
        if (candidates.empty()) {
            if (arrivedBy == noEdge)
                return false;
            chosen = arrivedBy; // a dangling edge is walked out and back
        } else {
            const Vec2 travel = currentPosition - previousPosition;
            double bestAngle = DBL_MAX;
            for (uint32_t e : candidates) {
                // The edge direction is reversed, so small angles are right turns. Heading east,
                // an edge to the south gives pi/2, straight on pi, north 3pi/2 and straight back
                // 2pi. Taking the smallest keeps the walk on the right-hand border of the edges.
                const double angle = TurnAngle(travel, currentPosition - P(OtherEnd(e, current)));
                if (angle < bestAngle) {
                    bestAngle = angle;
                    chosen = e;
                }
            }
            // Without an arriving edge the step is never straight. This keeps the first segment of
            // a hole from extending the last segment of the loop before it.
            straight = arrivedBy != noEdge && bestAngle > std::numbers::pi - builder.straightTolerance &&
                       bestAngle < std::numbers::pi + builder.straightTolerance;
        }

        const uint32_t other = OtherEnd(chosen, current);
        uint32_t next;
        Vec2 nextPosition;
        // The chosen edge is followed only to the first crossing, where the next turn is decided
        // afresh. Walking past it would let loops cross.
        const Crossing crossing = FindNearestCrossing(current, other);
        if (!crossing.found) {
            SplitEdgesThroughVertex(other);
            next = other;
            nextPosition = P(other);
            arrivedBy = chosen;
        } else {
            next = SplitAtCrossing(chosen, crossing.edge, crossing.point);
            nextPosition = crossing.point;
            // The split may have given the walked piece another number. EdgesAtVertex must leave
            // out exactly that piece, or the walk could turn back along it.
            arrivedBy = FindEdgeBetween(current, next, chosen);
        }

        if (straight && !builder.segments.empty()) {
            builder.segments.back().end = nextPosition;
        } else {
            OutlineSegment segment;
            segment.start = currentPosition;
            segment.end = nextPosition;
            builder.segments.push_back(segment);
        }
        if (!CountVisit(next))
            return false;
        previousPosition = currentPosition;
        current = next;
    } while (current != start);
    return true;
}

void OutlineTracer::FloodFillCells(int column, int row)
{
    auto& cells = shape.cells;
    const int rows = static_cast<int>(cells.size());
    if (row < 0 || row >= rows || column < 0 || column >= static_cast<int>(cells[row].size()) ||
        cells[row][column] != 0)
        return;
    // An explicit stack keeps large regions from exhausting the call stack, and marking a cell
    // before pushing it ensures it is pushed once. Diagonal neighbours count, so regions touching
    // only at a corner are filled together.
    std::vector<std::pair<int, int>> pending{{column, row}};
    cells[row][column] = 1;
    while (!pending.empty()) {
        const auto [c, r] = pending.back();
        pending.pop_back();
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                const int nr = r + dr;
                const int nc = c + dc;
                if (nr < 0 || nr >= rows || nc < 0 || nc >= static_cast<int>(cells[nr].size()) ||
                    cells[nr][nc] != 0)
                    continue;
                cells[nr][nc] = 1;
                pending.emplace_back(nc, nr);
            }
        }
    }
}

void OutlineTracer::MarkOutsideCells()
{
    auto& cells = shape.cells;
    if (cells.empty() || cells[0].empty())
        return;
    const int rows = static_cast<int>(cells.size());
    const int columns = static_cast<int>(cells[0].size());
    // Every empty region that touches the border is filled, so a cell still 0 afterwards is
    // enclosed by occupied cells. Blocked or already filled starting cells return at once.
    for (int c = 0; c < columns; ++c) {
        FloodFillCells(c, 0);
        FloodFillCells(c, rows - 1);
    }
    for (int r = 1; r + 1 < rows; ++r) {
        FloodFillCells(0, r);
        FloodFillCells(columns - 1, r);
    }
}

bool OutlineTracer::FindUnmarkedCell(int& column, int& row) const
{
    const auto& cells = shape.cells;
    const int rows = static_cast<int>(cells.size());
    // A grid with fewer than three rows or columns has no inner cell, and border cells are already
    // non-zero by now.
    if (rows < 3 || cells[0].size() < 3)
        return false;
    const int columns = static_cast<int>(cells[0].size());
    for (int r = 1; r + 1 < rows; ++r) {
        for (int c = 1; c + 1 < columns && c < static_cast<int>(cells[r].size()); ++c) {
            if (cells[r][c] == 0) {
                column = c;
                row = r;
                return true;
            }
        }
    }
    return false;
}

bool OutlineTracer::OutlineHasSegment(const Vec2& a, const Vec2& b) const
{
    for (const OutlineSegment& s : builder.segments)
        if ((equal(s.start, a) && equal(s.end, b)) || (equal(s.start, b) && equal(s.end, a)))
            return true;
    return false;
}

bool OutlineTracer::FindHoleStart(int column, int row, Vec2& hit, uint32_t& start)
{
    if (shape.edges.empty())
        return false;
    const Vec2 centre{shape.gridOrigin.x + shape.cellSize.x * (column + 0.5),
                      shape.gridOrigin.y + shape.cellSize.y * (row + 0.5)};
    // The ray ends one unit left of the grid origin, so it spans every column between the cell and
    // the left border.
    const Vec2 target{shape.gridOrigin.x - 1.0, centre.y};

    // Nearest edge hit by the ray to the left; ties keep the lowest edge number.
    builder.edgeIndex.Query(segmentBox(centre, target, indexMargin), queryHits);
    std::sort(queryHits.begin(), queryHits.end(),
              [](const QuadTreeEntry& a, const QuadTreeEntry& b) { return a.item < b.item; });
    bool found = false;
    double bestDistance = DBL_MAX;
    uint32_t hitEdge = noEdge;
    const Vec2 d = target - centre;
    for (const QuadTreeEntry& entry : queryHits) {
        const uint32_t g = static_cast<uint32_t>(entry.item);
        Vec2 point;
        if (!CrossingOnEdge(centre, d, P(shape.edges[g].first), P(shape.edges[g].second), point))
            continue;
        const double distance = squaredDistance(point, centre);
        if (distance < bestDistance) {
            bestDistance = distance;
            hit = point;
            hitEdge = g;
            found = true;
        }
    }
    if (!found)
        return false;

    const uint32_t h0 = shape.edges[hitEdge].first;
    const uint32_t h1 = shape.edges[hitEdge].second;
    // The nearest edge already belongs to the outline, so no loop is started here; TraceHoles
    // still fills the region and moves on.
    if (OutlineHasSegment(P(h0), P(h1)))
        return false; // already part of a traced loop

    start = h0;
    if (notEqual(hit, centre)) {
        auto angleAt = [&](uint32_t end) {
            // Picks the end that has the hole on the right when walking from the hit. With the
            // hole to the right of a vertical edge, the upper end gives pi/2 and the lower one
            // 3pi/2, so the upper wins. An end lying on the hit gets 3pi and loses to the other.
            return equal(hit, P(end)) ? 3.0 * std::numbers::pi : TurnAngle(hit - P(end), centre - hit);
        };
        if (angleAt(h1) < angleAt(h0))
            start = h1;
    }

    uint32_t x;
    if (equal(hit, P(h0)))
        x = h0;
    else if (equal(hit, P(h1)))
        x = h1;
    else
        x = SplitEdgeAtPoint(hitEdge, AppendPoint(hit));
    // Another edge may cut the stretch between the hit and the chosen end. The walk then has to
    // start at that nearer crossing, as anything beyond it may border a different region.
    const Crossing crossing = FindNearestCrossing(x, start);
    if (crossing.found) {
        const uint32_t last = static_cast<uint32_t>(shape.edges.size() - 1);
        // After a split at the hit, the half towards h1 is the newest edge and the half towards h0
        // keeps the number hitEdge.
        const uint32_t piece = shape.edges[last].second == start ? last : hitEdge;
        start = SplitAtCrossing(piece, crossing.edge, crossing.point);
    }
    return true;
}

bool OutlineTracer::TraceHoles(std::vector<uint32_t>& loopStarts)
{
    MarkOutsideCells();
    int column = 0;
    int row = 0;
    while (FindUnmarkedCell(column, row)) {
        Vec2 hit;
        uint32_t start = 0;
        if (FindHoleStart(column, row, hit, start)) {
            loopStarts.push_back(static_cast<uint32_t>(builder.segments.size()));
            if (!TraceLoop(hit, start))
                return false;
        }
        // Runs whether or not a loop was traced. It clears the whole region, so the search gets a
        // new cell each time and ends.
        FloodFillCells(column, row);
    }
    return true;
}

} // namespace

double TurnAngle(const Vec2& u, const Vec2& w)
{
    // Larger than any real angle, so a direction without length loses each comparison for the
    // smallest turn.
    if (isZero(u) || isZero(w))
        return 3.0 * std::numbers::pi;
    double angle = std::atan2(cross(u, w), dot(u, w));
    // Moves the range of atan2 to (0, 2pi]: from (1, 0) to (0, -1), -pi/2 becomes 3pi/2. Equal
    // directions give 2pi rather than 0, which ranks turning back last in a trace.
    if (angle <= 0.0)
        angle += 2.0 * std::numbers::pi;
    return angle;
}

void MarkOutlineLoops(std::vector<OutlineSegment>& segments, const std::vector<uint32_t>& loopStarts)
{
    const size_t n = segments.size();
    for (OutlineSegment& s : segments) {
        s.isOuter = 0;
        s.loopLength = 0;
    }
    size_t begin = 0;
    // Runs once more than there are hole starts, as the outer loop comes before the first. With 10
    // segments and starts 4 and 7, segments 0, 4 and 7 get lengths 4, 3 and 3, and segments 0 to 3
    // are outer. Only a loop's first segment carries its length.
    for (size_t loop = 0; loop <= loopStarts.size(); ++loop) {
        const size_t end = std::min<size_t>(loop < loopStarts.size() ? loopStarts[loop] : n, n);
        if (begin < end) {
            segments[begin].loopLength = static_cast<uint32_t>(end - begin);
            if (loop == 0)
                for (size_t i = begin; i < end; ++i)
                    segments[i].isOuter = 1;
        }
        begin = std::max(begin, end);
    }
}

std::vector<OutlineSegment> BuildChartOutline(OutlineBuilder& builder, ChartShape& shape,
                                              std::vector<uint32_t>& loopStarts)
{
    loopStarts.clear();
    builder.segments.clear();
    WeldOutlineEdges(shape);
    OutlineTracer tracer(builder, shape);
    tracer.IndexEdges();
    if (shape.edges.size() < 3)
        return {};
    // The made-up previous position lies to the right, so the walk begins as if arriving
    // leftwards. The start point needs an edge after welding; without one the trace fails and the
    // result is empty.
    const Vec2 reference = shape.points[shape.startPoint] + Vec2{1.0, 0.0};
    if (!tracer.TraceLoop(reference, shape.startPoint)) {
        builder.segments.clear();
        return {};
    }
    if (!tracer.TraceHoles(loopStarts)) {
        builder.segments.clear();
        loopStarts.clear();
        return {};
    }
    MarkOutlineLoops(builder.segments, loopStarts);
    return builder.segments;
}

} // namespace StrandelVectorPacker
