#include "Unwrapper/EarClipping.h"

#include <algorithm>
#include <cmath>

namespace StrandelUnwrapper {

namespace {

// Ring corners live in one flat array and are linked in a cycle; clipping an ear unlinks its tip.
struct Node {
    uint32_t index = 0;
    double x = 0.0;
    double y = 0.0;
    uint32_t prev = 0;
    uint32_t next = 0;
    bool removed = false;
};

class EarClipper {
public:
    explicit EarClipper(const std::vector<Vector2>& ring);
    std::vector<uint32_t> Run();

private:
    // Twice the signed area of (p, q, r); negative for a counter-clockwise turn in earcut's convention, which
    // works on the ring after it has been brought into clockwise order.
    double Area(uint32_t p, uint32_t q, uint32_t r) const;
    bool Equals(uint32_t a, uint32_t b) const { return nodes[a].x == nodes[b].x && nodes[a].y == nodes[b].y; }
    bool IsEar(uint32_t ear) const;
    bool PointInTriangle(uint32_t a, uint32_t b, uint32_t c, uint32_t p) const;
    void Remove(uint32_t n);
    uint32_t FilterPoints(uint32_t start);
    uint32_t CureLocalIntersections(uint32_t start);
    void SplitEarcut(uint32_t start);
    void EarcutLinked(uint32_t ear, int pass);
    bool IsValidDiagonal(uint32_t a, uint32_t b) const;
    bool IntersectsPolygon(uint32_t a, uint32_t b) const;
    bool LocallyInside(uint32_t a, uint32_t b) const;
    bool MiddleInside(uint32_t a, uint32_t b) const;
    uint32_t SplitPolygon(uint32_t a, uint32_t b);
    uint32_t AddNode(uint32_t index, double x, double y);

    std::vector<Node> nodes;
    std::vector<uint32_t> triangles;
    uint32_t start = 0;
};

double SignedRingArea(const std::vector<Vector2>& ring)
{
    double sum = 0.0;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        sum += (ring[j].x - ring[i].x) * (ring[i].y + ring[j].y);
    return sum;
}

int Sign(double value) { return (value > 0.0) - (value < 0.0); }

bool OnSegment(const Node& p, const Node& q, const Node& r)
{
    return q.x <= std::max(p.x, r.x) && q.x >= std::min(p.x, r.x) && q.y <= std::max(p.y, r.y) &&
           q.y >= std::min(p.y, r.y);
}

} // namespace

EarClipper::EarClipper(const std::vector<Vector2>& ring)
{
    nodes.reserve(ring.size() * 2);
    // Earcut links the outer ring clockwise (positive area in its shoelace form).
    const bool clockwise = SignedRingArea(ring) > 0.0;
    const uint32_t count = static_cast<uint32_t>(ring.size());
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t i = clockwise ? k : count - 1 - k;
        AddNode(i, ring[i].x, ring[i].y);
    }
    for (uint32_t k = 0; k < count; ++k) {
        nodes[k].next = (k + 1) % count;
        nodes[k].prev = (k + count - 1) % count;
    }
    // A closing point equal to the first is dropped, as earcut does.
    if (count > 1 && Equals(0, count - 1))
        Remove(count - 1);
}

uint32_t EarClipper::AddNode(uint32_t index, double x, double y)
{
    Node node;
    node.index = index;
    node.x = x;
    node.y = y;
    nodes.push_back(node);
    return static_cast<uint32_t>(nodes.size() - 1);
}

std::vector<uint32_t> EarClipper::Run()
{
    if (nodes.size() < 3)
        return {};
    start = 0;
    if (nodes[start].next == nodes[start].prev)
        return {};
    triangles.reserve((nodes.size() - 2) * 3);
    EarcutLinked(start, 0);
    return std::move(triangles);
}

double EarClipper::Area(uint32_t p, uint32_t q, uint32_t r) const
{
    const Node& a = nodes[p];
    const Node& b = nodes[q];
    const Node& c = nodes[r];
    return (b.y - a.y) * (c.x - b.x) - (b.x - a.x) * (c.y - b.y);
}

void EarClipper::Remove(uint32_t n)
{
    nodes[nodes[n].next].prev = nodes[n].prev;
    nodes[nodes[n].prev].next = nodes[n].next;
    nodes[n].removed = true;
}

