#pragma once
// The segments of an outline filed into columns of equal width by their x range, so that a vertical line
// only meets the segments of its own column. The anchor searches of free and locked charts use it.

#include "packer/PackChart.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

namespace StrandelVectorPacker {

class SegmentColumns {
public:
    explicit SegmentColumns(const std::vector<OutlineSegment>& outline)
    {
        minX = DBL_MAX;
        double maxX = -DBL_MAX;
        for (const OutlineSegment& s : outline) {
            minX = std::min({minX, s.start.x, s.end.x});
            maxX = std::max({maxX, s.start.x, s.end.x});
        }
        size_t columns = std::max<size_t>(1, std::min<size_t>(outline.size(), 4096));
        // Outlines of long segments would repeat each in many columns: use fewer columns for them.
        for (;;) {
            width = (maxX - minX) / static_cast<double>(columns);
            size_t filed = 0;
            for (const OutlineSegment& s : outline)
                filed += Column(std::max(s.start.x, s.end.x)) - Column(std::min(s.start.x, s.end.x)) + 1;
            if (filed <= 16 * outline.size() + 1024 || columns == 1)
                break;
            columns = std::max<size_t>(1, columns / 4);
        }
        columnCount = columns;
        start.assign(columns + 1, 0);
        for (const OutlineSegment& s : outline)
            for (size_t c = Column(std::min(s.start.x, s.end.x)); c <= Column(std::max(s.start.x, s.end.x)); ++c)
                ++start[c + 1];
        for (size_t c = 0; c < columns; ++c)
            start[c + 1] += start[c];
        entries.resize(start[columns]);
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (size_t i = 0; i < outline.size(); ++i) {
            const OutlineSegment& s = outline[i];
            for (size_t c = Column(std::min(s.start.x, s.end.x)); c <= Column(std::max(s.start.x, s.end.x)); ++c)
                entries[fill[c]++] = static_cast<uint32_t>(i);
        }
    }

    // Segments whose x range may hold x: a superset of those that do.
    template <typename Visit>
    void ForEachAt(double x, Visit&& visit) const
    {
        const size_t c = Column(x);
        for (uint32_t i = start[c]; i < start[c + 1]; ++i)
            visit(entries[i]);
    }

private:
    size_t Column(double x) const
    {
        if (!(width > 0.0))
            return 0;
        const double c = std::floor((x - minX) / width);
        if (!(c > 0.0))
            return 0;
        return c < static_cast<double>(columnCount) ? static_cast<size_t>(c) : columnCount - 1;
    }

    double minX = 0.0;
    double width = 0.0;
    size_t columnCount = 1;
    std::vector<uint32_t> start;
    std::vector<uint32_t> entries;
};

} // namespace StrandelVectorPacker
