/*
 * Flood-fills the triangle adjacency so that triangles connected through shared edges get the same
 * number; 0 in chartOf marks a triangle not reached yet.
 */
#include "packer/ChartLabels.h"

namespace StrandelVectorPacker {

std::vector<uint32_t> ExtractCharts(const std::vector<uint32_t>& neighbours)
{
    if (neighbours.size() < 3)
        return {};
    const size_t triangleCount = neighbours.size() / 3;
    std::vector<uint32_t> chartOf(triangleCount, 0);
    std::vector<uint32_t> queue;
    queue.reserve(triangleCount);
    uint32_t chart = 0;
    for (size_t seed = 0; seed < triangleCount; ++seed) {
        if (chartOf[seed] != 0)
            continue;
        ++chart;
        chartOf[seed] = chart;
        queue.clear();
        queue.push_back(static_cast<uint32_t>(seed));
        for (size_t head = 0; head < queue.size(); ++head) {
            const uint32_t t = queue[head];
            for (uint32_t e = 0; e < 3; ++e) {
                const uint32_t n = neighbours[3 * size_t(t) + e];
                // Labelling on entry, not on removal, lets each triangle into the queue at most
                // once, so it never outgrows its reserve. The range check drops border entries.
                if (n < triangleCount && chartOf[n] == 0) {
                    chartOf[n] = chart;
                    queue.push_back(n);
                }
            }
        }
    }
    return chartOf;
}

} // namespace StrandelVectorPacker
