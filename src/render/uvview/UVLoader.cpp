/*
 * Turns UV channels and the tile grid into line meshes and attaches them to instances of a render
 * scene. For a channel, addUV lets createUVMesh find the data, copy the UVs under the channel's
 * lock and pair up the polygon edges, then wraps the result in a render mesh for a new or an
 * existing instance. The guide grid goes from createGuideMesh onto an instance that must already
 * be there. Missing or unusable channel data gives an empty mesh rather than an error, so the
 * instance still gets a render mesh.
 */
#include "UVLoader.h"

#include <SafeLog.h>
#include <SceneStorage.h>

#include <quilm3d/Mesh.h>
#include <quilm3d/ObjectInstance.h>
#include <quilm3d/RenderMesh.h>
#include <quilm3d/Scene.h>

#include <cstdint>
#include <mutex>
#include <numeric>
#include <vector>

namespace UVLoader {

namespace {

// Segment pairs of every polygon whose UV indices all lie below numUVs; counts the polygons dropped.
std::vector<std::uint32_t> uvEdgeIndices(const std::vector<std::uint32_t>& polygonSizes,
    const std::vector<std::uint32_t>& uvIndices, std::size_t numUVs, std::size_t& dropped)
{
    // The caller must have checked that uvIndices covers every polygon corner, since the loops
    // below read it without a bounds check. A triangle with the indices 4, 5, 6 gives 4 5, 5 6, 6
    // 4.
    std::vector<std::uint32_t> pairs;
    // Each corner starts one edge and each edge takes two indices, so this is the exact size when
    // nothing is dropped.
    pairs.reserve(uvIndices.size() * 2);
    std::size_t s = 0;
    for (const std::uint32_t n : polygonSizes) {
        // Without this skip the closing edge of an empty polygon would read the corner before s.
        if (n == 0)
            continue;
        bool valid = true;
        for (std::size_t k = s; k < s + n; ++k)
            valid = valid && uvIndices[k] < numUVs;
        if (!valid) {
            ++dropped;
            // The corners of a dropped polygon are still stepped over, or the following polygons
            // would read the wrong indices.
            s += n;
            continue;
        }
        for (std::size_t k = s; k + 1 < s + n; ++k) {
            pairs.push_back(uvIndices[k]);
            pairs.push_back(uvIndices[k + 1]);
        }
        pairs.push_back(uvIndices[s + n - 1]);
        pairs.push_back(uvIndices[s]);
        s += n;
    }
    return pairs;
}

} // namespace

std::string getMapName(const std::string& objectName, const std::string& channelName, unsigned int channel)
{
    if (!channelName.empty())
        return channelName;
    if (!objectName.empty())
        return objectName + "_" + std::to_string(channel);
    return "UV_" + std::to_string(channel);
}

std::shared_ptr<quilm3d::Mesh> createUVMesh(const uuids::uuid& sceneId, unsigned int objectIndex,
    unsigned int uvIndex, std::string& name)
{
    auto mesh = std::make_shared<quilm3d::Mesh>();
    SceneUVDataStorage& objects = SceneStorage::get().getUVStorage(sceneId);
    // This return and the next one leave name as the caller passed it.
    if (objectIndex >= objects.numMeshes())
        return mesh;
    MeshDataStorage& object = objects[objectIndex];
    if (uvIndex >= object.uvChannels.size())
        return mesh;
    UVChannelStorage& channel = object.uvChannels[uvIndex];
    // A packing job may be writing the channel.
    const std::lock_guard lock(channel);
    // Set before the data check, so that a channel without data still gets its name in the view.
    name = getMapName(object.name, channel.name, uvIndex);
    if (!channel.hasData)
        return mesh;

    // The std::size_t start value makes the sum run in that type, not in the narrower type of the
    // sizes.
    const std::size_t corners =
        std::accumulate(object.polygonSizes.begin(), object.polygonSizes.end(), std::size_t{0});
    if (channel.currentIndices.size() < corners) {
        safelog::warn("UV channel {} of '{}' has {} indices for {} polygon corners; it is not shown.", uvIndex,
            object.name, channel.currentIndices.size(), corners);
        return mesh;
    }
    // Three floats are stored per UV; the division ignores an incomplete triple at the end.
    const std::size_t numUVs = channel.currentUVs.size() / 3;
    std::size_t dropped = 0;
    const std::vector<std::uint32_t> pairs = uvEdgeIndices(object.polygonSizes, channel.currentIndices, numUVs, dropped);
    if (dropped > 0)
        safelog::warn("UV channel {} of '{}': {} polygons refer to UVs that do not exist; they are not shown.",
            uvIndex, object.name, dropped);

    std::vector<float> positions;
    positions.reserve(numUVs * 3);
    // All UVs are copied, even ones that no polygon uses, so the channel's indices fit the vertex
    // buffer without remapping. The third component is replaced by 0 to keep the lines flat.
    for (std::size_t i = 0; i < numUVs; ++i) {
        positions.push_back(channel.currentUVs[3 * i]);
        positions.push_back(channel.currentUVs[3 * i + 1]);
        positions.push_back(0.f);
    }
    mesh->setDataBuffer(quilm3d::DataStream::Position, positions.data(), positions.size() * sizeof(float),
        quilm3d::Type::Float, 3);
    mesh->setIndices(pairs);
    return mesh;
}

void addUV(quilm3d::Scene* scene, unsigned int objectIndex, unsigned int uvIndex, uuids::uuid instanceId)
{
    std::string name;
    auto mesh = createUVMesh(scene->uuid(), objectIndex, uvIndex, name);
    std::shared_ptr<quilm3d::ObjectInstance> instance;
    if (instanceId.is_nil()) {
        instance = std::make_shared<quilm3d::ObjectInstance>();
        instance->setName(name);
        instance->setUserData("type", std::uint32_t{4});
        instance->setUserData("objectIndex", std::uint32_t{objectIndex});
        instance->setUserData("uvIndex", std::uint32_t{uvIndex});
        // Without a "uvRoot" the instance still joins the scene, just without a parent.
        if (const auto uvRoot = scene->findOiByName("uvRoot"))
            quilm3d::ObjectInstance::setParent(instance, uvRoot);
        scene->addObjectInstance(instance);
    } else {
        for (const auto& candidate : scene->getOIs())
            if (candidate->getUuid() == instanceId)
                instance = candidate;
        // An unknown id leaves the scene as it was; the mesh built above is simply released.
        if (!instance) {
            safelog::warn("No UV view instance {} to update.", uuids::to_string(instanceId));
            return;
        }
    }
    // Both branches meet here, so an update swaps the geometry while the instance keeps its id,
    // name and user data.
    instance->setRenderMesh(std::make_shared<quilm3d::RenderMesh>(mesh));
    instance->setMaterial(nullptr);
}

void removeUV(quilm3d::Scene* scene, const uuids::uuid& instanceId)
{
    scene->removeObjectInstance(instanceId);
}

std::shared_ptr<quilm3d::Mesh> createGuideMesh(unsigned int nu, unsigned int nv)
{
    std::vector<float> points;
    // For 2 x 1 tiles there are 3 verticals and 2 horizontals, hence 10 points or 30 floats.
    points.reserve((2 * (nu + 1) + 2 * (nv + 1)) * 3);
    const auto add = [&points](float x, float y) {
        points.insert(points.end(), {x, y, 0.f});
    };
    const auto u = static_cast<float>(nu);
    const auto v = static_cast<float>(nv);
    // The bound is inclusive because nu tiles have nu + 1 borders.
    for (unsigned int i = 0; i <= nu; ++i) {
        add(static_cast<float>(i), 0.f);
        add(static_cast<float>(i), v);
    }
    for (unsigned int j = 0; j <= nv; ++j) {
        add(0.f, static_cast<float>(j));
        add(u, static_cast<float>(j));
    }
    // No point is shared between lines, so the indices just count up: 0 1 is the first line, 2 3
    // the second.
    std::vector<std::uint32_t> indices(points.size() / 3);
    std::iota(indices.begin(), indices.end(), 0u);
    auto mesh = std::make_shared<quilm3d::Mesh>();
    mesh->setDataBuffer(quilm3d::DataStream::Position, points.data(), points.size() * sizeof(float),
        quilm3d::Type::Float, 3);
    mesh->setIndices(indices);
    return mesh;
}

void updateUVRootGuides(quilm3d::Scene& scene, unsigned int nu, unsigned int nv)
{
    const auto guide = scene.findOiByName("uvGuide");
    if (!guide)
        return;
    guide->setRenderMesh(std::make_shared<quilm3d::RenderMesh>(createGuideMesh(nu, nv)));
}

} // namespace UVLoader
