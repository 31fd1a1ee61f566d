/*
 * Splits an object's charts into groups, packs the groups separately as small meshes and shifts
 * the results onto a grid of unit squares. DistributeChartsToTiles runs the steps in the order
 * they need: group, merge, build the meshes, pack, write the UVs back, add the offsets. TileStage
 * carries the groups, meshes and offsets between the steps, all under the same keys. The group
 * under LockedGroupKey gets no mesh and no offset; when it exists, the locked charts are lent to
 * the other tiles while these are packed.
 */
#include "packer/TileDistribution.h"

#include "Unwrapper/Rescaler.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace StrandelUnwrapper {

namespace {

size_t TriangleCountOf(const UnwrapperMesh& mesh) { return mesh.triangleUVIndices.size() / 3; }

// The neighbour across edge e of triangle t, or NoIndex; entries missing from a short list or naming no
// triangle of the mesh count as none.
uint32_t NeighbourAt(const ChartAdjacency& adjacency, size_t t, size_t e, size_t triangleCount)
{
    const size_t slot = 3 * t + e;
    if (slot >= adjacency.size())
        return NoIndex;
    const uint32_t n = adjacency[slot];
    return n < triangleCount ? n : NoIndex;
}

std::vector<uint8_t> LockedTriangleFlags(const UnwrapperMesh& mesh, size_t triangleCount)
{
    std::vector<uint8_t> locked(triangleCount, 0);
    for (uint32_t corner : mesh.lockedCorners) {
        if (corner / 3 < triangleCount)
            locked[corner / 3] = 1;
    }
    return locked;
}

int32_t AtLeastOne(int32_t value) { return std::max(value, 1); }

// Maps object indices to the indices of one small mesh. The table is shared by all tiles and only the
// entries a tile touched are reset, so building all tiles stays linear in the mesh.
class LocalNumbering {
public:
    explicit LocalNumbering(size_t size) : local(size, NoIndex) {}

    uint32_t Find(uint32_t index) const { return index < local.size() ? local[index] : NoIndex; }
    void Set(uint32_t index, uint32_t value)
    {
        if (index >= local.size())
            return;
        local[index] = value;
        touched.push_back(index);
    }
    void Reset()
    {
        for (uint32_t index : touched)
            local[index] = NoIndex;
        touched.clear();
    }

private:
    std::vector<uint32_t> local;
    std::vector<uint32_t> touched;
};

struct TileNumberings {
    explicit TileNumberings(const UnwrapperMesh& mesh)
        : uv(mesh.uvVertices.size()), geo(mesh.geoVertices.size()), triangle(TriangleCountOf(mesh))
    {
    }
    void Reset()
    {
        uv.Reset();
        geo.Reset();
        triangle.Reset();
    }

