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

    for (size_t i = 0; i < points.size(); ++i) {
        mesh.uvVertices[i].x = points[i].x;
        mesh.uvVertices[i].y = points[i].y;
    }
    return result;
}

int DistributeChartsOverTiles(UnwrapperMesh& result, const ChartAdjacency& adjacency, const UnwrapperConfig& config,
                              const std::vector<uint32_t>& chartNumbers, std::vector<uint32_t>& tileOfTriangle)
{
    (void)adjacency;
    (void)chartNumbers;
    (void)tileOfTriangle;
    // Until the tile stage lands the layout goes into the first tile, fitted like an untiled one.
    FitUVsToUnitSquare(config.width, config.height, result, config.fitToSquare, config.padding);
    if (IsOutsideUnitSquare(result))
        config.ReportStatus(1, "Overflow in the UV space detected");
    return 0;
}

} // namespace StrandelUnwrapper