bool EarClipper::PointInTriangle(uint32_t a, uint32_t b, uint32_t c, uint32_t p) const
{
    const Node& A = nodes[a];
    const Node& B = nodes[b];
    const Node& C = nodes[c];
    const Node& P = nodes[p];
    return (C.x - P.x) * (A.y - P.y) >= (A.x - P.x) * (C.y - P.y) &&
           (A.x - P.x) * (B.y - P.y) >= (B.x - P.x) * (A.y - P.y) &&
           (B.x - P.x) * (C.y - P.y) >= (C.x - P.x) * (B.y - P.y);
}

// An ear is a convex corner whose triangle holds no other reflex corner of the ring. A corner that coincides
// with the ear's first corner (a self-touching outline) does not block it.
bool EarClipper::IsEar(uint32_t ear) const
{
    const uint32_t a = nodes[ear].prev;
    const uint32_t b = ear;
    const uint32_t c = nodes[ear].next;
    if (Area(a, b, c) >= 0.0)
        return false;
    for (uint32_t p = nodes[c].next; p != a; p = nodes[p].next) {
        if (Equals(p, a))
            continue;
        if (PointInTriangle(a, b, c, p) && Area(nodes[p].prev, p, nodes[p].next) >= 0.0)
            return false;
    }
    return true;
}

// Removes repeated and collinear corners; returns a corner still in the ring.
uint32_t EarClipper::FilterPoints(uint32_t first)
{
    uint32_t end = first;
    uint32_t p = first;
    bool again;
    do {
        again = false;
        if (Equals(p, nodes[p].next) || Area(nodes[p].prev, p, nodes[p].next) == 0.0) {
            const uint32_t prev = nodes[p].prev;
            Remove(p);
            p = end = prev;
            if (p == nodes[p].next)
                break;
            again = true;
        } else {
            p = nodes[p].next;
        }
    } while (again || p != end);
    return end;
}

void EarClipper::EarcutLinked(uint32_t ear, int pass)
{
    uint32_t stop = ear;
    while (nodes[ear].prev != nodes[ear].next) {
        const uint32_t prev = nodes[ear].prev;
        const uint32_t next = nodes[ear].next;
        if (IsEar(ear)) {
            triangles.push_back(nodes[prev].index);
            triangles.push_back(nodes[ear].index);
            triangles.push_back(nodes[next].index);
            Remove(ear);
            // Skipping the next corner gives fewer sliver triangles.
            ear = nodes[next].next;
            stop = nodes[next].next;
            continue;
        }
        ear = next;
        if (ear == stop) {
            // No ear left in this round: clean up, then cure small self-intersections, then split.
            if (pass == 0) {
                EarcutLinked(FilterPoints(ear), 1);
            } else if (pass == 1) {
                ear = CureLocalIntersections(FilterPoints(ear));
                EarcutLinked(ear, 2);
            } else if (pass == 2) {
                SplitEarcut(ear);
            }
            break;
        }
    }
}

bool SegmentsIntersect(const Node& p1, const Node& q1, const Node& p2, const Node& q2)
{
    auto area = [](const Node& p, const Node& q, const Node& r) {
        return (q.y - p.y) * (r.x - q.x) - (q.x - p.x) * (r.y - q.y);
    };
    const int o1 = Sign(area(p1, q1, p2));
    const int o2 = Sign(area(p1, q1, q2));
    const int o3 = Sign(area(p2, q2, p1));
    const int o4 = Sign(area(p2, q2, q1));
    if (o1 != o2 && o3 != o4)
        return true;
    if (o1 == 0 && OnSegment(p1, p2, q1))
        return true;
    if (o2 == 0 && OnSegment(p1, q2, q1))
        return true;
    if (o3 == 0 && OnSegment(p2, p1, q2))
        return true;
    if (o4 == 0 && OnSegment(p2, q1, q2))
        return true;
    return false;
}

// Where two neighbouring edges cross (a-b and c-d with b and c adjacent), cut off the small triangle.
uint32_t EarClipper::CureLocalIntersections(uint32_t first)
{
    uint32_t p = first;
    do {
        const uint32_t a = nodes[p].prev;
        const uint32_t b = nodes[nodes[p].next].next;
        if (!Equals(a, b) && SegmentsIntersect(nodes[a], nodes[p], nodes[nodes[p].next], nodes[b]) &&
            LocallyInside(a, b) && LocallyInside(b, a)) {
            triangles.push_back(nodes[a].index);
            triangles.push_back(nodes[p].index);
            triangles.push_back(nodes[b].index);
            Remove(p);
            Remove(nodes[p].next);
            p = first = b;
        }
        p = nodes[p].next;
    } while (p != first);
    return FilterPoints(p);
}

