// Copy and swap of whole UV channels between objects' channel slots.

#include <SafeLog.h>
#include "SceneStorage.h"
#include "UVTools.h"

namespace {

// The object's channel, or nullptr when the object or channel does not exist.
UVChannelStorage* channelOf(SceneUVDataStorage& list, std::uint32_t object, std::uint32_t channel)
{
    // The object index must be checked before the list is subscripted; the channel is checked
    // again below because a mesh may hold fewer channels than the maximum.
    if (object >= list.numMeshes() || channel >= MeshDataStorage::numMapChannels)
        return nullptr;
    MeshDataStorage& mesh = list[object];
    return channel < mesh.uvChannels.size() ? &mesh.uvChannels[channel] : nullptr;
}

// Calls edit(first, second) with channels a and b of every listed object that has both.
template <class Edit>
void forEachChannelPair(const uuids::uuid& scene, std::uint32_t a, std::uint32_t b,
                        const std::vector<std::uint32_t>& objects, Edit edit)
{
    SceneUVDataStorage& list = SceneStorage::get().getUVStorage(scene);
    // An object listed twice is edited twice: a repeated copy changes nothing more, but a second
    // swap exchanges the data back.
    for (std::uint32_t object : objects) {
        UVChannelStorage* first = channelOf(list, object, a);
        UVChannelStorage* second = channelOf(list, object, b);
        if (first && second)
            edit(*first, *second);
    }
}

} // namespace

// Takes no channel lock itself, so it depends on the caller keeping other users of the channels
// away. The result is true even when every object was skipped.
bool UVTools::copyUV(const uuids::uuid& scene, std::uint32_t source, std::uint32_t target,
                     const std::vector<std::uint32_t>& objects)
{
    safelog::info("Copy UV {} to {}", source, target);
    forEachChannelPair(scene, source, target, objects, [](UVChannelStorage& from, UVChannelStorage& to) {
        if (&from != &to) {
            to.currentUVs = from.currentUVs;
            to.currentIndices = from.currentIndices;
        }
        // Copied whatever its value, so a source without data also leaves the target marked as
        // having none.
        to.hasData = from.hasData;
        to.modified = true;
        to.tileU = from.tileU;
        to.tileV = from.tileV;
    });
    return true;
}

bool UVTools::swapUV(const uuids::uuid& scene, std::uint32_t a, std::uint32_t b,
                     const std::vector<std::uint32_t>& objects)
{
    safelog::info("Swap UV {} and {}", a, b);
    forEachChannelPair(scene, a, b, objects, [](UVChannelStorage& first, UVChannelStorage& second) {
        // With a equal to b both references name one channel; there is nothing to exchange, but it
        // is still marked modified.
        if (&first != &second) {
            std::swap(first.currentUVs, second.currentUVs);
            std::swap(first.currentIndices, second.currentIndices);
            std::swap(first.hasData, second.hasData);
            std::swap(first.tileU, second.tileU);
            std::swap(first.tileV, second.tileV);
        }
        // Set on both sides rather than exchanged, since each channel now holds different contents
        // than before.
        first.modified = true;
        second.modified = true;
    });
    return true;
}