    LocalNumbering uv;
    LocalNumbering geo;
    LocalNumbering triangle;
};

uint32_t Size32(size_t size) { return static_cast<uint32_t>(size); }

// The local UV vertex of object UV vertex u, appended (moved by shift) on first use.
uint32_t LocalUVVertex(TileMesh& tile, const UnwrapperMesh& mesh, TileNumberings& numbering, uint32_t u,
                       const Vector3& shift)
{
    // A vertex already in the tile is returned as it is; shift counts only on first use.
    // sourceUVIndex and uvVertices grow together, so place k in both means the same object vertex.
    const uint32_t known = numbering.uv.Find(u);
    if (known != NoIndex)
        return known;
    const uint32_t local = Size32(tile.uvVertices.size());
    numbering.uv.Set(u, local);
    tile.sourceUVIndex.push_back(u);
    tile.uvVertices.push_back(mesh.uvVertices[u] - shift);
    return local;
}

// Each corner gets a geometry vertex of its own, while UV vertices are shared through the
// numbering. The adjacency still names object triangles here, because a neighbour may be numbered
// later; TranslateAdjacency converts it once the tile is complete.
void AppendOwnTriangle(TileMesh& tile, const UnwrapperMesh& mesh, const ChartAdjacency& adjacency,
                       TileNumberings& numbering, uint32_t t)
{
    numbering.triangle.Set(t, Size32(tile.uvIndices.size() / 3));
    for (uint32_t c = 0; c < 3; ++c) {
        const size_t corner = 3 * static_cast<size_t>(t) + c;
        tile.geoIndices.push_back(Size32(tile.geoVertices.size()));
        tile.geoVertices.push_back(mesh.geoVertices[mesh.triangleGeoIndices[corner]]);
        tile.uvIndices.push_back(LocalUVVertex(tile, mesh, numbering, mesh.triangleUVIndices[corner], {}));
        tile.adjacency.push_back(corner < adjacency.size() ? adjacency[corner] : NoIndex);
    }
}

void RecordOwnSizes(TileMesh& tile)
{
    tile.ownGeoVertexCount = Size32(tile.geoVertices.size());
    tile.ownGeoIndexCount = Size32(tile.geoIndices.size());
    tile.ownUVVertexCount = Size32(tile.uvVertices.size());
    tile.ownUVIndexCount = Size32(tile.uvIndices.size());
    tile.ownAdjacencyCount = Size32(tile.adjacency.size());
    tile.ownSourceCount = Size32(tile.sourceUVIndex.size());
}

// The locked charts become part of every tile, so that the packer places the tile's charts around those
// lying in it; their geometry vertices are shared, unlike the tile's own.
void AppendLockedCharts(TileMesh& tile, const UnwrapperMesh& mesh, const ChartAdjacency& adjacency,
                        TileNumberings& numbering)
{
    // The own part is a prefix of every list, and DropLockedPart cuts the lists back to these
    // sizes.
    RecordOwnSizes(tile);
    const size_t triangleCount = TriangleCountOf(mesh);
    for (uint32_t t : mesh.lockedChartTriangles) {
        if (t >= triangleCount)
            continue;
        numbering.triangle.Set(t, Size32(tile.uvIndices.size() / 3));
        for (uint32_t c = 0; c < 3; ++c) {
            const size_t corner = 3 * static_cast<size_t>(t) + c;
            const uint32_t g = mesh.triangleGeoIndices[corner];
            uint32_t localGeo = numbering.geo.Find(g);
            if (localGeo == NoIndex) {
                localGeo = Size32(tile.geoVertices.size());
                numbering.geo.Set(g, localGeo);
                tile.geoVertices.push_back(mesh.geoVertices[g]);
            }
            tile.geoIndices.push_back(localGeo);
            // Subtracting the tile's offset brings locked charts lying in this tile into the unit
            // square: for a tile at (1, 0), a locked vertex at x = 1.25 comes to 0.25.
            tile.uvIndices.push_back(
                LocalUVVertex(tile, mesh, numbering, mesh.triangleUVIndices[corner], tile.tileOffset));
            tile.adjacency.push_back(corner < adjacency.size() ? adjacency[corner] : NoIndex);
        }
    }
}

void TranslateAdjacency(TileMesh& tile, const TileNumberings& numbering)
{
    // Neighbours outside the tile have no local number and become NoIndex, so such an edge turns
    // into a border.
    for (uint32_t& entry : tile.adjacency) {
        if (entry != NoIndex)
            entry = numbering.triangle.Find(entry);
    }
}

// Removes the appended locked charts again.
void DropLockedPart(TileMesh& tile)
{
    tile.geoVertices.resize(tile.ownGeoVertexCount);
    tile.geoIndices.resize(tile.ownGeoIndexCount);
    tile.uvVertices.resize(tile.ownUVVertexCount);
    tile.uvIndices.resize(tile.ownUVIndexCount);
    tile.adjacency.resize(tile.ownAdjacencyCount);
    tile.sourceUVIndex.resize(tile.ownSourceCount);
}

bool HasOwnUVArea(const UnwrapperMesh& mesh, const TileMesh& tile)
{
    double area = 0.0;
    // Own triangles come first in the tile, so this range leaves out the locked ones.
    for (size_t t = 0; t < tile.ownUVIndexCount / 3; ++t)
        area += mesh.TriangleUVArea(t);
    return area > 0.0 && std::isfinite(area);
}

// Packs and fits one tile; true when one of the tile's own UV vertices ends outside the unit square.
bool PackTile(TileMesh& tile, const UnwrapperConfig& config, const TilePackFunction& packTile)
{
    UnwrapperMesh mesh(UVFirst{}, tile.uvVertices, tile.uvIndices, tile.geoVertices, tile.geoIndices);
    for (size_t k = tile.ownUVIndexCount; k < tile.uvIndices.size(); ++k)
        mesh.lockedCorners.push_back(Size32(k));
    // Charts collapsed to a point or a line have nothing to place; the object as a whole has area, so such
    // a tile must not fail it.
    if (HasOwnUVArea(mesh, tile))
        packTile(mesh, tile.adjacency);
    FitUVsToUnitSquare(config.width, config.height, mesh, config.fitToSquare, config.padding);

    // Only own vertices are judged, since locked ones may rightly lie in other tiles' squares. The
    // test must read them before the move below.
    const size_t own = std::min<size_t>(tile.ownUVVertexCount, mesh.uvVertices.size());
    const bool overflows = IsOutsideUnitSquare(std::span<const Vector3>(mesh.uvVertices.data(), own));
    // With a different vertex count the places would no longer match sourceUVIndex, so the tile
    // then keeps the UVs it was built with.
    if (mesh.uvVertices.size() == tile.uvVertices.size())
        tile.uvVertices = std::move(mesh.uvVertices);
    DropLockedPart(tile);
    return overflows;
}

} // namespace

