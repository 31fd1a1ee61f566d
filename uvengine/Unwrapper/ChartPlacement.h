#pragma once
// Where the per-object pipeline hands its charts to the packer and to the tile stage.

#include "EngineConfiguration.h"
#include "Unwrapper/PackParams.h"
#include "Unwrapper/UnwrapperMesh.h"

#include <cstdint>
#include <vector>

namespace StrandelUnwrapper {

// Places the charts of mesh (UV vertices rewritten in place, third component kept). Returns 1 when the
// progress function asked to stop, else 0.
int PlaceCharts(UnwrapperMesh& mesh, const ChartAdjacency& adjacency, const PackParams& params);

// Spreads the charts of the result mesh over the configured tile grid (mesh changed in place). Returns the
// tile stage's result; tileOfTriangle receives the triangle-to-tile list when the configuration asks for it.
int DistributeChartsOverTiles(UnwrapperMesh& result, const ChartAdjacency& adjacency, const UnwrapperConfig& config,
                              const std::vector<uint32_t>& chartNumbers, std::vector<uint32_t>& tileOfTriangle);

} // namespace StrandelUnwrapper
