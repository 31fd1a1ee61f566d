/*
 * Takes one object through adjacency building, optional flattening, chart placement and the final
 * fit or tile distribution. Run chooses the path by mode: flattening gives every corner its own UV
 * vertex, packs and then welds, while the packing path arranges the UVs it was given. Both rely on
 * PackCharts, for the whole mesh or for one tile at a time. The instance holds the configuration,
 * normalised at the start of Run, and the adjacencies the run produces. A cancel travels as an
 * exception, so no later stage starts.
 */
#include "Unwrapper/Unwrapper.h"

#include "EngineErrors.h"
#include "Unwrapper/Adjacency.h"
#include "Unwrapper/ChartPlacement.h"
#include "Unwrapper/Charts.h"
#include "Unwrapper/FlattenUVGenerator.h"
#include "Unwrapper/ObjectImport.h"
#include "Unwrapper/PackParams.h"
#include "Unwrapper/Rescaler.h"
#include "Unwrapper/UVIslands.h"
#include "Unwrapper/UVWelding.h"

#include <algorithm>

namespace StrandelUnwrapper {

namespace {

// Neighbours whose normals differ by less than this many degrees count as coplanar.
constexpr float CoplanarToleranceDegrees = 0.1f;

// The triangles of one polygon always stay in one chart.
void ApplyPolygonLinks(const std::vector<uint32_t>& triangleNeighbours, ChartAdjacency& adjacency)
{
    // Only entries present in both lists are touched, and a NoIndex neighbour leaves the adjacency
    // as it is. Links {4, NoIndex} over {NoIndex, 7} give {4, 7}: a link is added or replaces
    // another, but is never removed.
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

// The stages before the packer report no progress of their own; between them the caller is asked whether
// to go on, so that a cancel (or a host that went away) is noticed before the next long stage starts.
void StopIfCancelled(const UnwrapperConfig& config)
{
    if (config.ReportProgress(0.0f))
        throw CancelPackException();
}

} // namespace

bool Unwrapper::Run(const std::vector<Vector3>& geoVertices, const std::vector<uint32_t>& triangleGeoIndices,
                    const std::vector<Vector3>& uvVertices, const std::vector<uint32_t>& triangleUVIndices,
                    const std::vector<uint32_t>& triangleNeighbours, std::vector<Vector3>& outUVVertices,
                    std::vector<uint32_t>& outTriangleUVIndices, std::vector<uint32_t>& weldedVertices,
                    ChartAdjacency& adjacency, const std::vector<uint32_t>& lockedCorners)
{
    // Must come first, because the cuts, the mode and the tile settings used below are all read
    // from this member.
    config.Normalize();
    UnwrapperMesh mesh(geoVertices, triangleGeoIndices, uvVertices, triangleUVIndices);
    // The constructor leaves the locked list empty, so it is attached here; the packing path hands
    // it to the rescaler.
    mesh.lockedCorners = lockedCorners;

    // In the adjacency-only mode this member is what the run leaves behind, as both UV output
    // lists come out empty.
    geometryAdjacency = BuildGeometryAdjacency(mesh, triangleNeighbours, CutsOf(config));
    StopIfCancelled(config);
    // Outside the packing mode nearly coplanar neighbours are treated like the triangles of one polygon.
    std::vector<uint32_t> polygonLinks = triangleNeighbours;
    if (config.mode != PackExistingMode)
        ComputeEdgeAngles(mesh, polygonLinks, geometryAdjacency, CoplanarToleranceDegrees);

    UnwrapperMesh result;
    switch (config.mode) {
    case AdjacencyOnly:
        break;
    case FlattenAndPackMode:
        FlattenAndPack(mesh, result, weldedVertices, geometryAdjacency, polygonLinks);
        break;
    case PackExistingMode:
        RunPackPath(mesh, triangleNeighbours, adjacency, result);
        break;
    default:
        return false;
    }

    // The adjacency-only mode produces no UVs to look at.
    if (!result.triangleUVIndices.empty())
        resultAdjacency = BuildChartAdjacencyFromUV(polygonLinks, result);
    // An unknown mode has returned by now, so in that case the caller's output lists keep their
    // contents.
    outUVVertices = result.uvVertices;
    outTriangleUVIndices = result.triangleUVIndices;
    return true;
}

// Packs the UVs the mesh already has. An empty adjacency is filled here and so handed back to the
// caller; a given one is used as it stands, with its charts expected to be independent in UV
// already, as PackExistingCharts leaves them.
void Unwrapper::RunPackPath(UnwrapperMesh& mesh, const std::vector<uint32_t>& triangleNeighbours,
                            ChartAdjacency& adjacency, UnwrapperMesh& result)
{
    // Records that the charts were derived here and may still share UV vertices, which have to be
    // split before any chart moves.
    bool recomputed = false;
    if (adjacency.empty()) {
        adjacency = BuildChartAdjacencyFromUV(triangleNeighbours, mesh);
        ApplyPolygonLinks(triangleNeighbours, adjacency);
        recomputed = true;
        StopIfCancelled(config);
    }
    RequireUVArea(mesh);

    // Without tiles the whole mesh is placed in one pass. With tiles the charts are split and
    // rescaled here for the object as a whole, and placing is left to DistributeToTiles.
    if (config.useTiles == 0) {
        PackCharts(mesh, adjacency, recomputed);
    } else {
        const std::vector<uint32_t> charts = ExtractCharts(adjacency);
        if (recomputed)
            ExtractUVIslands(mesh, charts);
        Rescaler::Run(mesh, charts, mesh.lockedCorners, static_cast<double>(config.width), config.density,
                      [this](const std::string& text) { config.ReportStatus(1, text); });
        // Comes before the copy into result, so that what is marked on the mesh goes along to the
        // tile step.
        MarkLockedCharts(mesh, charts);
    }
    result = mesh;

    if (config.useTiles == 0) {
        // The overflow test follows the fit because the fitted UVs are the ones returned. An
        // overflow only raises a warning; the run still succeeds.
        FitUVsToUnitSquare(config.width, config.height, result, config.fitToSquare, config.padding);
        if (IsOutsideUnitSquare(result))
            config.ReportStatus(1, "Overflow in the UV space detected");
    } else {
        std::vector<uint32_t> tileOfTriangle;
        // No chart numbers are passed, and the tile assignment is needed only for the call itself.
        DistributeToTiles(result, adjacency, {}, tileOfTriangle);
    }
}

void Unwrapper::FlattenAndPack(const UnwrapperMesh& mesh, UnwrapperMesh& result, std::vector<uint32_t>& weldedVertices,
                               ChartAdjacency& cutAdjacency, std::vector<uint32_t>& polygonLinks)
{
    // Every triangle corner gets a UV vertex of its own, holding its 3D position until it is projected.
    std::vector<Vector3> cornerUVs;
    // Two triangles sharing an edge yield six UV vertices with indices 0 to 5, so the shared edge
    // exists twice and the triangles can part. Every geometry index must lie within geoVertices.
    cornerUVs.reserve(mesh.triangleGeoIndices.size());
    for (uint32_t g : mesh.triangleGeoIndices)
        cornerUVs.push_back(mesh.geoVertices[g]);
    std::vector<uint32_t> cornerIndices(cornerUVs.size());
    for (size_t k = 0; k < cornerIndices.size(); ++k)
        cornerIndices[k] = static_cast<uint32_t>(k);

    FlattenUVGenerator generator(cornerUVs, cornerIndices, cutAdjacency, polygonLinks);
    generator.Generate();

    result = UnwrapperMesh(mesh.geoVertices, mesh.triangleGeoIndices, std::move(cornerUVs), std::move(cornerIndices));
    PackCharts(result, cutAdjacency, true);
    // Welding comes last so that equality is judged on the placed positions. It also renumbers the
    // vertices, and weldedVertices then maps each new one to its first corner.
    WeldUVVertices(result, weldedVertices);
}

// With recomputed set, charts that share vertices are separated first; without it they must
// already be independent, or moving one would pull at another.
void Unwrapper::PackCharts(UnwrapperMesh& mesh, const ChartAdjacency& adjacency, bool recomputed)
{
    const std::vector<uint32_t> charts = ExtractCharts(adjacency);
    if (recomputed)
        ExtractUVIslands(mesh, charts);
    if (config.rescale)
        Rescaler::Run(mesh, charts, mesh.lockedCorners, static_cast<double>(config.width), config.density,
                      [this](const std::string& text) { config.ReportStatus(1, text); });
    StopIfCancelled(config);

    // Saved after the island split, so the indices include the copies made there. They are put
    // back at the end, and only the UV positions carry over from placement.
    const std::vector<uint32_t> triangleUVIndices = mesh.triangleUVIndices;
    PackParams params = MakePackParams(config);
    // The packer's warnings name the object, like the pipeline's own.
    params.status = [this](int32_t type, const std::string& text) {
        // Type 1 messages take the same route as this class's own warnings; other types go
        // straight to the caller's callback, if one is set.
        if (type == 1)
            config.ReportStatus(type, text);
        else if (config.status)
            config.status(type, text);
    };
    // Pack mode 0 leaves the charts where they are. A result of 1 means cancelled and becomes the
    // exception that StopIfCancelled also throws.
    if (config.packMode != 0 && PlaceCharts(mesh, adjacency, params) == 1)
        throw CancelPackException();

    // The new mesh starts with empty locked and seam lists, so those do not outlast this call.
    mesh = UnwrapperMesh(std::move(mesh.geoVertices), std::move(mesh.triangleGeoIndices),
                         std::move(mesh.uvVertices), triangleUVIndices);
}

// Returns 1 with nothing changed when tiles are off, otherwise the result of the distribution.
int Unwrapper::DistributeToTiles(UnwrapperMesh& result, const ChartAdjacency& adjacency,
                                 const std::vector<uint32_t>& chartNumbers, std::vector<uint32_t>& tileOfTriangle)
{
    if (config.useTiles == 0)
        return 1;
    // Every tile goes through the ordinary pack stage; the charts were rescaled for the whole object already.
    const TilePackFunction packTile = [this](UnwrapperMesh& tile, const ChartAdjacency& tileAdjacency) {
        // False skips the island split, so the charts have to be independent before the tiles are
        // formed.
        PackCharts(tile, tileAdjacency, false);
    };
    return DistributeChartsOverTiles(result, adjacency, config, chartNumbers, packTile, tileOfTriangle);
}

// The rules can switch the fit off but never on. A locked flag without locked corners is dropped
// and the fit stays; with locked corners the flag stays and the fit goes. A positive density ends
// the fit in either case.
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
    // Filled in place of outUVVertices, which therefore keeps its contents if Run throws and
    // becomes empty if the mode is unknown.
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
    // Warnings name the object; the merged object of a combined run is none of the caller's.
    UnwrapperConfig config = runConfig;
    // An objectIndex of 3 is reported as 3, and NoIndex as -1.
    config.reportObject = record.objectIndex == NoIndex ? -1 : static_cast<int32_t>(record.objectIndex);
    try {
        // The record is input and output at once, which works because the source lists are only
        // read and the result lists only written.
        ProcessObject(config, record, record.resultUVVertices, record.resultTriangleUVIndices, adjacency,
                      lockedCorners);
    } catch (const Exception& failure) {
        // Exception and types derived from it end here; anything else passes on to the caller.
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
    // The stages work on copies, so if one throws, uvVertices and triangleUVIndices are still as
    // they came in, though adjacency may already be replaced.
    UnwrapperMesh mesh(geoVertices, triangleGeoIndices, uvVertices, triangleUVIndices);
    adjacency = BuildChartAdjacencyFromUV(triangleNeighbours, mesh);
    // Has to precede ExtractCharts: a link can join triangles across a UV seam, and triangles of
    // one chart may go on sharing vertices.
    ApplyPolygonLinks(triangleNeighbours, adjacency);
    ExtractUVIslands(mesh, ExtractCharts(adjacency));
    uvVertices = std::move(mesh.uvVertices);
    triangleUVIndices = std::move(mesh.triangleUVIndices);
}

} // namespace StrandelUnwrapper
