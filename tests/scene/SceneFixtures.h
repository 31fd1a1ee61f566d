#pragma once

#include <string>
#include <vector>

#include <SceneStorage.h>
#include <Uuid.h>

namespace scenetest {

inline uuids::uuid newId()
{
    return uuids::uuid_system_generator{}();
}

// A scene of count objects in default order, each with the full set of empty UV channels.
inline uuids::uuid makeScene(unsigned count, const std::string& path = "/models/test.fbx")
{
    const uuids::uuid id = newId();
    SceneStorage& store = SceneStorage::get();
    store.initNewScene(id, path, {});
    for (unsigned i = 0; i < count; ++i) {
        MeshDataStorage& mesh = store.getUVStorage(id).addNewMesh();
        mesh.id = static_cast<int>(i);
        mesh.sortIndex = static_cast<int>(i);
        // Appended, not "A" + ...: GCC 12 at -O3 warns falsely about the latter here.
        mesh.name = std::string("A").append(std::to_string(i));
        mesh.createUVChannels(MeshDataStorage::numMapChannels);
    }
    return id;
}

inline void fillChannel(UVChannelStorage& channel, std::vector<float> uvs, std::vector<std::uint32_t> indices)
{
    channel.currentUVs = std::move(uvs);
    channel.currentIndices = std::move(indices);
    channel.hasData = !channel.currentUVs.empty();
    channel.updateTileUsage();
}

} // namespace scenetest
