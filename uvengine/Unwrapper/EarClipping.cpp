#include "Unwrapper/EarClipping.h"

#include <algorithm>
#include <cmath>

namespace StrandelUnwrapper {

namespace {

// Rings of more corners than this get the grid index.
constexpr size_t IndexedRingSize = 80;

// Ring corners live in one flat array and are linked in a cycle; clipping an ear unlinks its tip.
struct Node {
    uint32_t index = 0;
    double x = 0.0;
    double y = 0.0;
    uint32_t prev = 0;
    uint32_t next = 0;
    bool removed = false;
};

// Only reflex (or flat) corners can block an ear, and clipping only ever turns reflex corners convex. So a
// ring's index is a uniform grid over its reflex corners, of about one corner per cell, built when the ring's
// clipping starts; corners found removed or no longer reflex are dropped from their cell as a test meets them.
struct ReflexGrid {
    uint32_t side = 0;  // cells per row and column; 0: no reflex corner
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    double cellsPerUnit = 0.0;
    std::vector<uint32_t> cellStart;  // side * side + 1 offsets into items
    std::vector<uint32_t> cellCount;  // live entries at the front of each cell
    std::vector<uint32_t> items;

    uint32_t Cell(double value, double origin) const
    {
        const double cell = (value - origin) * cellsPerUnit;
        return cell <= 0.0 ? 0 : std::min(side - 1, static_cast<uint32_t>(cell));
    }
};

constexpr uint32_t NoNode = UINT32_MAX;
constexpr uint32_t EarFound = UINT32_MAX - 1;
constexpr uint32_t NotConvex = UINT32_MAX - 2;

// Thrown when one ring has used up its work; Run turns it into the empty result.
struct WorkLimitReached {};

// A ring left to clip, and how far the clipping of it has come: 0 plain, 1 after filtering, 2 after curing.
struct RingJob {
    uint32_t ear;
    int pass;
};

class EarClipper {
public:
    explicit EarClipper(const std::vector<Vector2>& ring);
    // Empty when the work limit was reached.
    std::vector<uint32_t> Run(bool& workLimitReached);

private:
    // Twice the signed area of (p, q, r); negative for a counter-clockwise turn in earcut's convention, which
    // works on the ring after it has been brought into clockwise order.
    double Area(uint32_t p, uint32_t q, uint32_t r) const;
    bool Equals(uint32_t a, uint32_t b) const { return nodes[a].x == nodes[b].x && nodes[a].y == nodes[b].y; }
    bool IsEar(uint32_t ear);
    uint32_t EarBlocker(uint32_t ear);
    uint32_t ClipByQueue(uint32_t first);
    bool BlocksEar(uint32_t p, uint32_t a, uint32_t b, uint32_t c) const;
    bool PointInTriangle(uint32_t a, uint32_t b, uint32_t c, uint32_t p) const;
    void IndexRing(uint32_t first);
    void Spend(uint64_t units)
    {
        work += units;
        if (work > workLimit)
            throw WorkLimitReached{};
    }
    void Remove(uint32_t n);
    uint32_t FilterPoints(uint32_t start);
    uint32_t CureLocalIntersections(uint32_t start);
    void SplitEarcut(uint32_t start);
    void EarcutLinked(uint32_t ear, int pass);
    void NextPass(uint32_t ear, int pass);
    bool IsValidDiagonal(uint32_t a, uint32_t b);
    bool IntersectsPolygon(uint32_t a, uint32_t b);
    bool LocallyInside(uint32_t a, uint32_t b) const;
    bool MiddleInside(uint32_t a, uint32_t b);
    uint32_t SplitPolygon(uint32_t a, uint32_t b);
    uint32_t AddNode(uint32_t index, double x, double y);

    std::vector<Node> nodes;
    std::vector<uint32_t> triangles;
    std::vector<RingJob> jobs;
    ReflexGrid grid;
    uint32_t start = 0;
    bool indexed = false;
    uint64_t work = 0;
    uint64_t workLimit = 0;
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

