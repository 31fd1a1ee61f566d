#include "packer/OutlineInflation.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace StrandelVectorPacker {

namespace {

constexpr double straightWindow = 0.005;

struct IntegerFrame {
    Vec2 origin;
    double scale = 1.0;

    ClipperLib::IntPoint ToInteger(const Vec2& p) const
    {
        return {static_cast<ClipperLib::cInt>((p.x - origin.x) * scale),
                static_cast<ClipperLib::cInt>((p.y - origin.y) * scale)};
    }
    Vec2 ToPoint(const ClipperLib::IntPoint& p) const
    {
        return {static_cast<double>(p.X) / scale + origin.x, static_cast<double>(p.Y) / scale + origin.y};
    }
};

bool IsStraight(const Vec2& u, const Vec2& v)
{
    if (isZero(u) || isZero(v))
        return true;
    const double angle = std::atan2(u.x * v.y - v.x * u.y, u.x * v.x + u.y * v.y);
    return angle > std::numbers::pi - straightWindow && angle < std::numbers::pi + straightWindow;
}

ClipperLib::Paths OutlinePaths(const std::vector<OutlineSegment>& outline, const std::vector<uint32_t>& loopStarts,
                               const IntegerFrame& frame)
{
    ClipperLib::Paths paths;
    const size_t count = outline.size();
    for (size_t r = 0; r <= loopStarts.size(); ++r) {
        const size_t begin = r == 0 ? 0 : loopStarts[r - 1];
        const size_t end = r < loopStarts.size() ? loopStarts[r] : count;
        ClipperLib::Path path;
        for (size_t i = begin; i < end && i < count; ++i)
            path.push_back(frame.ToInteger(outline[i].start));
        paths.push_back(std::move(path));
    }
    return paths;
}

// Turns closer than this (as the sine of the angle) to going straight back count as the tip of a spike.
constexpr double spikeSine = 1e-6;

// A loop that runs out along a line and back (a triangle without area hanging off a chart, for example) turns
// by 180 degrees at the tip. The offsetting library caps such a tip on the side that the rounding of its
// coordinates suggests, inwards as often as outwards, and the padding around the tip is lost. A tiny square
// end of half-width capHalfWidth turns the tip into two ordinary corners that are padded outwards.
void CapSpikeTips(ClipperLib::Path& path, double capHalfWidth)
{
    path.erase(std::unique(path.begin(), path.end()), path.end());
    while (path.size() > 1 && path.front() == path.back())
        path.pop_back();
    const size_t n = path.size();
    if (n < 3)
        return;
    // Counter-clockwise loops leave along the right side of the spike and come back along its left.
    const double side = ClipperLib::Orientation(path) ? -1.0 : 1.0;
    ClipperLib::Path capped;
    capped.reserve(n);
    for (size_t j = 0; j < n; ++j) {
        const ClipperLib::IntPoint& a = path[(j + n - 1) % n];
        const ClipperLib::IntPoint& p = path[j];
        const ClipperLib::IntPoint& b = path[(j + 1) % n];
        const Vec2 in{static_cast<double>(p.X - a.X), static_cast<double>(p.Y - a.Y)};
        const Vec2 out{static_cast<double>(b.X - p.X), static_cast<double>(b.Y - p.Y)};
        const double lengths = std::sqrt(dot(in, in) * dot(out, out));
        if (!(lengths > 0.0) || dot(in, out) >= 0.0 || std::abs(cross(in, out)) > spikeSine * lengths) {
            capped.push_back(p);
            continue;
        }
        const Vec2 d = normalize(in);
        const Vec2 left{-d.y, d.x};
        const Vec2 tip{static_cast<double>(p.X) + d.x * capHalfWidth, static_cast<double>(p.Y) + d.y * capHalfWidth};
        for (double s : {side, -side}) {
            const Vec2 corner = tip + left * (s * capHalfWidth);
            capped.push_back({static_cast<ClipperLib::cInt>(std::llround(corner.x)),
                              static_cast<ClipperLib::cInt>(std::llround(corner.y))});
        }
    }
    path = std::move(capped);
}

// A counter-clockwise rectangle around the outline's points, at least degenerateHalfWidth from them on every
// side, for outlines that enclose no area (a point, or a line whose ends are the extreme points).
std::vector<OutlineSegment> WidenedOutline(const std::vector<OutlineSegment>& outline)
{
    Vec2 a = outline.front().start;
    for (const OutlineSegment& s : outline)
        for (const Vec2& p : {s.start, s.end})
            if (less(p, a))
                a = p;
    Vec2 b = a;
    double farthest = 0.0;
    for (const OutlineSegment& s : outline) {
        for (const Vec2& p : {s.start, s.end}) {
            const double d = squaredDistance(p, a);
            if (d > farthest) {
                farthest = d;
                b = p;
            }
        }
    }
    Vec2 along = normalize(b - a);
    if (isZero(along))
        along = {1.0, 0.0};
    const Vec2 across{-along.y, along.x};
    const Vec2 da = along * degenerateHalfWidth;
    const Vec2 dn = across * degenerateHalfWidth;
    const Vec2 corners[4] = {a - da - dn, b + da - dn, b + da + dn, a - da + dn};
    std::vector<OutlineSegment> rectangle(4);
    for (int i = 0; i < 4; ++i) {
        rectangle[i].start = corners[i];
        rectangle[i].end = corners[(i + 1) % 4];
        rectangle[i].isOuter = 1;
    }
    rectangle[0].loopLength = 4;
    return rectangle;
}

ClipperLib::Paths OffsetPaths(const ClipperLib::Paths& paths, double delta)
{
    ClipperLib::ClipperOffset offset(2.0, 0.25);
    offset.AddPaths(paths, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths solution;
    offset.Execute(solution, delta);
    return solution;
}

// The library's path order is arbitrary: the outer loop is the largest counter-clockwise path. Returns
// paths.size() when there is none.
size_t LargestCounterClockwisePath(const ClipperLib::Paths& paths)
{
    size_t outer = paths.size();
    double outerArea = 0.0;
    for (size_t i = 0; i < paths.size(); ++i) {
        const double area = ClipperLib::Area(paths[i]);
        if (area > outerArea) {
            outerArea = area;
            outer = i;
        }
    }
    return outer;
}

// Appends one loop of the offset result, merging nearly straight vertices.
void AppendLoop(const ClipperLib::Path& path, const IntegerFrame& frame, bool outer, std::vector<OutlineSegment>& out)
{
    const size_t loopBegin = out.size();
    const Vec2 first = frame.ToPoint(path[0]);
    Vec2 previous = first;
    for (size_t i = 1; i < path.size(); ++i) {
        const Vec2 p = frame.ToPoint(path[i]);
        bool extend = false;
        if (out.size() > loopBegin) {
            extend = IsStraightTurn(previous, p, previous, out.back().start) != 0.0;
        }
        if (extend) {
            out.back().end = p;
        } else {
            OutlineSegment segment;
            segment.start = previous;
            segment.end = p;
            out.push_back(segment);
        }
        previous = p;
    }
    OutlineSegment closing;
    closing.start = previous;
    closing.end = first;
    out.push_back(closing);
    out[loopBegin].loopLength = static_cast<uint32_t>(out.size() - loopBegin);
    for (size_t i = loopBegin; i < out.size(); ++i)
        out[i].isOuter = outer ? 1 : 0;
}

} // namespace

double IsStraightTurn(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d)
{
    return IsStraight({a.x - b.x, b.y - a.y}, {c.x - d.x, d.y - c.y}) ? 1.0 : 0.0;
}

std::vector<OutlineSegment> InflateChartOutlines(OffsetDistance distance, const std::vector<OutlineSegment>& outline,
                                                 const std::vector<uint32_t>& loopStarts, Vec2 boundsMin,
                                                 Vec2 boundsMax)
{
    if (outline.empty())
        return outline;
    const double delta = std::max(distance.distance, 0.0);
    const double extent = std::max(boundsMax.x - boundsMin.x, boundsMax.y - boundsMin.y);
    if (!std::isfinite(extent) || !std::isfinite(delta) || !std::isfinite(boundsMin.x) || !std::isfinite(boundsMin.y))
        return outline;

    // Integer coordinates with every offset point well inside the library's range, also when the padding is
    // far larger than the chart.
    const double span = std::max(extent, 0.0) + 2.0 * delta + 4.0 * degenerateHalfWidth;
    IntegerFrame frame;
    frame.origin = {boundsMin.x - 2.0 * degenerateHalfWidth, boundsMin.y - 2.0 * degenerateHalfWidth};
    frame.scale = std::ldexp(1.0, 62) / (span * 1e6);

    try {
        // Truncating the input to integers and rounding the output may each move a point by up to one unit:
        // two units more keep the whole chart inside its padded outline.
        const double integerDelta = delta * frame.scale + 2.0;
        ClipperLib::Paths paths = OutlinePaths(outline, loopStarts, frame);
        for (ClipperLib::Path& path : paths)
            CapSpikeTips(path, std::max(4.0, degenerateHalfWidth * frame.scale));
        ClipperLib::Paths solution = OffsetPaths(paths, integerDelta);
        size_t outerPath = LargestCounterClockwisePath(solution);
        if (outerPath == solution.size()) {
            // A point or a line (or a sliver thinner than the integer grid) has no inside to grow from: give
            // it a thin body and offset that.
            const std::vector<uint32_t> noHoles;
            solution = OffsetPaths(OutlinePaths(WidenedOutline(outline), noHoles, frame), integerDelta);
            outerPath = LargestCounterClockwisePath(solution);
            if (outerPath == solution.size())
                return outline;
        }
        std::vector<OutlineSegment> result;
        AppendLoop(solution[outerPath], frame, true, result);
        for (size_t i = 0; i < solution.size(); ++i)
            if (i != outerPath && solution[i].size() >= 3)
                AppendLoop(solution[i], frame, false, result);
        return result;
    } catch (const ClipperLib::clipperException&) {
        return outline;
    }
}

} // namespace StrandelVectorPacker
