/*
 * Puts hand-made scenes into the shared SceneStorage without reading a model file. A test builds
 * objects with quad, can add UVs from cornerChannel, and passes them to makeDocument, whose
 * returned id then leads to the stored meshes through record. Object data is copied into the
 * store, so changing an object afterwards does not alter the scene.
 */
#include "DocumentFixture.h"

#include <numeric>

namespace docfixture {

Object quad(const std::string& name, float x, float z)
{
    Object object;
    object.name = name;
    object.corners = {{x, 0.f, z}, {x + 1.f, 0.f, z}, {x + 1.f, 1.f, z}, {x, 1.f, z}};
    object.polygonSizes = {4};
    object.triangles = {0, 1, 2, 0, 2, 3};
    return object;
}

// The raw x and y become u and v, so a quad made at x = 2 gets u from 2 to 3, outside the 0 to 1
// range. The channel still has to be added to the object by the caller.
Channel cornerChannel(const Object& object, unsigned number)
{
    Channel channel;
    channel.number = number;
    for (std::uint32_t k = 0; k < object.corners.size(); ++k) {
        channel.uvs.insert(channel.uvs.end(), {object.corners[k].x, object.corners[k].y, 0.f});
        channel.indices.push_back(k);
    }
    return channel;
}

uuids::uuid makeDocument(const std::vector<Object>& objects, const std::string& format,
    const SceneContainer::SceneMetadata* metadata)
{
    const uuids::uuid id = uuids::uuid_system_generator{}();
    SceneContainer::SceneMetadata data;
    if (metadata)
        data = *metadata;
    // The format argument replaces whatever format the given metadata carries.
    data.format = format;
    SceneStorage& store = SceneStorage::get();
    store.initNewScene(id, "/models/fixture." + format, data);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Object& source = objects[i];
        MeshDataStorage& mesh = store.getUVStorage(id).addNewMesh();
        mesh.id = mesh.sortIndex = static_cast<int>(i);
        mesh.name = source.name;
        mesh.positions = source.corners;
        mesh.polygonVertexIndices.resize(source.corners.size());
        std::iota(mesh.polygonVertexIndices.begin(), mesh.polygonVertexIndices.end(), 0u);
        mesh.polygonSizes = source.polygonSizes;
        mesh.triangleIndices = source.triangles;
        mesh.normals = source.normals;
        // The slots must exist before the loop picks them by channel number. If two channels share
        // a number, the later one overwrites the earlier.
        mesh.createUVChannels(MeshDataStorage::numMapChannels);
        for (const Channel& channel : source.channels) {
            UVChannelStorage& target = mesh.uvChannels[channel.number];
            target.name = channel.name;
            // Loaded and current data start out equal, as in a mesh whose UVs have not been
            // edited.
            target.currentUVs = target.loadedUVs = channel.uvs;
            target.currentIndices = target.loadedIndices = channel.indices;
            target.hasData = !channel.uvs.empty();
            target.updateTileUsage();
        }
    }
    return id;
}

MeshDataStorage& record(const uuids::uuid& scene, unsigned index)
{
    return SceneStorage::get().getMeshStorage(scene, index);
}

} // namespace docfixture