    workLimit = EarClippingWorkLimit(count);
    indexed = count > IndexedRingSize;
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

std::vector<uint32_t> EarClipper::Run(bool& workLimitReached)
{
    workLimitReached = false;
    if (nodes.size() < 3)
        return {};
    start = 0;
    if (nodes[start].next == nodes[start].prev)
        return {};
    triangles.reserve((nodes.size() - 2) * 3);
    // Rings split by a diagonal wait on a stack rather than in recursion, so a long chain of splits cannot
    // exhaust the call stack.
    jobs.push_back({start, 0});
    try {
        while (!jobs.empty()) {
            const RingJob job = jobs.back();
            jobs.pop_back();
            EarcutLinked(job.ear, job.pass);
        }
    } catch (const WorkLimitReached&) {
        workLimitReached = true;
        return {};
    }
    return std::move(triangles);
}

void EarClipper::IndexRing(uint32_t first)
{
    std::vector<uint32_t> reflex;
    uint32_t p = first;
    do {
        if (Area(nodes[p].prev, p, nodes[p].next) >= 0.0)
            reflex.push_back(p);
        p = nodes[p].next;
    } while (p != first);
    Spend(reflex.size() + 1);
    grid.side = 0;
    if (reflex.empty())
        return;

    grid.minX = grid.maxX = nodes[reflex.front()].x;
    grid.minY = grid.maxY = nodes[reflex.front()].y;
    for (uint32_t r : reflex) {
        grid.minX = std::min(grid.minX, nodes[r].x);
        grid.minY = std::min(grid.minY, nodes[r].y);
        grid.maxX = std::max(grid.maxX, nodes[r].x);
        grid.maxY = std::max(grid.maxY, nodes[r].y);
    }
    grid.side = static_cast<uint32_t>(std::ceil(std::sqrt(static_cast<double>(reflex.size()))));
    const double size = std::max(grid.maxX - grid.minX, grid.maxY - grid.minY);
    grid.cellsPerUnit = size > 0.0 && std::isfinite(size) ? grid.side / size : 0.0;

    const size_t cells = static_cast<size_t>(grid.side) * grid.side;
    grid.cellStart.assign(cells + 1, 0);
    grid.cellCount.assign(cells, 0);
    auto cellOf = [this](uint32_t r) {
        return static_cast<size_t>(grid.Cell(nodes[r].y, grid.minY)) * grid.side + grid.Cell(nodes[r].x, grid.minX);
    };
    for (uint32_t r : reflex)
        ++grid.cellCount[cellOf(r)];
    for (size_t k = 0; k < cells; ++k)
        grid.cellStart[k + 1] = grid.cellStart[k] + grid.cellCount[k];
    grid.items.resize(reflex.size());
    std::vector<uint32_t> fill(grid.cellStart.begin(), grid.cellStart.end() - 1);
    for (uint32_t r : reflex)
        grid.items[fill[cellOf(r)]++] = r;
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
    Node& node = nodes[n];
    nodes[node.next].prev = node.prev;
    nodes[node.prev].next = node.next;
    node.removed = true;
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
bool EarClipper::BlocksEar(uint32_t p, uint32_t a, uint32_t b, uint32_t c) const
{
    return p != a && p != b && p != c && !Equals(p, a) && PointInTriangle(a, b, c, p) &&
           Area(nodes[p].prev, p, nodes[p].next) >= 0.0;
}

bool EarClipper::IsEar(uint32_t ear)
{
    const uint32_t a = nodes[ear].prev;
    const uint32_t b = ear;
    const uint32_t c = nodes[ear].next;
    if (Area(a, b, c) >= 0.0)
        return false;
    for (uint32_t p = nodes[c].next; p != a; p = nodes[p].next) {
        Spend(1);
        if (BlocksEar(p, a, b, c))
            return false;
    }
    return true;
}

// The same test over the reflex corners in the grid cells that the ear's triangle crosses. Returns EarFound,
// NotConvex, or the corner that blocks the ear.
uint32_t EarClipper::EarBlocker(uint32_t ear)
{
    const uint32_t a = nodes[ear].prev;
    const uint32_t b = ear;
    const uint32_t c = nodes[ear].next;
    if (Area(a, b, c) >= 0.0)
        return NotConvex;
    if (grid.side == 0)
        return EarFound;
    const Node& A = nodes[a];
    const Node& B = nodes[b];
    const Node& C = nodes[c];
    const double x0 = std::min({A.x, B.x, C.x});
    const double y0 = std::min({A.y, B.y, C.y});
    const double x1 = std::max({A.x, B.x, C.x});
    const double y1 = std::max({A.y, B.y, C.y});
    if (x1 < grid.minX || x0 > grid.maxX || y1 < grid.minY || y0 > grid.maxY)
        return EarFound;
    const uint32_t cy0 = grid.Cell(y0, grid.minY), cy1 = grid.Cell(y1, grid.minY);
    // Row by row, only the cells that the triangle itself crosses: a thin diagonal ear has a large box.
    const double margin = 1e-9 * std::max(grid.maxX - grid.minX, grid.maxY - grid.minY);
    const Node* corners[3] = {&A, &B, &C};
    for (uint32_t cy = cy0; cy <= cy1; ++cy) {
        const double rowLow = grid.cellsPerUnit > 0.0 ? std::max(y0, grid.minY + cy / grid.cellsPerUnit) : y0;
        const double rowHigh = grid.cellsPerUnit > 0.0 ? std::min(y1, grid.minY + (cy + 1) / grid.cellsPerUnit) : y1;
        double rowX0 = x1, rowX1 = x0;
        for (int e = 0; e < 3; ++e) {
            const Node& P = *corners[e];
            const Node& Q = *corners[(e + 1) % 3];
            const double low = std::max(rowLow, std::min(P.y, Q.y));
            const double high = std::min(rowHigh, std::max(P.y, Q.y));
            if (low > high)
                continue;
            for (double y : {low, high}) {
                const double x = P.y == Q.y ? P.x : P.x + (Q.x - P.x) * (y - P.y) / (Q.y - P.y);
                rowX0 = std::min(rowX0, x);
                rowX1 = std::max(rowX1, x);
            }
            if (P.y == Q.y) {
                rowX0 = std::min(rowX0, Q.x);
                rowX1 = std::max(rowX1, Q.x);
            }
        }
        if (rowX0 > rowX1)
            continue;
        const uint32_t cx0 = grid.Cell(std::max(x0, rowX0 - margin), grid.minX);
        const uint32_t cx1 = grid.Cell(std::min(x1, rowX1 + margin), grid.minX);
        for (uint32_t cx = cx0; cx <= cx1; ++cx) {
            const size_t cell = static_cast<size_t>(cy) * grid.side + cx;
            uint32_t* items = grid.items.data() + grid.cellStart[cell];
            uint32_t& count = grid.cellCount[cell];
            Spend(1);
            for (uint32_t k = 0; k < count;) {
                Spend(1);
                const uint32_t p = items[k];
                const Node& P = nodes[p];
                if (P.removed || Area(P.prev, p, P.next) < 0.0) {
                    items[k] = items[--count];
                    continue;
                }
                if (P.x >= x0 && P.x <= x1 && P.y >= y0 && P.y <= y1 && BlocksEar(p, a, b, c))
                    return p;
                ++k;
            }
        }
    }
    return EarFound;
}

// Ear clipping driven by a queue of candidate corners instead of walks around the ring, for rings where the
// walk finds few ears per round (combs, spirals). A corner that is no ear can become one only when one of its
// neighbours is clipped (it is queued again then) or when the reflex corner that blocked it turns convex (each
// reflex corner keeps the list of corners it blocked). Returns a corner of what is left when no ear remains,
// NoNode when the ring is used up.
uint32_t EarClipper::ClipByQueue(uint32_t first)
{
    std::vector<uint32_t> queue;
    std::vector<uint8_t> queued(nodes.size(), 0);
    std::vector<uint32_t> blockedHead(nodes.size(), NoNode);
    std::vector<std::pair<uint32_t, uint32_t>> blocked;  // corner, next entry of the same blocker
    auto enqueue = [&](uint32_t n) {
        if (!queued[n]) {
            queued[n] = 1;
            queue.push_back(n);
        }
    };
    uint32_t p = first;
    do {
        enqueue(p);
        p = nodes[p].next;
    } while (p != first);

    uint32_t alive = first;
    for (size_t head = 0; head < queue.size(); ++head) {
        const uint32_t ear = queue[head];
        queued[ear] = 0;
        if (nodes[ear].removed)
            continue;
        if (nodes[ear].prev == nodes[ear].next)
            return NoNode;
        Spend(1);
        alive = ear;
        const uint32_t blocker = EarBlocker(ear);
        if (blocker == NotConvex)
            continue;
        if (blocker != EarFound) {
            blocked.emplace_back(ear, blockedHead[blocker]);
            blockedHead[blocker] = static_cast<uint32_t>(blocked.size() - 1);
            continue;
        }
        const uint32_t prev = nodes[ear].prev;
        const uint32_t next = nodes[ear].next;
        triangles.push_back(nodes[prev].index);
        triangles.push_back(nodes[ear].index);
        triangles.push_back(nodes[next].index);
        Remove(ear);
        alive = prev;
        for (uint32_t n : {prev, next}) {
            enqueue(n);
            if (Area(nodes[n].prev, n, nodes[n].next) < 0.0) {
                for (uint32_t e = blockedHead[n]; e != NoNode; e = blocked[e].second)
                    enqueue(blocked[e].first);
                blockedHead[n] = NoNode;
            }
        }
    }
    return nodes[alive].prev == nodes[alive].next ? NoNode : alive;
}

// Removes repeated and collinear corners; returns a corner still in the ring.
uint32_t EarClipper::FilterPoints(uint32_t first)
{
    uint32_t end = first;
    uint32_t p = first;
    bool again;
    do {
        Spend(1);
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
    if (pass == 0 && indexed)
        IndexRing(ear);
    // The walk suits most rings and cuts few slivers; where it keeps going round without finding ears, the
    // queue takes over.
    uint64_t steps = 0;
    uint64_t walkLimit = 0;
    if (indexed) {
        uint32_t p = ear;
        do {
            ++walkLimit;
            p = nodes[p].next;
        } while (p != ear);
        Spend(walkLimit);
        walkLimit *= 4;
    }
    uint32_t stop = ear;
    while (nodes[ear].prev != nodes[ear].next) {
        Spend(1);
        if (indexed && ++steps > walkLimit) {
            ear = ClipByQueue(ear);
            if (ear != NoNode)
                NextPass(ear, pass);
            return;
        }
        const uint32_t prev = nodes[ear].prev;
        const uint32_t next = nodes[ear].next;
        if (indexed ? EarBlocker(ear) == EarFound : IsEar(ear)) {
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
            NextPass(ear, pass);
            break;
        }
    }
}

// No ear left in this round: clean up, then cure small self-intersections, then split.
void EarClipper::NextPass(uint32_t ear, int pass)
{
    if (pass == 0)
        jobs.push_back({FilterPoints(ear), 1});
    else if (pass == 1)
        jobs.push_back({CureLocalIntersections(FilterPoints(ear)), 2});
    else
        SplitEarcut(ear);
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
        Spend(1);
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
            Spend(1);
            if (nodes[a].index != nodes[b].index && IsValidDiagonal(a, b)) {
                uint32_t c = SplitPolygon(a, b);
                a = FilterPoints(a);
                c = FilterPoints(c);
                // The part at a is clipped first.
                jobs.push_back({c, 0});
                jobs.push_back({a, 0});
                return;
            }
            b = nodes[b].next;
        }
        a = nodes[a].next;
    } while (a != first);
}

bool EarClipper::IsValidDiagonal(uint32_t a, uint32_t b)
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

bool EarClipper::IntersectsPolygon(uint32_t a, uint32_t b)
{
    uint32_t p = a;
    do {
        Spend(1);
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

bool EarClipper::MiddleInside(uint32_t a, uint32_t b)
{
    bool inside = false;
    const double px = (nodes[a].x + nodes[b].x) / 2.0;
    const double py = (nodes[a].y + nodes[b].y) / 2.0;
    uint32_t p = a;
    do {
        Spend(1);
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

uint64_t EarClippingWorkLimit(size_t corners)
{
    return 4'000'000 + 200 * static_cast<uint64_t>(corners);
}

std::vector<uint32_t> EarcutRing(const std::vector<Vector2>& ring, bool* workLimitReached)
{
    bool limitReached = false;
    std::vector<uint32_t> triangles;
    if (ring.size() >= 3 && std::all_of(ring.begin(), ring.end(), [](const Vector2& point) {
            return std::isfinite(point.x) && std::isfinite(point.y);
        })) {
        EarClipper clipper(ring);
        triangles = clipper.Run(limitReached);
    }
    if (workLimitReached != nullptr)
        *workLimitReached = limitReached;
    return triangles;
}

} // namespace StrandelUnwrapper
