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

// Hash consistent with the equality: both zeros hash alike.
struct SimpleLibVertexHash {
    std::size_t operator()(const SimpleLibVertex& v) const noexcept
    {
        std::uint64_t h = bits(v.x);
        h = ((h << 6) + (h >> 2) + bits(v.y) + 0x9e3779b9u) ^ h;
        h = ((h << 6) + (h >> 2) + bits(v.z) + 0x9e3779b9u) ^ h;
        return static_cast<std::size_t>(h);
    }

    static std::uint64_t bits(double d) noexcept { return d == 0.0 ? 0u : std::bit_cast<std::uint64_t>(d); }
};
