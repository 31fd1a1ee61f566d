#pragma once
// The segment pairs of two long outlines that can come near each other while the candidate rises through a
// band of heights at one x. A drop over a finely toothed chart takes thousands of small steps; each step
// then looks only at the pairs whose boxes meet at its height, instead of walking both hierarchies again.

#include "packer/PackerGeometry.h"

#include <cstdint>
#include <vector>

namespace StrandelVectorPacker {

struct ChartOrientation;
struct PackChart;

struct SegmentPairBand {
    struct Pair {
        double low, high; // candidate heights (y) between which the two segment boxes can meet
        uint32_t placed, candidate;
    };

    // What the band was built for: the pairs hold for candidate heights in [low, high] only.
    const ChartOrientation* candidate = nullptr;
    const PackChart* placed = nullptr;
    Vec2 placedPosition;
    double x = 0.0;
    double low = 0.0;
    double high = -1.0;
    double scale = 0.0; // band height for the next build, in mean segment extents of the candidate; 0: not set

    std::vector<Pair> pairs;      // by low
    std::vector<uint32_t> active; // pairs whose height range holds the last height asked
    size_t next = 0;              // first pair not yet taken into active
    double lastY = 0.0;
    uint32_t served = 0; // steps answered since the build

    // The charts may change between drops: a band is never carried from one drop to the next.
    void Invalidate()
    {
        candidate = nullptr;
        placed = nullptr;
    }
};

} // namespace StrandelVectorPacker
