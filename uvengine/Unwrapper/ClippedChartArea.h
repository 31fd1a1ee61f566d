#pragma once
// Area of a chart outline, unclipped or clipped to the unit square: the packer's scale search uses it to tell
// whether a pass fits and how much of the square it covers.

#include "Unwrapper/Vector.h"

#include <cmath>
#include <cstdint>
#include <list>
#include <optional>
#include <vector>

namespace StrandelUnwrapper {

// A closed polygon that clipping edits while walking it.
using WorkingPolygon = std::list<Vector2>;

// Sides of the unit square: 0 x = 0, 1 x = 1, 2 y = 0, 3 y = 1; the inside is the square's side.
enum ClipSide : int { ClipLeft = 0, ClipRight = 1, ClipBottom = 2, ClipTop = 3 };

// The crossing of segment p-q with a side, when p and q lie strictly on opposite sides of it.
std::optional<Vector2> IntersectWithEdge(int side, const Vector2& p, const Vector2& q);
// Removes every point strictly outside the side.
void RemoveOutsideEdge(int side, WorkingPolygon& polygon);
// Inserts the crossings with the side, then removes what lies outside (one Sutherland-Hodgman step).
void ClipAgainstEdge(int side, WorkingPolygon& polygon);
void ClipPolygonToUnitSquare(WorkingPolygon& polygon);
// Absolute shoelace area; 0 for an empty polygon.
double PolygonListArea(const WorkingPolygon& polygon);

// Outer loop area minus the hole areas. Segment needs start (with x, y), loopLength and isOuter, as the
// packer's outline segments have. A loop of length 0 ends the measurement.
template <typename Segment>
double ClippedChartArea(const std::vector<Segment>& outline, bool clip)
{
    double outer = 0.0;
    std::vector<double> holes;
    size_t p = 0;
    while (p < outline.size()) {
        const size_t length = outline[p].loopLength;
        if (length == 0)
            break;
        const bool isOuter = outline[p].isOuter != 0;
        WorkingPolygon polygon;
        for (size_t k = p; k < p + length && k < outline.size(); ++k)
            polygon.push_back({outline[k].start.x, outline[k].start.y});
        p += length;
        if (clip)
            ClipPolygonToUnitSquare(polygon);
        const double area = PolygonListArea(polygon);
        if (isOuter)
            outer = area;
        else
            holes.push_back(area);
    }
    double result = outer;
    for (double hole : holes)
        result -= hole;
    return result;
}

} // namespace StrandelUnwrapper