// Last resort: find a diagonal that splits the ring into two and triangulate both halves.
void EarClipper::SplitEarcut(uint32_t first)
{
    uint32_t a = first;
    do {
        uint32_t b = nodes[nodes[a].next].next;
        while (b != nodes[a].prev) {
            if (nodes[a].index != nodes[b].index && IsValidDiagonal(a, b)) {
                uint32_t c = SplitPolygon(a, b);
                a = FilterPoints(a);
                c = FilterPoints(c);
                EarcutLinked(a, 0);
                EarcutLinked(c, 0);
                return;
            }
            b = nodes[b].next;
        }
        a = nodes[a].next;
    } while (a != first);
}

bool EarClipper::IsValidDiagonal(uint32_t a, uint32_t b) const
{
    const uint32_t an = nodes[a].next;
    const uint32_t ap = nodes[a].prev;
    const uint32_t bn = nodes[b].next;
    const uint32_t bp = nodes[b].prev;
    if (nodes[an].index == nodes[b].index || nodes[ap].index == nodes[b].index || IntersectsPolygon(a, b))
        return false;
    const bool visible = LocallyInside(a, b) && LocallyInside(b, a) && MiddleInside(a, b) &&
                         (Area(ap, a, bp) != 0.0 || Area(a, bp, b) != 0.0);
    const bool zeroLength = Equals(a, b) && Area(ap, a, an) > 0.0 && Area(bp, b, bn) > 0.0;
    return visible || zeroLength;
}

bool EarClipper::IntersectsPolygon(uint32_t a, uint32_t b) const
{
    uint32_t p = a;
    do {
        const uint32_t q = nodes[p].next;
        if (nodes[p].index != nodes[a].index && nodes[q].index != nodes[a].index &&
            nodes[p].index != nodes[b].index && nodes[q].index != nodes[b].index &&
            SegmentsIntersect(nodes[p], nodes[q], nodes[a], nodes[b]))
            return true;
        p = q;
    } while (p != a);
    return false;
}

bool EarClipper::LocallyInside(uint32_t a, uint32_t b) const
{
    const uint32_t ap = nodes[a].prev;
    const uint32_t an = nodes[a].next;
    return Area(ap, a, an) < 0.0 ? Area(a, b, an) >= 0.0 && Area(a, ap, b) >= 0.0
                                 : Area(a, b, ap) < 0.0 || Area(a, an, b) < 0.0;
}

bool EarClipper::MiddleInside(uint32_t a, uint32_t b) const
{
    bool inside = false;
    const double px = (nodes[a].x + nodes[b].x) / 2.0;
    const double py = (nodes[a].y + nodes[b].y) / 2.0;
    uint32_t p = a;
    do {
        const Node& P = nodes[p];
        const Node& N = nodes[P.next];
        if (((P.y > py) != (N.y > py)) && N.y != P.y && (px < (N.x - P.x) * (py - P.y) / (N.y - P.y) + P.x))
            inside = !inside;
        p = P.next;
    } while (p != a);
    return inside;
}

// Links a to b with a bridge; the part starting at a's copy becomes a ring of its own. Returns that copy.
uint32_t EarClipper::SplitPolygon(uint32_t a, uint32_t b)
{
    const uint32_t a2 = AddNode(nodes[a].index, nodes[a].x, nodes[a].y);
    const uint32_t b2 = AddNode(nodes[b].index, nodes[b].x, nodes[b].y);
    const uint32_t an = nodes[a].next;
    const uint32_t bp = nodes[b].prev;

    nodes[a].next = b;
    nodes[b].prev = a;

    nodes[a2].next = an;
    nodes[an].prev = a2;

    nodes[b2].next = a2;
    nodes[a2].prev = b2;

    nodes[bp].next = b2;
    nodes[b2].prev = bp;
    return b2;
}

std::vector<uint32_t> EarcutRing(const std::vector<Vector2>& ring)
{
    if (ring.size() < 3)
        return {};
    for (const Vector2& point : ring) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            return {};
    }
    EarClipper clipper(ring);
    return clipper.Run();
}

} // namespace StrandelUnwrapper
