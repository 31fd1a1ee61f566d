#pragma once
// The tile stage: spreads an object's charts over a grid of UV tiles. Charts are grouped (the smallest groups
// joined until there is one group per tile), each group is cut out into a small mesh, packed into the unit
// square on its own and moved into its tile; tiles fill row by row. Charts holding locked polygons form one
// locked group that stays where it is; every tile is packed around the locked charts that lie in it.

#include "EngineConfiguration.h"
#include "Unwrapper/UnwrapperMesh.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace StrandelUnwrapper {

// Key of the group that holds every chart with a locked polygon.
inline constexpr uint32_t LockedGroupKey = NoIndex;

// The small mesh of one group, packed on its own.
struct TileMesh {
    std::vector<Vector3> geoVertices;   // one per triangle corner, never shared
    std::vector<uint32_t> geoIndices;
    std::vector<Vector3> uvVertices;    // each object UV vertex of the group once
    std::vector<uint32_t> uvIndices;
    std::vector<uint32_t> adjacency;    // in the small mesh's own triangle numbering
    std::vector<uint32_t> sourceUVIndex;  // the object UV vertex each local one came from

    // Sizes of the six lists before the locked charts were appended.
    uint32_t ownGeoVertexCount = 0;
    uint32_t ownGeoIndexCount = 0;
    uint32_t ownUVVertexCount = 0;
    uint32_t ownUVIndexCount = 0;
    uint32_t ownAdjacencyCount = 0;
    uint32_t ownSourceCount = 0;

    Vector3 tileOffset;  // (column, row, 0)
};

// The state of one run of the stage over one object. Groups are visited in ascending key order.
struct TileStage {
    explicit TileStage(UnwrapperMesh& mesh);

    UnwrapperMesh& mesh;
    std::map<uint32_t, std::vector<uint32_t>> groups;  // key -> triangles
    std::map<uint32_t, TileMesh> tileMeshes;
    std::map<uint32_t, Vector3> tileOffsets;
    std::vector<uint32_t> tileOfTriangle;              // group key of every triangle after the stage
};

// Packs one tile's mesh into the unit square (the pipeline's own pack stage, without recomputing the chart
// adjacency). Throws CancelPackException when the caller asks to stop.
using TilePackFunction = std::function<void(UnwrapperMesh& mesh, const ChartAdjacency& adjacency)>;

// Runs the whole stage on one object: clears config.rescale (the charts were rescaled for the whole object
// already), groups, builds, packs and checks every tile, writes the UVs back and moves every group into its
// tile. Returns the number of groups, at least 1. Cost: linear in the mesh, plus one pack per tile.
uint32_t DistributeChartsToTiles(TileStage& stage, const ChartAdjacency& adjacency, UnwrapperConfig& config,
                                 const std::vector<uint32_t>& chartNumbers, const TilePackFunction& packTile);

// One group per connected component of the adjacency; every component holding a locked triangle goes into
// the locked group. Keys of unlocked groups follow the lowest triangle and may have gaps.
void GroupChartsIntoTiles(TileStage& stage, const ChartAdjacency& adjacency);

// Every chart its own group, keyed by its chart number.
void GroupByChartNumber(TileStage& stage, const std::vector<uint32_t>& chartNumbers);

// Joins the two groups of smallest UV area until at most maximum unlocked groups are left, then renumbers
// the unlocked groups 0, 1, 2, ...
void MergeTileGroups(TileStage& stage, uint32_t maximum);

void GroupAndMergeTiles(TileStage& stage, const ChartAdjacency& adjacency, uint32_t maximum);

// UV area of every unlocked group, smallest first; equal areas keep ascending key order.
std::vector<std::pair<double, uint32_t>> GroupAreas(const TileStage& stage);

// Cuts every unlocked group out into its TileMesh, with the locked charts appended (moved by minus the
// group's tile, so that those lying in that tile appear in the unit square).
void BuildTileMeshes(TileStage& stage, const ChartAdjacency& adjacency, int32_t tilesX);

// Packs and fits every tile, then reports the overflowing tiles in one warning. Only a tile's own UVs are
// tested: the locked charts of other tiles lie outside its square by design. Returns the overflow count.
uint32_t CheckTileOverflow(TileStage& stage, const UnwrapperConfig& config, const TilePackFunction& packTile);

// The warning text for count overflowing tiles.
std::string TileOverflowText(uint32_t count);

void WriteBackTileUVs(TileStage& stage);
void ApplyTileOffsets(TileStage& stage, int32_t tilesX);

// (0, 0, 0) for the locked group; otherwise the group's tile, fixed on first request: the n-th group to ask
// gets column n mod tilesX, row n div tilesX.
Vector3 TileOffset(TileStage& stage, uint32_t key, int32_t tilesX);

std::vector<uint32_t> CopyTileOfTriangle(const TileStage& stage);

} // namespace StrandelUnwrapper
