#pragma once
// The packer's 2D vocabulary: the point/vector Vec2 and axis-aligned rectangles. All values are doubles,
// y grows upwards, angles turn counter-clockwise.

#include <algorithm>
#include <cmath>

namespace StrandelVectorPacker {

struct Vec2 {
    double x = 0.0;
    double y = 0.0;

    Vec2& operator+=(const Vec2& b)
    {
        x += b.x;
        y += b.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& b)
    {
        x -= b.x;
        y -= b.y;
        return *this;
    }
    Vec2& operator*=(double s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    friend Vec2 operator+(Vec2 a, const Vec2& b) { return a += b; }
    friend Vec2 operator-(Vec2 a, const Vec2& b) { return a -= b; }
    friend Vec2 operator*(Vec2 a, double s) { return a *= s; }
    friend bool operator==(const Vec2& a, const Vec2& b) = default;
};

inline Vec2 scaled(const Vec2& v, double s) { return {v.x * s, v.y * s}; }
inline bool equal(const Vec2& a, const Vec2& b) { return a.x == b.x && a.y == b.y; }
inline bool notEqual(const Vec2& a, const Vec2& b) { return !equal(a, b); }
// Lexicographic order, x first: the sort order of the convex hull and of the outline weld.
inline bool less(const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }
inline bool greater(const Vec2& a, const Vec2& b) { return a.x > b.x || (a.x == b.x && a.y > b.y); }
inline double length(const Vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline double dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
inline double cross(const Vec2& a, const Vec2& b) { return a.x * b.y - b.x * a.y; }
inline bool isZero(const Vec2& v) { return v.x == 0.0 && v.y == 0.0; }
inline Vec2 componentMin(const Vec2& a, const Vec2& b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
inline Vec2 componentMax(const Vec2& a, const Vec2& b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

inline double squaredDistance(const Vec2& a, const Vec2& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Distance from p to the segment a-b (to a when the segment has no length).
inline double segmentDistance(const Vec2& p, const Vec2& a, const Vec2& b)
{
    const Vec2 ab = b - a;
    const double lengthSquared = dot(ab, ab);
    if (lengthSquared == 0.0)
        return length(p - a);
    const double t = std::clamp(dot(p - a, ab) / lengthSquared, 0.0, 1.0);
    return length(p - (a + ab * t));
}

inline Vec2 rotated(const Vec2& v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// A zero vector stays zero.
inline Vec2 normalize(const Vec2& v)
{
    const double l = length(v);
    return l > 0.0 ? Vec2{v.x / l, v.y / l} : v;
}

// Axis-aligned rectangle: minimum corner and size.
struct Rect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    Rect() = default;
    Rect(double x, double y, double width, double height) : x(x), y(y), width(width), height(height) {}
    Rect(const Vec2& position, const Vec2& size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
};

inline Rect squareAround(const Vec2& p, double r) { return {p.x - r, p.y - r, 2.0 * r, 2.0 * r}; }

// Box of the segment a-b grown by m on every side.
inline Rect segmentBox(const Vec2& a, const Vec2& b, double m)
{
    return {std::min(a.x, b.x) - m, std::min(a.y, b.y) - m, std::abs(b.x - a.x) + 2.0 * m,
            std::abs(b.y - a.y) + 2.0 * m};
}

// True when b lies wholly inside a (borders included).
inline bool contains(const Rect& a, const Rect& b)
{
    return b.x >= a.x && a.x + a.width >= b.x + b.width && b.y >= a.y && a.y + a.height >= b.y + b.height;
}

// Rectangles that only touch do not overlap.
inline bool overlaps(const Rect& a, const Rect& b)
{
    return !(a.x >= b.x + b.width) && !(b.x >= a.x + a.width) && !(a.y >= b.y + b.height) &&
           !(b.y >= a.y + a.height);
}

} // namespace StrandelVectorPacker
