/*
 * Clips a polygon to the unit square one side at a time and measures what remains. Each side first
 * gets its crossing points inserted, then loses the points beyond it, and the shortened list feeds
 * the next side.
 */
#include "Unwrapper/ClippedChartArea.h"

#include <iterator>

namespace StrandelUnwrapper {

std::optional<Vector2> IntersectWithEdge(int side, const Vector2& p, const Vector2& q)
{
    switch (side) {
    case ClipLeft:
        // A product of zero means an end lies on the side; it needs no crossing, since the removal
        // step keeps it.
        if (!(p.x * q.x < 0.0))
            return std::nullopt;
        // From (-1, 0) to (1, 1) the slope is 0.5, giving (0, 0.5).
        return Vector2{0.0, p.y != q.y ? p.y + (0.0 - p.x) * ((q.y - p.y) / (q.x - p.x)) : p.y};
    case ClipRight:
        if (!((q.x - 1.0) * (p.x - 1.0) < 0.0))
            return std::nullopt;
        return Vector2{1.0, p.y != q.y ? p.y + (1.0 - p.x) * ((q.y - p.y) / (q.x - p.x)) : p.y};
    case ClipBottom:
        if (!(p.y * q.y < 0.0))
            return std::nullopt;
        return Vector2{p.x != q.x ? p.x - p.y / ((q.y - p.y) / (q.x - p.x)) : p.x, 0.0};
    case ClipTop:
        if (!((q.y - 1.0) * (p.y - 1.0) < 0.0))
            return std::nullopt;
        return Vector2{p.x != q.x ? p.x - (p.y - 1.0) / ((q.y - p.y) / (q.x - p.x)) : p.x, 1.0};
    default:
        return std::nullopt;
    }
}

void RemoveOutsideEdge(int side, WorkingPolygon& polygon)
{
    polygon.remove_if([side](const Vector2& point) {
        switch (side) {
        case ClipLeft: return point.x < 0.0;
        case ClipRight: return point.x > 1.0;
        case ClipBottom: return point.y < 0.0;
        case ClipTop: return point.y > 1.0;
        default: return false;
        }
    });
}

void ClipAgainstEdge(int side, WorkingPolygon& polygon)
{
    if (polygon.empty())
        return;
    for (auto p = polygon.begin(); p != polygon.end();) {
        // Taken before the insertion, so the walk steps over the new crossing; for the last point
        // it is the end, and the closing edge's crossing is appended.
        auto q = std::next(p);
        const Vector2 next = q == polygon.end() ? polygon.front() : *q;
        if (const std::optional<Vector2> crossing = IntersectWithEdge(side, *p, next))
            polygon.insert(q, *crossing);
        p = q;
    }
    RemoveOutsideEdge(side, polygon);
}

void ClipPolygonToUnitSquare(WorkingPolygon& polygon)
{
    for (int side : {ClipLeft, ClipRight, ClipBottom, ClipTop})
        ClipAgainstEdge(side, polygon);
}

double PolygonListArea(const WorkingPolygon& polygon)
{
    if (polygon.empty())
        return 0.0;
    double sum = 0.0;
    for (auto a = polygon.begin(); a != polygon.end(); ++a) {
        auto b = std::next(a);
        const Vector2& next = b == polygon.end() ? polygon.front() : *b;
        sum += a->x * next.y - a->y * next.x;
    }
    // The absolute value makes winding irrelevant: the full unit square sums to 2 or -2, giving
    // area 1.
    return std::fabs(sum) * 0.5;
}

} // namespace StrandelUnwrapper
