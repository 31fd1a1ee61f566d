// Write-back: one undo step for the channels about to change, then the packed UVs into each packed
// object's target channel under that channel's lock.
#include "DataProcessing.h"

#include <mutex>

#include <fmt/format.h>

#include "SceneStorage.h"
#include "Undo.h"

namespace {

// The caller passes the mesh's position count, which becomes numVertices; it is not the number of
// UV vertices.
void writeChannel(UVChannelStorage& channel, const JobObjectData& data, std::size_t objectVertexCount)
{
    // One hold of the lock covers UVs, indices, counts and flags, so another holder never sees new
    // UVs with old indices.
    std::lock_guard lock(channel);
    channel.currentUVs.assign(data.uvVertices.begin(), data.uvVertices.end());
    channel.currentIndices = data.uvIndices;
    channel.numIndices = data.uvIndices.size();
    channel.numVertices = objectVertexCount;
    channel.hasData = true;
    channel.modified = true;
    // Called last, with the new UVs in place and the lock still held.
    channel.updateTileUsage();
}

} // namespace

// The three lists run in parallel: entry i of objects, objectIds and targetChannels describes the
// same object.
void DataProcessing::writeResultsToStorage(SceneUVDataStorage& storage, const std::vector<unsigned>& objectIds,
                                           const std::vector<unsigned>& targetChannels)
{
    reportSkippedObjects(objectIds);

    std::vector<std::pair<std::uint32_t, std::uint32_t>> changedChannels;
    for (std::size_t i = 0; i < objectIds.size(); ++i)
        if (objects[i].packed)
            changedChannels.emplace_back(objectIds[i], targetChannels[i]);
    // Comes before the first write, while the target channels still hold their old UVs.
    recordUndoStep(changedChannels);

    for (std::size_t i = 0; i < objectIds.size(); ++i) {
        if (!objects[i].packed)
            continue;
        MeshDataStorage& object = storage[objectIds[i]];
        writeChannel(object.uvChannels[targetChannels[i]], objects[i], object.positions.size());
    }
    // Ends the life of the arrays that the engine records point into. Clearing does not free the
    // raw result pointers, so the engine's release function has to run earlier.
    objects.clear();
}

void DataProcessing::reportSkippedObjects(const std::vector<unsigned>& objectIds) const
{
    for (std::size_t i = 0; i < objectIds.size(); ++i)
        if (!objects[i].packed)
            updateProgressStatusText(
                1, fmt::format("Object {}: not packed, its target UV channel is left unchanged", objectIds[i]));
}

void DataProcessing::recordUndoStep(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& channels)
{
    Undo::get().addUndoStep(sceneId, channels, "Unwrap/Pack");
}
