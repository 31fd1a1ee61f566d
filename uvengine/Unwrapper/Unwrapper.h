#pragma once
// The per-object pipeline: adjacency, charts, UV islands, rescaling, placement and the fit into the unit square
// (or the tile grid), run on one object or on the merged object of a combined run.

#include "EngineConfiguration.h"
#include "Unwrapper/ObjectRecord.h"
#include "Unwrapper/UnwrapperMesh.h"

#include <cstdint>
#include <vector>

namespace StrandelUnwrapper {

class Unwrapper {
public:
    explicit Unwrapper(const UnwrapperConfig& config) : config(config) {}

    // Runs the stages for the configured mode. adjacency is the chart adjacency (empty = compute it here).
    // Returns false only for an unknown mode; stage failures throw Exception, a cancel CancelPackException.
    bool Run(const std::vector<Vector3>& geoVertices, const std::vector<uint32_t>& triangleGeoIndices,
             const std::vector<Vector3>& uvVertices, const std::vector<uint32_t>& triangleUVIndices,
             const std::vector<uint32_t>& triangleNeighbours, std::vector<Vector3>& outUVVertices,
             std::vector<uint32_t>& outTriangleUVIndices, std::vector<uint32_t>& weldedVertices,
             ChartAdjacency& adjacency, const std::vector<uint32_t>& lockedCorners);

    // Extracts, rescales and places the charts; the mesh is rebuilt from the placed UVs.
    void PackCharts(UnwrapperMesh& mesh, const ChartAdjacency& adjacency, bool recomputed);

    int DistributeToTiles(UnwrapperMesh& result, const ChartAdjacency& adjacency,
                          const std::vector<uint32_t>& chartNumbers, std::vector<uint32_t>& tileOfTriangle);

    const UnwrapperConfig& Config() const { return config; }
    const ChartAdjacency& GeometryAdjacency() const { return geometryAdjacency; }
    const ChartAdjacency& ResultAdjacency() const { return resultAdjacency; }

private:
    void RunPackPath(UnwrapperMesh& mesh, const std::vector<uint32_t>& triangleNeighbours,
                     ChartAdjacency& adjacency, UnwrapperMesh& result);

    UnwrapperConfig config;
    ChartAdjacency geometryAdjacency;
    ChartAdjacency resultAdjacency;
};

// Gives an object's configuration its own adjustments: the locked flag and the fit into the square follow
// from this object's locked corners and the target density.
UnwrapperConfig AdjustConfigForObject(UnwrapperConfig config, const std::vector<uint32_t>& lockedCorners);

// Runs the pipeline on one record with its own copy of the run's configuration and fills its result lists.
bool ProcessObject(const UnwrapperConfig& runConfig, const ObjectRecord& record, std::vector<Vector3>& outUVVertices,
                   std::vector<uint32_t>& outTriangleUVIndices, ChartAdjacency& adjacency,
                   const std::vector<uint32_t>& lockedCorners);

// As ProcessObject; a stage failure becomes the record's errorText and the result false.
bool ProcessObjectGuarded(const UnwrapperConfig& runConfig, ObjectRecord& record, ChartAdjacency& adjacency);

// Prepares one record's charts for the combined way: chart adjacency into adjacency, and UV islands made
// independent (uvVertices and triangleUVIndices rewritten).
void PackExistingCharts(const UnwrapperConfig& config, const std::vector<Vector3>& geoVertices,
                        const std::vector<uint32_t>& triangleGeoIndices,
                        const std::vector<uint32_t>& triangleNeighbours, std::vector<Vector3>& uvVertices,
                        std::vector<uint32_t>& triangleUVIndices, ChartAdjacency& adjacency);

} // namespace StrandelUnwrapper