TileStage::TileStage(UnwrapperMesh& mesh) : mesh(mesh), tileOfTriangle(TriangleCountOf(mesh), 0) {}

// Returns the number of groups, the locked one included, and at least 1. It also switches rescale
// off in the caller's config, where it stays off.
uint32_t DistributeChartsToTiles(TileStage& stage, const ChartAdjacency& adjacency, UnwrapperConfig& config,
                                 const std::vector<uint32_t>& chartNumbers, const TilePackFunction& packTile)
{
    config.rescale = false;
    const int32_t tilesX = AtLeastOne(config.tilesX);
    if (config.useTiles != 0) {
        const uint32_t maximum = static_cast<uint32_t>(tilesX) * static_cast<uint32_t>(AtLeastOne(config.tilesY));
        GroupChartsIntoTiles(stage, adjacency);
        // The size counts the locked group, while MergeTileGroups does not: 4 unlocked groups, a
        // locked one and a maximum of 4 lead to a call that only renumbers.
        if (stage.groups.size() > maximum)
            MergeTileGroups(stage, maximum);
    } else {
        GroupByChartNumber(stage, chartNumbers);
    }
    BuildTileMeshes(stage, adjacency, tilesX);
    CheckTileOverflow(stage, config, packTile);
    WriteBackTileUVs(stage);
    ApplyTileOffsets(stage, tilesX);
    return std::max<uint32_t>(Size32(stage.groups.size()), 1);
}

// Floods from each unvisited triangle across the adjacency, with an explicit stack so that large
// charts do not deepen the call stack. One locked triangle sends its whole connected group to
// LockedGroupKey.
void GroupChartsIntoTiles(TileStage& stage, const ChartAdjacency& adjacency)
{
    const size_t triangleCount = stage.tileOfTriangle.size();
    const std::vector<uint8_t> locked = LockedTriangleFlags(stage.mesh, triangleCount);
    std::vector<uint8_t> visited(triangleCount, 0);
    std::vector<uint32_t> stack;
    uint32_t key = 0;
    for (size_t start = 0; start < triangleCount; ++start) {
        if (visited[start] != 0)
            continue;
        std::vector<uint32_t> group;
        bool groupLocked = false;
        stack.assign(1, Size32(start));
        while (!stack.empty()) {
            const uint32_t t = stack.back();
            stack.pop_back();
            // Several neighbours can push a triangle before it is popped, so the test is repeated
            // here.
            if (visited[t] != 0)
                continue;
            visited[t] = 1;
            group.push_back(t);
            groupLocked = groupLocked || locked[t] != 0;
            for (size_t e = 0; e < 3; ++e) {
                const uint32_t n = NeighbourAt(adjacency, t, e, triangleCount);
                if (n != NoIndex)
                    stack.push_back(n);
            }
        }
        if (groupLocked) {
            std::vector<uint32_t>& lockedGroup = stage.groups[LockedGroupKey];
            lockedGroup.insert(lockedGroup.end(), group.begin(), group.end());
        } else {
            stage.groups[key] = std::move(group);
        }
        ++key;  // also after a locked group, so unlocked keys may have gaps
    }
}

