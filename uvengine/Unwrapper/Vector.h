/*
 * Supplies 2D and 3D vector arithmetic in double precision as plain values: operators return new
 * vectors and leave their operands alone. Length, Dot and Cross are the base on which normalising
 * and the triangle area are built.
 */
#pragma once
// The small vector types the engine's geometry code is written with.

#include <cmath>

namespace StrandelUnwrapper {

struct Vector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    friend Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator*(const Vector3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
    // Exact comparison without a tolerance: 0 equals -0, and a vector holding a NaN differs even
    // from itself.
    friend bool operator==(const Vector3& a, const Vector3& b) = default;
    bool IsZero() const { return x == 0.0 && y == 0.0 && z == 0.0; }
    double Length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline double Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Perpendicular to both inputs, with the order setting the direction: x cross y gives +z, y cross
// x gives -z.
inline Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero vector stays zero.
inline Vector3 Normalized(const Vector3& a)
{
    const double length = a.Length();
    // The test also guards the division; a NaN length fails it too, and the input comes back
    // unchanged.
    return length > 0.0 ? a * (1.0 / length) : a;
}

// Half the length of (b - a) x (c - a): the area of a triangle in 3D.
inline double TriangleArea(const Vector3& a, const Vector3& b, const Vector3& c)
{
    // Legs of 3 and 4 at a right angle give a cross product of length 12 and an area of 6.
    return 0.5 * Cross(b - a, c - a).Length();
}

struct Vector2 {
    double x = 0.0;
    double y = 0.0;

    friend Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(const Vector2& a, double s) { return {a.x * s, a.y * s}; }
    friend bool operator==(const Vector2& a, const Vector2& b) = default;
    bool IsZero() const { return x == 0.0 && y == 0.0; }
    double Length() const { return std::sqrt(x * x + y * y); }
};

inline double Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
// A signed number, positive when b lies counter-clockwise from a: (1, 0) and (0, 1) give 1,
// swapped they give -1.
inline double Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

inline Vector2 Normalized(const Vector2& a)
{
    const double length = a.Length();
    return length > 0.0 ? a * (1.0 / length) : a;
}

} // namespace StrandelUnwrapper
