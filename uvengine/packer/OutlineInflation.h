#pragma once
// Grows a chart's outline outwards by its padding (mitred polygon offsetting), so that charts placed edge to
// edge keep at least twice the padding between them.

#include "packer/PackChart.h"

#include <vector>

namespace StrandelVectorPacker {

struct OffsetDistance {
    double distance = 0.0;
};

// Half-width given to charts without area (a point or a line), so that they still have an outline that
// can be padded and tested; far below any padding in pixels.
inline constexpr double degenerateHalfWidth = 1e-7;

// Offsets the outline loops (outer first, then holes at loopStarts) by distance. The result holds the outer
// loop first (counter-clockwise, isOuter 1), then the hole loops (clockwise), with nearly straight vertices
// merged. An outline without area is first widened to a thin rectangle. When the offsetting library rejects
// the input, the outline comes back unchanged.
std::vector<OutlineSegment> InflateChartOutlines(OffsetDistance distance, const std::vector<OutlineSegment>& outline,
                                                 const std::vector<uint32_t>& loopStarts, Vec2 boundsMin,
                                                 Vec2 boundsMax);

// 1.0 when the turn from a-b to c-d (as the rebuild measures it) is within 0.005 radians of straight on the
// clockwise side, or one of the two vectors is zero; else 0.0.
double IsStraightTurn(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d);

} // namespace StrandelVectorPacker
