/*
 * Numbers connected groups of triangles by flooding outward from each triangle that has no number
 * yet. Zero means unvisited during the flood, so real numbers start at 1 and the largest one
 * equals the chart count.
 */
#include "Unwrapper/Charts.h"

#include <algorithm>
#include <deque>

namespace StrandelUnwrapper {

std::vector<uint32_t> ExtractCharts(const ChartAdjacency& adjacency)
{
    if (adjacency.size() < 3)
        return {};
    const size_t triangleCount = adjacency.size() / 3;
    std::vector<uint32_t> chart(triangleCount, 0);
    uint32_t nextChart = 1;
    std::deque<uint32_t> queue;
    for (size_t start = 0; start < triangleCount; ++start) {
        if (chart[start] != 0)
            continue;
        queue.push_back(static_cast<uint32_t>(start));
        while (!queue.empty()) {
            const uint32_t x = queue.front();
            queue.pop_front();
            // Several neighbours can queue the same triangle before it is numbered, so repeats are
            // dropped here.
            if (chart[x] != 0)
                continue;
            chart[x] = nextChart;
            for (uint32_t e = 0; e < 3; ++e) {
                const uint32_t n = adjacency[3 * x + e];
                if (n != NoIndex && n < triangleCount && chart[n] == 0)
                    queue.push_back(n);
            }
        }
        ++nextChart;
    }
    return chart;
}

uint32_t ChartCount(const std::vector<uint32_t>& chartOfTriangle)
{
    // For example, the list 1, 2, 1, 3 gives 3.
    return chartOfTriangle.empty() ? 0 : *std::max_element(chartOfTriangle.begin(), chartOfTriangle.end());
}

} // namespace StrandelUnwrapper
