/*
 * Bridges the mesh and the packing code. Placement runs on a flat copy of the UV vertices, which
 * the packer edits and which is then written back, while tile distribution works through a stage
 * wrapped around the mesh.
 */
#include "Unwrapper/ChartPlacement.h"

#include "Unwrapper/Rescaler.h"
#include "packer/PackingDriver.h"

namespace StrandelUnwrapper {

int PlaceCharts(UnwrapperMesh& mesh, const ChartAdjacency& adjacency, const PackParams& params)
{
    std::vector<Vector2> points(mesh.uvVertices.size());
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = {mesh.uvVertices[i].x, mesh.uvVertices[i].y};

    const int result =
        StrandelVectorPacker::PackMeshCharts(points, mesh.triangleUVIndices, adjacency, params, mesh.lockedCorners);

    // The write-back happens whatever the result is, so a stopped run also leaves the packer's
    // current points in the mesh.
    for (size_t i = 0; i < points.size(); ++i) {
        mesh.uvVertices[i].x = points[i].x;
        mesh.uvVertices[i].y = points[i].y;
    }
    return result;
}

int DistributeChartsOverTiles(UnwrapperMesh& result, const ChartAdjacency& adjacency, UnwrapperConfig& config,
                              const std::vector<uint32_t>& chartNumbers, const TilePackFunction& packTile,
                              std::vector<uint32_t>& tileOfTriangle)
{
    TileStage stage(result);
    const uint32_t groups = DistributeChartsToTiles(stage, adjacency, config, chartNumbers, packTile);
    // Without this option the caller's list stays untouched.
    if (config.tileChartList)
        tileOfTriangle = CopyTileOfTriangle(stage);
    return static_cast<int>(groups);
}

} // namespace StrandelUnwrapper
