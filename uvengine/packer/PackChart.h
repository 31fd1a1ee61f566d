#pragma once
// The packer's records: outline segments, the trial orientations of a chart and the chart itself.
// Coordinates are UV units or, during a packing pass, the pass's packing space (y upwards).

#include "packer/KdTree.h"
#include "packer/SegmentHierarchy.h"
#include "packer/PackerGeometry.h"

#include <cfloat>
#include <cstdint>
#include <vector>

namespace StrandelVectorPacker {

// One directed segment of an outline loop; the segments of a loop follow head to tail and close the loop.
struct OutlineSegment {
    Vec2 start;
    Vec2 end;
    Vec2 boxMin;          // segment box; set only in the outline of a placed chart
    Vec2 boxMax;
    uint32_t loopLength = 0; // on a loop's first segment: the loop's segment count
    uint8_t isOuter = 0;     // 1 on the segments of the first (outer) loop
};

// A column of cells of the occupancy grid wholly inside a chart: the centre of its lowest cell (in the candidate's frame) and
// how many cells it holds.
struct InnerCellRun {
    double x = 0.0;
    double y = 0.0;
    uint32_t rows = 1;
};

// One trial rotation of a chart. After the chart is prepared, outline, anchor and extreme points are
// relative to the orientation's own bounds, which run from (0, 0) to boundsSize.
struct ChartOrientation {
    double angle = 0.0;
    std::vector<OutlineSegment> outline;
    Vec2 boundsMin{DBL_MAX, DBL_MAX}; // what the normalisation subtracted from the rotated outline
    Vec2 boundsSize{0.0, 0.0};
    Vec2 anchor{0.0, DBL_MAX};        // outline point straight below an interior point of the chart
    double chordHeight = DBL_MAX;     // from the anchor up to the highest outline crossing above it
    Vec2 topPoint{0.0, 0.0};
    Vec2 bottomPoint{0.0, 0.0};
    Vec2 pivot{DBL_MAX, DBL_MAX};
    KdTree edgeIndex;                 // boxes of the outline segments, item = segment position
    SegmentHierarchy segmentHierarchy; // for long outlines only
    std::vector<InnerCellRun> innerCells; // the occupancy grid's cells wholly inside the outline
};

inline constexpr uint32_t noOrientation = 0xFFFFFFFFu;

struct PackChart {
    int32_t index = -1; // position in the pass's chart list before sorting
    std::vector<ChartOrientation> orientations;
    std::vector<OutlineSegment> outline; // outer loop first, then holes; padded, then placed
    std::vector<uint32_t> loopStarts;    // where the second, third, ... loop of outline begins
    std::vector<Vec2> points;
    std::vector<Vec2> hull;
    std::vector<Vec2> samplePoints;
    double padding = 0.001;              // in packing-space units
    Vec2 boundsMin{DBL_MAX, DBL_MAX};
    Vec2 boundsSize{0.0, 0.0};
    Vec2 position{0.0, 0.0};
    double angle = 0.0;
    Vec2 pivot{DBL_MAX, DBL_MAX};
    uint8_t placed = 0;
    uint8_t hasOutline = 0;
    uint8_t locked = 0;
    uint32_t chosenOrientation = noOrientation; // the orientation the chart was placed with
    uint8_t preRotated = 0;
};

// Edge index of the orientation the chart was placed with; null while the chart is not placed. The chart
// keeps a position rather than a pointer, so that a copy refers to its own orientations.
inline const KdTree* ChosenEdgeIndex(const PackChart& chart)
{
    return chart.chosenOrientation != noOrientation ? &chart.orientations[chart.chosenOrientation].edgeIndex : nullptr;
}

} // namespace StrandelVectorPacker
