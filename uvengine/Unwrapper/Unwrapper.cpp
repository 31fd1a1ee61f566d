#include "Unwrapper/Unwrapper.h"

#include "EngineErrors.h"
#include "Unwrapper/Adjacency.h"
#include "Unwrapper/ChartPlacement.h"
#include "Unwrapper/Charts.h"
#include "Unwrapper/ObjectImport.h"
#include "Unwrapper/PackParams.h"
#include "Unwrapper/Rescaler.h"
#include "Unwrapper/UVIslands.h"

#include <algorithm>

namespace StrandelUnwrapper {

namespace {

// The triangles of one polygon always stay in one chart.
void ApplyPolygonLinks(const std::vector<uint32_t>& triangleNeighbours, ChartAdjacency& adjacency)
{
    const size_t count = std::min(triangleNeighbours.size(), adjacency.size());
    for (size_t k = 0; k < count; ++k) {
        if (triangleNeighbours[k] != NoIndex)
            adjacency[k] = triangleNeighbours[k];
    }
}

EdgeCuts CutsOf(const UnwrapperConfig& config)
{
    EdgeCuts cuts;
    cuts.keepSeams = config.keepSeams;
    cuts.cutConcave = config.cutConcave;
    cuts.cutConvex = config.cutConvex;
    cuts.angleConcave = config.angleConcave;
    cuts.angleConvex = config.angleConvex;
    return cuts;
}

} // namespace

bool Unwrapper::Run(const std::vector<Vector3>& geoVertices, const std::vector<uint32_t>& triangleGeoIndices,
                    const std::vector<Vector3>& uvVertices, const std::vector<uint32_t>& triangleUVIndices,
                    const std::vector<uint32_t>& triangleNeighbours, std::vector<Vector3>& outUVVertices,
                    std::vector<uint32_t>& outTriangleUVIndices, std::vector<uint32_t>& weldedVertices,
                    ChartAdjacency& adjacency, const std::vector<uint32_t>& lockedCorners)
{
    (void)weldedVertices;
    config.Normalize();
    UnwrapperMesh mesh(geoVertices, triangleGeoIndices, uvVertices, triangleUVIndices);
    mesh.lockedCorners = lockedCorners;

    geometryAdjacency = BuildGeometryAdjacency(mesh, triangleNeighbours, CutsOf(config));

    UnwrapperMesh result;
    switch (config.mode) {
    case AdjacencyOnly:
        break;
    case PackExistingMode:
        RunPackPath(mesh, triangleNeighbours, adjacency, result);
        break;
    default:
        // Cutting and flattening new charts is not part of the packing edition.
        return false;
    }

    // The adjacency-only mode produces no UVs to look at.
    if (!result.triangleUVIndices.empty())
        resultAdjacency = BuildChartAdjacencyFromUV(triangleNeighbours, result);
    outUVVertices = result.uvVertices;
    outTriangleUVIndices = result.triangleUVIndices;
    return true;
}

void Unwrapper::RunPackPath(UnwrapperMesh& mesh, const std::vector<uint32_t>& triangleNeighbours,
                            ChartAdjacency& adjacency, UnwrapperMesh& result)
{
    bool recomputed = false;
    if (adjacency.empty()) {
        adjacency = BuildChartAdjacencyFromUV(triangleNeighbours, mesh);
        ApplyPolygonLinks(triangleNeighbours, adjacency);
        recomputed = true;
    }
    RequireUVArea(mesh);

    if (config.useTiles == 0) {
        PackCharts(mesh, adjacency, recomputed);
    } else {
        const std::vector<uint32_t> charts = ExtractCharts(adjacency);
        if (recomputed)
            ExtractUVIslands(mesh, charts);
        Rescaler::Run(mesh, charts, mesh.lockedCorners, static_cast<double>(config.width), config.density);
        MarkLockedCharts(mesh, charts);
    }
    result = mesh;

    if (config.useTiles == 0) {
        FitUVsToUnitSquare(config.width, config.height, result, config.fitToSquare, config.padding);
        if (IsOutsideUnitSquare(result))
            config.ReportStatus(1, "Overflow in the UV space detected");
    } else {
        std::vector<uint32_t> tileOfTriangle;
        DistributeToTiles(result, adjacency, {}, tileOfTriangle);
    }
}

void Unwrapper::PackCharts(UnwrapperMesh& mesh, const ChartAdjacency& adjacency, bool recomputed)
{
    const std::vector<uint32_t> charts = ExtractCharts(adjacency);
    if (recomputed)
        ExtractUVIslands(mesh, charts);
    if (config.rescale)
        Rescaler::Run(mesh, charts, mesh.lockedCorners, static_cast<double>(config.width), config.density);

    const std::vector<uint32_t> triangleUVIndices = mesh.triangleUVIndices;
    if (config.packMode != 0 && PlaceCharts(mesh, adjacency, MakePackParams(config)) == 1)
        throw CancelPackException();

    mesh = UnwrapperMesh(std::move(mesh.geoVertices), std::move(mesh.triangleGeoIndices),
                         std::move(mesh.uvVertices), triangleUVIndices);
}

int Unwrapper::DistributeToTiles(UnwrapperMesh& result, const ChartAdjacency& adjacency,
                                 const std::vector<uint32_t>& chartNumbers, std::vector<uint32_t>& tileOfTriangle)
{
    if (config.useTiles == 0)
        return 1;
    std::vector<uint32_t> tiles;
    const int outcome = DistributeChartsOverTiles(result, adjacency, config, chartNumbers, tiles);
    if (config.tileChartList)
        tileOfTriangle = std::move(tiles);
    return outcome;
}

UnwrapperConfig AdjustConfigForObject(UnwrapperConfig config, const std::vector<uint32_t>& lockedCorners)
{
    if (config.lockedFlag) {
        if (lockedCorners.empty())
            config.lockedFlag = false;
        else
            config.fitToSquare = false;
    }
    if (config.density > 0.0)
        config.fitToSquare = false;
    return config;
}

bool ProcessObject(const UnwrapperConfig& runConfig, const ObjectRecord& record, std::vector<Vector3>& outUVVertices,
                   std::vector<uint32_t>& outTriangleUVIndices, ChartAdjacency& adjacency,
                   const std::vector<uint32_t>& lockedCorners)
{
    // Each object works on its own copy, so one object's adjustments never reach the next.
    Unwrapper unwrapper(AdjustConfigForObject(runConfig, lockedCorners));
    std::vector<Vector3> uvVertices;
    std::vector<uint32_t> weldedVertices;
    const bool ran = unwrapper.Run(record.geoVertices, record.triangleGeoIndices, record.uvVertices,
                                   record.triangleUVIndices, record.triangleNeighbours, uvVertices,
                                   outTriangleUVIndices, weldedVertices, adjacency, lockedCorners);
    outUVVertices = std::move(uvVertices);
    return ran;
}

bool ProcessObjectGuarded(const UnwrapperConfig& runConfig, ObjectRecord& record, ChartAdjacency& adjacency)
{
    const std::vector<uint32_t> lockedCorners = record.lockedCorners;
    try {
        ProcessObject(runConfig, record, record.resultUVVertices, record.resultTriangleUVIndices, adjacency,
                      lockedCorners);
    } catch (const Exception& failure) {
        record.errorText = FormatObjectError(failure);
        return false;
    }
    return true;
}

void PackExistingCharts(const UnwrapperConfig&, const std::vector<Vector3>& geoVertices,
                        const std::vector<uint32_t>& triangleGeoIndices,
                        const std::vector<uint32_t>& triangleNeighbours, std::vector<Vector3>& uvVertices,
                        std::vector<uint32_t>& triangleUVIndices, ChartAdjacency& adjacency)
{
    UnwrapperMesh mesh(geoVertices, triangleGeoIndices, uvVertices, triangleUVIndices);
    adjacency = BuildChartAdjacencyFromUV(triangleNeighbours, mesh);
    ApplyPolygonLinks(triangleNeighbours, adjacency);
    ExtractUVIslands(mesh, ExtractCharts(adjacency));
    uvVertices = std::move(mesh.uvVertices);
    triangleUVIndices = std::move(mesh.triangleUVIndices);
}

} // namespace StrandelUnwrapper
