#pragma once
// Ear-clipping polygon triangulation with the contract of mapbox earcut: a polygon is a list of rings, each ring
// a list of points of which the first two coordinates are read; the result lists indices into the ring, three
// per triangle. Degenerate rings (repeated points, collinear runs, self-touching outlines) may yield fewer than
// n - 2 triangles; callers that need a full triangulation check the count.
//
// Only a single ring is supported: a polygon given with hole rings yields an empty list.
//
// Rings of more than 80 corners are clipped with a grid index over their reflex corners, so an ear test looks
// only at the reflex corners near the ear. The work of one call is bounded: a ring that cannot be clipped
// within it (many corners on few positions, for example) gives an empty list, which callers replace by a fan.

#include "Unwrapper/Vector.h"

#include <cstdint>
#include <vector>

namespace StrandelUnwrapper {

// Triangulates one ring given as flat x, y pairs. When the work limit is reached the result is empty and
// *workLimitReached (if given) is set; otherwise it is cleared.
std::vector<uint32_t> EarcutRing(const std::vector<Vector2>& ring, bool* workLimitReached = nullptr);

// The work limit of one ring of n corners, in corner visits: generous for any ring the index keeps near
// linear, small enough that the worst ring ends in well under a second.
uint64_t EarClippingWorkLimit(size_t corners);

// The earcut entry point: rings of points with x and y in their first two coordinates.
template <typename Point>
std::vector<uint32_t> Earcut(const std::vector<std::vector<Point>>& polygon)
{
    if (polygon.size() != 1)
        return {};
    std::vector<Vector2> ring;
    ring.reserve(polygon.front().size());
    for (const Point& point : polygon.front())
        ring.push_back({static_cast<double>(point[0]), static_cast<double>(point[1])});
    return EarcutRing(ring);
}

} // namespace StrandelUnwrapper
