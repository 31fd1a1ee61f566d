/*
 * Separates charts that share UV vertices: a reverse index lists the corners at each UV vertex,
 * and every further chart found there is moved to its own copy of the vertex. Corner indices are
 * rewritten and copies appended in place, while the reverse index, built beforehand, keeps
 * describing the original vertices.
 */
#include "Unwrapper/UVIslands.h"

#include <map>

namespace StrandelUnwrapper {

std::vector<std::vector<uint32_t>> CornersPerUVVertex(const UnwrapperMesh& mesh)
{
    std::vector<std::vector<uint32_t>> corners(mesh.uvVertices.size());
    for (size_t c = 0; c < mesh.triangleUVIndices.size(); ++c) {
        const uint32_t u = mesh.triangleUVIndices[c];
        // A corner whose index lies past the vertex list appears in no list, so the island pass
        // leaves it unchanged.
        if (u < corners.size())
            corners[u].push_back(static_cast<uint32_t>(c));
    }
    return corners;
}

std::vector<uint32_t> IndicesOfValue(const std::vector<uint32_t>& list, uint32_t value)
{
    std::vector<uint32_t> positions;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == value)
            positions.push_back(static_cast<uint32_t>(i));
    }
    return positions;
}

void ExtractUVIslands(UnwrapperMesh& mesh, const std::vector<uint32_t>& chartOfTriangle)
{
    const std::vector<std::vector<uint32_t>> corners = CornersPerUVVertex(mesh);
    // The bound is the original vertex count; copies appended during the loop already belong to
    // one chart and need no visit.
    for (size_t u = 0; u < corners.size(); ++u) {
        std::map<uint32_t, uint32_t> vertexOfChart;
        // With 10 vertices and corners 0, 4 and 7 in charts 5, 5 and 9, the first two keep u and
        // corner 7 gets vertex 10.
        for (uint32_t c : corners[u]) {
            const size_t t = c / 3;
            if (t >= chartOfTriangle.size())
                continue;
            const uint32_t chart = chartOfTriangle[t];
            const auto found = vertexOfChart.find(chart);
            if (found != vertexOfChart.end()) {
                mesh.triangleUVIndices[c] = found->second;
            } else if (vertexOfChart.empty()) {
                vertexOfChart[chart] = mesh.triangleUVIndices[c];
            } else {
                const Vector3 vertex = mesh.uvVertices[u];
                mesh.uvVertices.push_back(vertex);
                const uint32_t copy = static_cast<uint32_t>(mesh.uvVertices.size() - 1);
                vertexOfChart[chart] = copy;
                mesh.triangleUVIndices[c] = copy;
            }
        }
    }
}

} // namespace StrandelUnwrapper
