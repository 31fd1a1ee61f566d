#pragma once
// A packing pass prepares the charts of one object for placement: it labels the charts, builds every chart's
// shape and raster, scales the charts into the packing space (total UV area 1), traces the outlines on
// several threads, gives every chart its points and sample points, and then, for a given padding, pads and
// orients the charts and sorts them into placing order.

#include "packer/PackChart.h"
#include "packer/PackerThreads.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace StrandelVectorPacker {

struct PackPass {
    uint32_t threadCount = 1;
    std::vector<Vec2> points;                             // UV points; those of movable charts scaled
    const std::vector<uint32_t>* triangleUVIndices = nullptr;
    const std::vector<uint32_t>* triangleCharts = nullptr; // chart number per triangle, from 1
    double tolerance = 1e-8;
    double scale = 1.0;                                   // packing-space coordinate = UV coordinate * scale
    double padding = 0.0;                                 // in packing-space units
    double maxChartSize = 0.001;
    uint32_t fixedCount = 0;
    ThreadStarter startThread;

    // The charts with their outlines, points and sample points, before padding; and the chart of every
    // UV point. Kept so that the pass can be arranged again with another padding.
    std::vector<PackChart> baseCharts;
    std::vector<uint32_t> basePointCharts;
};

// Copies the UV points and sets the pass scale s / sqrt(total UV area). Throws std::invalid_argument when
// the UV area is zero or not finite.
void InitPackPass(PackPass& pass, const std::vector<Vec2>& uvPoints, const std::vector<uint32_t>& triangleUVIndices,
                  const std::vector<uint32_t>& triangleCharts, uint32_t threadCount, double tolerance, double s,
                  const ThreadStarter& startThread);

// Builds the base charts: shapes, rasters, scaling, outlines (on pass.threadCount threads), points and
// sample points. lockedCharts flags the charts (by number - 1) that keep their place and are not scaled.
void PrepareBaseCharts(PackPass& pass, const std::vector<uint8_t>& lockedCharts);

// Makes the pass's charts from the base charts with the given padding: pads and orients every chart, thins
// its orientations, indexes them, moves fixed charts first and sorts the rest into placing order. Fills
// pointCharts with each UV point's chart position. Returns the largest outline segment count. Asks
// cancelled (when given) between its stages, each of which takes up to a second for 200,000 charts, and
// returns early when it answers true: the charts are then of no use.
uint32_t ArrangePassCharts(PackPass& pass, double padding, std::vector<PackChart>& charts,
                           std::vector<uint32_t>& pointCharts, bool preRotate, uint32_t rotationSteps,
                           double rotationAngle, const std::function<bool()>& cancelled = {});

// Area of a triangle in 2D.
double TriangleArea2D(const Vec2& a, const Vec2& b, const Vec2& c);

} // namespace StrandelVectorPacker
