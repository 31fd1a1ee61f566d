#include "LayoutChecker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace uvtest {

namespace {

struct UnionFind {
    std::vector<uint32_t> parent;
    explicit UnionFind(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0u); }
    uint32_t Find(uint32_t x)
    {
        while (parent[x] != x) {
            parent[x] = parent[parent[x]];
            x = parent[x];
        }
        return x;
    }
    void Join(uint32_t a, uint32_t b) { parent[Find(a)] = Find(b); }
};

struct Box {
    double minU, minV, maxU, maxV;
};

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
            if (length == 0.0)
                continue;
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
            if (maxA <= minB + tolerance || maxB <= minA + tolerance)
                return false;
        }
    }
    return true;
}

double PointSegmentDistance(const LayoutPoint& p, const LayoutPoint& a, const LayoutPoint& b)
{
    const double du = b.u - a.u, dv = b.v - a.v;
    const double lengthSquared = du * du + dv * dv;
    double t = lengthSquared > 0.0 ? ((p.u - a.u) * du + (p.v - a.v) * dv) / lengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.u - (a.u + t * du), p.v - (a.v + t * dv));
}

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
        boxes[t] = {boxes[t].minU - margin, boxes[t].minV - margin, boxes[t].maxU + margin, boxes[t].maxV + margin};
        all = {std::min(all.minU, boxes[t].minU), std::min(all.minV, boxes[t].minV),
               std::max(all.maxU, boxes[t].maxU), std::max(all.maxV, boxes[t].maxV)};
    }
    const double extent = std::max({all.maxU - all.minU, all.maxV - all.minV, 1e-12});
    const int cells = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(count))), 1, 1024);
    const double cellSize = extent / cells;
    auto cellOf = [&](double value, double origin) {
        return std::clamp(static_cast<int>((value - origin) / cellSize), 0, cells - 1);
    };
    std::unordered_map<int64_t, std::vector<uint32_t>> grid;
    for (size_t t = 0; t < count; ++t) {
        for (int y = cellOf(boxes[t].minV, all.minV); y <= cellOf(boxes[t].maxV, all.minV); ++y)
            for (int x = cellOf(boxes[t].minU, all.minU); x <= cellOf(boxes[t].maxU, all.minU); ++x)
                grid[static_cast<int64_t>(y) * cells + x].push_back(static_cast<uint32_t>(t));
    }
    std::unordered_set<uint64_t> seen;
    for (const auto& [cell, members] : grid) {
        for (size_t i = 0; i < members.size(); ++i) {
            for (size_t j = i + 1; j < members.size(); ++j) {
                const uint32_t a = std::min(members[i], members[j]);
                const uint32_t b = std::max(members[i], members[j]);
                if (layout.triangleChart[a] == layout.triangleChart[b])
                    continue;
                const Box& ba = boxes[a];
                const Box& bb = boxes[b];
                if (ba.maxU < bb.minU || bb.maxU < ba.minU || ba.maxV < bb.minV || bb.maxV < ba.minV)
                    continue;
                if (seen.insert((static_cast<uint64_t>(a) << 32) | b).second)
                    visit(a, b);
            }
        }
    }
}

} // namespace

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
        for (uint32_t k = 1; k + 1 < degree; ++k)
            layout.triangles.push_back(
                {resultIndices[corner], resultIndices[corner + k], resultIndices[corner + k + 1]});
        for (uint32_t k = 1; k < degree; ++k)
            islands.Join(resultIndices[corner], resultIndices[corner + k]);
        corner += degree;
    }
    std::unordered_map<uint32_t, uint32_t> chartOfRoot;
    for (const auto& triangle : layout.triangles) {
        const uint32_t root = islands.Find(triangle[0]);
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
    check.minU = check.minV = std::numeric_limits<double>::max();
    check.maxU = check.maxV = std::numeric_limits<double>::lowest();
    for (const auto& triangle : layout.triangles) {
        for (uint32_t i : triangle) {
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
    if (!check.allFinite)
        return check;
    ForCandidatePairs(layout, 0.0, [&](uint32_t a, uint32_t b) {
        const auto ca = Corners(layout, a);
        const auto cb = Corners(layout, b);
        if (std::fabs(SignedArea(ca[0], ca[1], ca[2])) > 0.0 && std::fabs(SignedArea(cb[0], cb[1], cb[2])) > 0.0 &&
            InteriorsOverlap(ca, cb, overlapTolerance))
            ++check.overlappingTrianglePairs;
    });
    return check;
}

double MinimumChartGap(const ResultLayout& layout, double searchRadius)
{
    double best = searchRadius;
    ForCandidatePairs(layout, searchRadius / 2.0, [&](uint32_t a, uint32_t b) {
        best = std::min(best, TriangleDistance(Corners(layout, a), Corners(layout, b)));
    });
    return best;
}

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
