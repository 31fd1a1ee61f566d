#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

// One vertex of the engine's vertex arrays (three doubles: x, y, z or u, v, w). Equality is exact
// and componentwise: +0 equals -0 and a NaN component equals nothing, not even itself.
struct SimpleLibVertex {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    bool operator==(const SimpleLibVertex& other) const
    {
        return x == other.x && y == other.y && z == other.z;
    }

    bool hasNaN() const { return std::isnan(x) || std::isnan(y) || std::isnan(z); }
};

// The command mode hands lists of these to the engine as flat arrays of doubles.
static_assert(sizeof(SimpleLibVertex) == 3 * sizeof(double), "vertex lists are read as flat doubles");