// The chart number itself is the key; lockedCorners is not looked at. If chartNumbers is shorter
// than the mesh, the remaining triangles join no group and keep tile 0.
void GroupByChartNumber(TileStage& stage, const std::vector<uint32_t>& chartNumbers)
{
    const size_t count = std::min(chartNumbers.size(), stage.tileOfTriangle.size());
    for (size_t t = 0; t < count; ++t)
        stage.groups[chartNumbers[t]].push_back(Size32(t));
}

// Smallest first, ties in key order. The locked group is left out, so it never takes part in a
// merge.
std::vector<std::pair<double, uint32_t>> GroupAreas(const TileStage& stage)
{
    std::vector<std::pair<double, uint32_t>> areas;
    for (const auto& [key, triangles] : stage.groups) {
        if (key == LockedGroupKey)
            continue;
        double area = 0.0;
        for (uint32_t t : triangles)
            area += stage.mesh.TriangleUVArea(t);
        areas.push_back({area, key});
    }
    std::stable_sort(areas.begin(), areas.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return areas;
}

// Joins the two smallest groups until at most maximum unlocked ones remain. With areas 1, 2, 3, 10
// and a maximum of 2, the groups 1 and 2 join to 3, the old 3 joins that to make 6, and 6 and 10
// remain. It must run before BuildTileMeshes, because renumbering would separate tileMeshes from
// their groups.
void MergeTileGroups(TileStage& stage, uint32_t maximum)
{
    // A multimap inserts after the entries of an equal area, which keeps the order of equal groups.
    std::multimap<double, uint32_t> byArea;
    for (const auto& [area, key] : GroupAreas(stage))
        byArea.emplace(area, key);
    // With a limit of 0 the loop would go on at a single group, which has no second one to join.
    const uint32_t limit = std::max<uint32_t>(maximum, 1);
    while (byArea.size() > limit) {
        const auto smallest = byArea.begin();
        const auto next = std::next(smallest);
        const double area = smallest->first + next->first;
        const uint32_t from = smallest->second;
        const uint32_t into = next->second;
        byArea.erase(byArea.begin(), std::next(next));
        std::vector<uint32_t>& target = stage.groups[into];
        std::vector<uint32_t>& source = stage.groups[from];
        target.insert(target.end(), source.begin(), source.end());
        stage.groups.erase(from);
        byArea.emplace(area, into);
    }

    std::map<uint32_t, std::vector<uint32_t>> renumbered;
    uint32_t key = 0;
    // Closes gaps in the keys but keeps their order: 0, 2, 5 become 0, 1, 2.
    for (auto& [oldKey, triangles] : stage.groups)
        renumbered[oldKey == LockedGroupKey ? LockedGroupKey : key++] = std::move(triangles);
    stage.groups = std::move(renumbered);
}

void GroupAndMergeTiles(TileStage& stage, const ChartAdjacency& adjacency, uint32_t maximum)
{
    GroupChartsIntoTiles(stage, adjacency);
    MergeTileGroups(stage, maximum);
}

void BuildTileMeshes(TileStage& stage, const ChartAdjacency& adjacency, int32_t tilesX)
{
    const bool hasLockedGroup = stage.groups.count(LockedGroupKey) != 0;
    TileNumberings numbering(stage.mesh);
    for (const auto& [key, triangles] : stage.groups) {
        if (key == LockedGroupKey)
            continue;
        TileMesh& tile = stage.tileMeshes[key];
        for (uint32_t t : triangles)
            AppendOwnTriangle(tile, stage.mesh, adjacency, numbering, t);
        RecordOwnSizes(tile);
        if (hasLockedGroup) {
            // The offset is needed early only to shift locked charts; otherwise ApplyTileOffsets
            // is the first to ask. Both walk the groups in key order, so the tiles get the same
            // places either way.
            tile.tileOffset = TileOffset(stage, key, tilesX);
            AppendLockedCharts(tile, stage.mesh, adjacency, numbering);
        }
        TranslateAdjacency(tile, numbering);
        numbering.Reset();
    }
}

std::string TileOverflowText(uint32_t count)
{
    return "Overflow for " + std::to_string(count) + " UV tile" + (count != 1 ? "s" : "") + " detected";
}

// Does the packing itself, not just the check: each tile mesh goes through PackTile. Overflows are
// reported in one message after the last tile, and the object's UVs are not written yet.
uint32_t CheckTileOverflow(TileStage& stage, const UnwrapperConfig& config, const TilePackFunction& packTile)
{
    uint32_t overflowing = 0;
    for (auto& [key, tile] : stage.tileMeshes) {
        if (PackTile(tile, config, packTile))
            ++overflowing;
    }
    if (overflowing > 0)
        config.ReportStatus(1, TileOverflowText(overflowing));
    return overflowing;
}

// The lists hold only the own part by now, so vertices used by locked charts alone keep their UVs.
// The values written are still relative to each tile's own square.
void WriteBackTileUVs(TileStage& stage)
{
    for (const auto& [key, tile] : stage.tileMeshes) {
        const size_t count = std::min(tile.uvVertices.size(), tile.sourceUVIndex.size());
        for (size_t k = 0; k < count; ++k)
            stage.mesh.uvVertices[tile.sourceUVIndex[k]] = tile.uvVertices[k];
    }
}

// Offsets are gathered per vertex and then added once: a vertex shared by six triangles of the
// tile at (1, 0) moves by 1, not by 6. A second call would shift the tiles again.
void ApplyTileOffsets(TileStage& stage, int32_t tilesX)
{
    UnwrapperMesh& mesh = stage.mesh;
    std::vector<Vector3> offsets(mesh.uvVertices.size());
    for (const auto& [key, triangles] : stage.groups) {
        const Vector3 offset = TileOffset(stage, key, tilesX);
        for (uint32_t t : triangles) {
            for (size_t c = 0; c < 3; ++c)
                offsets[mesh.triangleUVIndices[3 * static_cast<size_t>(t) + c]] = offset;
            stage.tileOfTriangle[t] = key;
        }
    }
    for (size_t v = 0; v < offsets.size(); ++v)
        mesh.uvVertices[v] = mesh.uvVertices[v] + offsets[v];
}

// Hands out grid cells row by row in the order in which keys are first asked for, and remembers
// them in the stage. With 3 columns the fifth key gets n = 4, so column 1 and row 1. Gaps in the
// keys therefore leave no empty cells, and the locked group uses none up.
Vector3 TileOffset(TileStage& stage, uint32_t key, int32_t tilesX)
{
    if (key == LockedGroupKey)
        return {};
    const auto known = stage.tileOffsets.find(key);
    if (known != stage.tileOffsets.end())
        return known->second;
    const uint32_t columns = static_cast<uint32_t>(AtLeastOne(tilesX));
    const uint32_t n = Size32(stage.tileOffsets.size());
    const Vector3 offset{static_cast<double>(n % columns), static_cast<double>(n / columns), 0.0};
    stage.tileOffsets.emplace(key, offset);
    return offset;
}

std::vector<uint32_t> CopyTileOfTriangle(const TileStage& stage) { return stage.tileOfTriangle; }

} // namespace StrandelUnwrapper
