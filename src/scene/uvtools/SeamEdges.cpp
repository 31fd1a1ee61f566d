// Seam edges of UV charts for the viewport's seam overlay, asked of the engine on welded copies.

#include <algorithm>
#include <numeric>

#include <ActiveSceneState.h>

#include "DataPreProcessing.h"
#include "SceneStorage.h"
#include "UVTools.h"

namespace {

// An empty list becomes null, since data() of an empty vector may be non-null; isConsistent then
// rejects the record by its pointer checks.
template <typename T>
const T* dataOrNull(const std::vector<T>& list)
{
    return list.empty() ? nullptr : list.data();
}

bool allBelow(const std::uint32_t* indices, std::uint32_t count, std::uint32_t limit)
{
    return std::all_of(indices, indices + count, [&](std::uint32_t index) { return index < limit; });
}

// The engine reads every index it is given without checking: only consistent records go to it.
bool isConsistent(const StrandelLib::SimpleLibObject& object, bool triangulateFirst)
{
    // The record holds one corner count for both index lists, so callers must supply geometry and
    // UV lists of equal length; a shorter UV list cannot be detected here.
    const std::uint32_t n = object.numGeoIndices;
    if (n == 0 || !object.geoIndices || !object.uvIndices || !object.geoVertices || !object.uvVertices)
        return false;
    if (!allBelow(object.geoIndices, n, object.numGeoVertices) || !allBelow(object.uvIndices, n, object.numUVVertices))
        return false;
    // Without triangulation the corners are taken as consecutive triples, so 6 corners pass and 7
    // are rejected; polygon sizes are not looked at.
    if (!triangulateFirst)
        return n % 3 == 0;
    if (!object.polygonDegrees || object.numPolygons == 0)
        return false;
    // Summed in 64 bits because a 32-bit total could wrap: sizes 4294967295 and 4 would come to 3
    // and falsely match three corners.
    const std::uint64_t corners = std::accumulate(object.polygonDegrees, object.polygonDegrees + object.numPolygons,
                                                  std::uint64_t(0));
    return corners == n;
}

// Float to double is exact, so coordinates that were equal in the source stay equal for the weld's
// comparison.
void appendWidened(std::vector<double>& out, float x, float y, float z)
{
    out.push_back(x);
    out.push_back(y);
    out.push_back(z);
}

} // namespace

void UVTools::getSeams(std::uint32_t objectIndex, std::vector<SeamEdge>& seams)
{
    const ActiveSceneState& active = ActiveSceneState::get();
    const uuids::uuid& scene = active.getActiveSceneId();
    MeshDataStorage& mesh = SceneStorage::get().getMeshStorage(scene, objectIndex);
    const std::uint32_t channelNumber = active.getActiveUVMap();
    if (channelNumber >= mesh.uvChannels.size())
        return;

    // Positions and both index lists are copied because the weld rewrites them in place, and the
    // stored mesh must keep its own.
    std::vector<double> positions;
    positions.reserve(mesh.positions.size() * 3);
    for (const glm::vec3& p : mesh.positions)
        appendWidened(positions, p.x, p.y, p.z);
    std::vector<std::uint32_t> geoIndices = mesh.polygonVertexIndices;
    std::vector<double> uvs;
    std::vector<std::uint32_t> uvIndices;
    {
        UVChannelStorage& channel = mesh.uvChannels[channelNumber];
        // Held only for the flag check and the copies; the block ends before the weld and the
        // engine call, which work on the copied UVs.
        std::lock_guard lock(channel);
        if (!channel.hasData)
            return;
        uvs.reserve(channel.currentUVs.size());
        // Stops at the last complete triple: 7 floats give 2 vertices, which agrees with the count
        // derived from uvs below.
        for (std::size_t i = 0; i + 2 < channel.currentUVs.size(); i += 3)
            appendWidened(uvs, channel.currentUVs[i], channel.currentUVs[i + 1], channel.currentUVs[i + 2]);
        uvIndices = channel.currentIndices;
    }
    // One UV index per corner, or the engine would read past the UV index list.
    if (uvIndices.size() != geoIndices.size())
        return;

    StrandelLib::SimpleLibObject object{};
    object.geoVertices = dataOrNull(positions);
    object.numGeoVertices = static_cast<std::uint32_t>(mesh.positions.size());
    object.geoIndices = dataOrNull(geoIndices);
    object.numGeoIndices = static_cast<std::uint32_t>(geoIndices.size());
    object.polygonDegrees = dataOrNull(mesh.polygonSizes);
    object.numPolygons = static_cast<std::uint32_t>(mesh.polygonSizes.size());
    object.uvVertices = dataOrNull(uvs);
    object.numUVVertices = static_cast<std::uint32_t>(uvs.size() / 3);
    object.uvIndices = dataOrNull(uvIndices);
    getSeams(object, true, seams);
}

void UVTools::getSeams(StrandelLib::SimpleLibObject& object, bool triangulateFirst, std::vector<SeamEdge>& seams)
{
    // Has to come before the check, so that what is checked is the lowered counts and rewritten
    // indices the engine will read. Passing false lets equal UVs merge even on different geometry
    // vertices.
    DataPreProcessing::preprocessInputData(object, false);
    if (!isConsistent(object, triangulateFirst))
        return;
    std::uint32_t count = 0;
    std::uint32_t* buffer = nullptr;
    StrandelLib::GetSeamEdges(&object, &count, &buffer, triangulateFirst);
    if (buffer) {
        // Two buffer entries make one edge, so a count of 6 appends 3 edges; the loop bound
        // ignores an unpaired last entry.
        seams.reserve(seams.size() + count / 2);
        for (std::uint32_t i = 0; i + 1 < count; i += 2)
            seams.emplace_back(buffer[i], buffer[i + 1]);
    }
    StrandelLib::FreeIndexBuffer(&buffer);
}

void UVTools::getSeams(const glm::vec3* positions, std::size_t numPositions, const glm::vec2* uvs, std::size_t numUVs,
                       const std::vector<std::uint32_t>& indices, std::vector<SeamEdge>& seams)
{
    if (numUVs == 0 || !uvs)
        return;
    std::vector<double> geoVertices;
    // Null positions leave the list empty and its record pointer null, so the call ends at the
    // consistency check without edges.
    if (positions) {
        geoVertices.reserve(numPositions * 3);
        for (std::size_t i = 0; i < numPositions; ++i)
            appendWidened(geoVertices, positions[i].x, positions[i].y, positions[i].z);
    }
    std::vector<double> uvVertices;
    uvVertices.reserve(numUVs * 3);
    for (std::size_t i = 0; i < numUVs; ++i)
        appendWidened(uvVertices, uvs[i].x, uvs[i].y, 0.0f);
    // The weld rewrites the two index lists independently.
    std::vector<std::uint32_t> geoIndices = indices;
    std::vector<std::uint32_t> uvIndices = indices;

    StrandelLib::SimpleLibObject object{};
    object.geoVertices = dataOrNull(geoVertices);
    object.numGeoVertices = static_cast<std::uint32_t>(geoVertices.size() / 3);
    object.geoIndices = dataOrNull(geoIndices);
    object.numGeoIndices = static_cast<std::uint32_t>(geoIndices.size());
    object.uvVertices = dataOrNull(uvVertices);
    object.numUVVertices = static_cast<std::uint32_t>(numUVs);
    object.uvIndices = dataOrNull(uvIndices);
    // The list already holds triangles, so the polygon fields stay null and zero, which the check
    // accepts only with triangulation off.
    getSeams(object, false, seams);
}
