/*
 * Puts stored UV channels back into the UV elements of FBX meshes. updateChanges groups the
 * objects by mesh, takes a copy of their channels, and queues one write per mesh; UV elements are
 * changed only after all objects have been compared. Each write goes through writeChannels, which
 * settles the names, matches the number of UV elements to the channels and then fills them one by
 * one.
 */
#include "UVWriteBack.h"

#include <algorithm>
#include <deque>
#include <map>

#include "SceneStorage.h"
#include "StringHelper.h"

namespace modelexport {

namespace {

// One channel's data, copied under its lock so a packing job can go on writing meanwhile.
struct ChannelCopy {
    std::string name;
    std::vector<float> uvs; // u, v, w per UV
    std::vector<std::uint32_t> indices;

    // Exact comparison, names included: in updateChanges, two instances that differ only in a
    // channel name count as different.
    bool operator==(const ChannelCopy&) const = default;
};

// Channels without data are dropped, so a position in the result need not be the channel's
// position in the object.
std::vector<ChannelCopy> channelsWithData(MeshDataStorage& object)
{
    std::vector<ChannelCopy> copies;
    for (UVChannelStorage& channel : object.uvChannels) {
        // The lock is held for one channel at a time: each copy is consistent in itself, but not
        // necessarily with the other channels.
        std::lock_guard lock(channel);
        if (channel.hasData)
            copies.push_back({channel.name, channel.currentUVs, channel.currentIndices});
    }
    return copies;
}

// Corner numbers (over all polygons) of the polygons with one or two corners, ascending.
std::vector<int> skippedCorners(const fbxsdk::FbxMesh& mesh)
{
    // Polygon sizes 3, 2, 4 give corners 3 and 4.
    std::vector<int> corners;
    int corner = 0;
    for (int p = 0; p < mesh.GetPolygonCount(); ++p) {
        // A negative size counts as zero, so the running corner number never goes backwards.
        const int size = std::max(0, mesh.GetPolygonSize(p));
        if (size == 1 || size == 2)
            for (int k = 0; k < size; ++k)
                corners.push_back(corner + k);
        corner += size;
    }
    return corners;
}

// Existing elements are kept for reuse; only the surplus at the end is removed or the shortfall
// added.
void setUVCount(fbxsdk::FbxMesh& mesh, int count)
{
    static const uuids::uuid_system_generator makeId;
    // The random name is only a placeholder that keeps new elements distinct until writeChannel
    // sets the real one.
    while (mesh.GetElementUVCount() < count)
        mesh.CreateElementUV(uuids::to_string(makeId()).c_str(), fbxsdk::FbxLayerElement::eTextureDiffuse);
    while (mesh.GetElementUVCount() > count) {
        fbxsdk::FbxGeometryElementUV* last = mesh.GetElementUV(mesh.GetElementUVCount() - 1);
        last->GetDirectArray().Clear();
        last->GetIndexArray().Clear();
        mesh.RemoveElementUV(last);
    }
}

void writeChannel(fbxsdk::FbxGeometryElementUV& element, const ChannelCopy& channel, const std::string& name,
                  const std::vector<int>& skipped)
{
    element.SetName(name.c_str());
    element.SetMappingMode(fbxsdk::FbxLayerElement::eByPolygonVertex);
    element.SetReferenceMode(fbxsdk::FbxLayerElement::eIndexToDirect);
    auto& direct = element.GetDirectArray();
    // Three floats per UV, of which w is not written: 12 floats give 4 UVs.
    const int uvCount = static_cast<int>(channel.uvs.size() / 3);
    direct.Resize(uvCount);
    for (int i = 0; i < uvCount; ++i)
        direct.SetAt(i, fbxsdk::FbxVector2(channel.uvs[std::size_t(i) * 3], channel.uvs[std::size_t(i) * 3 + 1]));
    auto& index = element.GetIndexArray();
    index.Resize(static_cast<int>(channel.indices.size()));
    for (std::size_t i = 0; i < channel.indices.size(); ++i)
        index.SetAt(static_cast<int>(i), static_cast<int>(channel.indices[i]));
    if (skipped.empty())
        return;
    // The extra UV goes after the channel's own, so the existing indices stay valid.
    const int extra = direct.Add(fbxsdk::FbxVector2(0.0, 0.0));
    // Ascending order matters, because each insertion shifts the entries behind it. With sizes 3,
    // 2, 4 the seven indices get insertions at 3 and 4, which moves the last polygon to corners 5
    // to 8.
    for (int corner : skipped)
        index.InsertAt(corner, extra);
}

void writeChannels(fbxsdk::FbxMesh& mesh, const std::vector<ChannelCopy>& channels)
{
    std::vector<std::string> names;
    for (const ChannelCopy& channel : channels)
        names.push_back(channel.name);
    // Keeps count and order, so names[j] still belongs to channels[j].
    fixUVExportNames(names);
    // Must come before the loop below, which expects an element for every channel.
    setUVCount(mesh, static_cast<int>(channels.size()));
    const std::vector<int> skipped = skippedCorners(mesh);
    for (std::size_t j = 0; j < channels.size(); ++j)
        writeChannel(*mesh.GetElementUV(static_cast<int>(j)), channels[j], names[j], skipped);
}

// The objects of each mesh, in object order, from the nodes they were read from.
std::map<fbxsdk::FbxMesh*, std::vector<std::uint32_t>> objectsByNode(const std::vector<fbxsdk::FbxNode*>& nodes,
                                                                      std::size_t objectCount)
{
    std::map<fbxsdk::FbxMesh*, std::vector<std::uint32_t>> objects;
    // A node that is null or has no mesh is passed over, and its object is not written.
    for (std::size_t i = 0; i < nodes.size() && i < objectCount; ++i)
        if (fbxsdk::FbxMesh* mesh = nodes[i] ? nodes[i]->GetMesh() : nullptr)
            objects[mesh].push_back(static_cast<std::uint32_t>(i));
    return objects;
}

// Without the nodes: every mesh of the scene, breadth first, gets the last object of its unique id.
std::map<fbxsdk::FbxMesh*, std::vector<std::uint32_t>> objectsByMeshId(fbxsdk::FbxScene& scene, const uuids::uuid& id)
{
    const auto table = SceneStorage::get().GetMeshUIDLookupTable(id);
    std::map<fbxsdk::FbxMesh*, std::vector<std::uint32_t>> objects;
    // The root may be null; the check in the loop covers that.
    std::deque<fbxsdk::FbxNode*> queue{scene.GetRootNode()};
    while (!queue.empty()) {
        fbxsdk::FbxNode* node = queue.front();
        queue.pop_front();
        if (!node)
            continue;
        // Children are queued before the mesh check, so meshes below a node without one are still
        // reached.
        for (int i = 0; i < node->GetChildCount(); ++i)
            queue.push_back(node->GetChild(i));
        fbxsdk::FbxMesh* mesh = node->GetMesh();
        if (!mesh)
            continue;
        const auto found = table.find(mesh->GetUniqueID());
        // Exactly one object per mesh, so the instance loop in updateChanges does not run and
        // never indexes the empty objectNodes.
        if (found != table.end())
            objects[mesh] = {found->second};
    }
    return objects;
}

} // namespace

bool updateChanges(fbxsdk::FbxScene& scene, const std::vector<fbxsdk::FbxNode*>& objectNodes, const uuids::uuid& id,
                   std::string& error)
{
    SceneStorage& store = SceneStorage::get();
    const auto objects = objectNodes.empty() ? objectsByMeshId(scene, id)
                                             : objectsByNode(objectNodes, store.getNumObjects(id));
    std::vector<std::pair<fbxsdk::FbxMesh*, std::vector<ChannelCopy>>> writes;
    for (const auto& [mesh, indices] : objects) {
        // The lowest-numbered object is the reference, and its UVs stay on the shared mesh.
        std::vector<ChannelCopy> first = channelsWithData(store.getMeshStorage(id, indices.front()));
        for (std::size_t k = 1; k < indices.size(); ++k) {
            // Compared with the first object only: for UVs A, B, B the second and third objects
            // each get their own mesh, though they equal each other.
            std::vector<ChannelCopy> own = channelsWithData(store.getMeshStorage(id, indices[k]));
            if (own == first)
                continue;
            // One mesh holds one set of UVs: an instance whose UVs differ needs a mesh of its own.
            std::string reason;
            fbxsdk::FbxMesh* detached = scene.detachSharedMesh(objectNodes[indices[k]], reason);
            if (!detached) {
                error = "The objects \"" + store.getMeshStorage(id, indices.front()).name + "\" and \"" +
                        store.getMeshStorage(id, indices[k]).name +
                        "\" are instances of one mesh whose UVs differ, and the mesh cannot be split: " + reason;
                return false;
            }
            writes.emplace_back(detached, std::move(own));
        }
        // Queued after the loop because the move empties `first`, which every comparison above
        // still needs.
        writes.emplace_back(mesh, std::move(first));
    }
    for (const auto& [mesh, channels] : writes)
        writeChannels(*mesh, channels);
    return true;
}

// Does not check for instances: all nodes that use this mesh get the object's UVs. An object with
// no channel data leaves the mesh without UV elements.
void updateFBXNode(fbxsdk::FbxMesh& mesh, MeshDataStorage& object)
{
    writeChannels(mesh, channelsWithData(object));
}

void fixUVExportNames(std::vector<std::string>& names)
{
    // Names are filled in and trimmed before duplicates are sought, since trimming can make two
    // names equal.
    for (std::string& name : names) {
        if (name.empty())
            name = "Channel 0";
        StringHelper::trimWhitespace(name);
    }
    // Only later names change. "uv", "uv", "uv" become "uv", "uv_0", "uv_1": the third first turns
    // into "uv_0", collides again and is then incremented.
    for (std::size_t i = 1; i < names.size(); ++i) {
        const auto begin = names.begin();
        while (std::find(begin, begin + static_cast<std::ptrdiff_t>(i), names[i]) != begin + static_cast<std::ptrdiff_t>(i)) {
            if (StringHelper::hasNumberSuffix(names[i]))
                StringHelper::incrementNumberSuffix(names[i]);
            else
                names[i] += "_0";
        }
    }
}

} // namespace modelexport
