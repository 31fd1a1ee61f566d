/*
 * Turns a model file into a document scene in two stages: importScene has the FBX SDK read the
 * file, directly or through a stream, into an FbxScene held under the scene's id, and walkNodes
 * then copies each mesh node into the scene store as one object. Positions and UV indices are
 * unrolled to one entry per corner of polygons with at least three corners, and these lists must
 * stay in step. Threads share the held scenes and the FBX manager; where both locks are held at
 * once, managerMutex is taken before tableMutex.
 */
#include "FileIO.h"

#include <deque>
#include <new>

#include <glm/geometric.hpp>

#include "FileStreamAssimp.h"
#include <SafeLog.h>
#include "SceneStorage.h"
#include "Triangulator.h"

using namespace fbxsdk;

namespace {

// The element's UVs of one kept corner, found through its mapping mode and reference mode.
struct CornerLookup {
    const FbxMesh& mesh;
    const FbxGeometryElementUV& uv;

    // The index into the direct array for corner k of polygon p (corner number c); -1 when the
    // element gives none.
    int directIndex(int p, int k, int c) const
    {
        int i = 0;
        // The mapping mode picks the slot: the corner, its control point, its polygon, or slot 0
        // for the whole mesh. Corner 2 of polygon 5 thus reads slot 5 when mapped by polygon.
        switch (uv.GetMappingMode()) {
        case FbxLayerElement::eByPolygonVertex: i = c; break;
        case FbxLayerElement::eByControlPoint: i = mesh.GetPolygonVertex(p, k); break;
        case FbxLayerElement::eByPolygon: i = p; break;
        case FbxLayerElement::eAllSame: i = 0; break;
        default: return -1;
        }
        // In direct mode the slot is already the position in the UV array; otherwise the index
        // array translates it. The result is not range-checked here, the caller does that.
        return uv.GetReferenceMode() == FbxLayerElement::eDirect ? i : uv.GetIndexArray().GetAt(i);
    }
};

// Calls visit(p, k, corner) for corner k of every kept polygon p, with the corner's number counted over
// all polygons (the numbering of the file's per-corner arrays).
template <class Visit> void forEachKeptCorner(const FbxMesh& mesh, Visit visit)
{
    for (int p = 0; p < mesh.GetPolygonCount(); ++p) {
        const int size = mesh.GetPolygonSize(p);
        // readFBXPolygonData drops the same polygons. The two tests must agree, or UV indices
        // would no longer line up with the stored positions.
        if (size < 3)
            continue;
        // The start comes from the mesh, not from a running count, because skipped polygons still
        // occupy corner numbers. With a triangle, a two-corner polygon and a quad, the visited
        // corners are 0 to 2 and 5 to 8.
        const int first = mesh.GetPolygonVertexIndex(p);
        for (int k = 0; k < size; ++k)
            visit(p, k, first + k);
    }
}

int keptCornerCount(const FbxMesh& mesh)
{
    int n = 0;
    forEachKeptCorner(mesh, [&n](int, int, int) { ++n; });
    return n;
}

void appendUV(std::vector<float>& uvs, const FbxVector2& uv)
{
    uvs.push_back(static_cast<float>(uv[0]));
    uvs.push_back(static_cast<float>(uv[1]));
    // UVs are stored as three floats each; the third stays zero.
    uvs.push_back(0.0f);
}

// One UV per kept corner, in corner order (by polygon vertex, direct).
void readPerCorner(const FbxMesh& mesh, const FbxGeometryElementUV& uv, UVChannelStorage& channel)
{
    forEachKeptCorner(mesh, [&](int, int, int corner) {
        appendUV(channel.loadedUVs, uv.GetDirectArray().GetAt(corner)); // missing entries read (0, 0)
        // The list's size before the push is the number of the UV just appended, so the indices
        // run 0, 1, 2 and so on, without gaps even where the file's corner numbers skip some.
        channel.loadedIndices.push_back(static_cast<std::uint32_t>(channel.loadedIndices.size()));
    });
}

// The direct array as the channel's UVs and one index into it per kept corner; an index outside the
// array becomes 0.
void readThroughIndices(const FbxMesh& mesh, const FbxGeometryElementUV& uv, UVChannelStorage& channel)
{
    const auto& direct = uv.GetDirectArray();
    const CornerLookup lookup{mesh, uv};
    // By polygon vertex only the entries that corners use are filled in; other modes take them all.
    const bool onlyUsed = uv.GetMappingMode() == FbxLayerElement::eByPolygonVertex;
    // Sized for the whole array up front, so that indices from the file stay valid unchanged. UVs
    // that no corner uses remain (0, 0) in the by-polygon-vertex case.
    channel.loadedUVs.assign(static_cast<std::size_t>(direct.GetCount()) * 3, 0.0f);
    auto store = [&](int i) {
        channel.loadedUVs[static_cast<std::size_t>(i) * 3] = static_cast<float>(direct.GetAt(i)[0]);
        channel.loadedUVs[static_cast<std::size_t>(i) * 3 + 1] = static_cast<float>(direct.GetAt(i)[1]);
    };
    forEachKeptCorner(mesh, [&](int p, int k, int corner) {
        int i = lookup.directIndex(p, k, corner);
        // Falling back to entry 0 relies on unusableReason having turned away empty arrays for
        // meshes with kept corners; without that check, store(0) would write past the end of an
        // empty list.
        if (i < 0 || i >= direct.GetCount())
            i = 0;
        if (onlyUsed)
            store(i);
        channel.loadedIndices.push_back(static_cast<std::uint32_t>(i));
    });
    if (!onlyUsed)
        for (int i = 0; i < direct.GetCount(); ++i)
            store(i);
}

// Why the element cannot give this mesh's corners UVs; empty when it can.
std::string unusableReason(const FbxMesh& mesh, const FbxGeometryElementUV& uv)
{
    const auto mapping = uv.GetMappingMode();
    if (mapping != FbxLayerElement::eByPolygonVertex && mapping != FbxLayerElement::eByControlPoint &&
        mapping != FbxLayerElement::eByPolygon && mapping != FbxLayerElement::eAllSame)
        return "its mapping mode gives no UV per corner";
    // Direct per-corner elements are exempt from the empty-array test because readPerCorner builds
    // its own UV list and never indexes into the file's array from a corner.
    const bool perCornerDirect =
        mapping == FbxLayerElement::eByPolygonVertex && uv.GetReferenceMode() == FbxLayerElement::eDirect;
    // Corners would point into an empty array, at UVs that do not exist.
    if (!perCornerDirect && uv.GetDirectArray().GetCount() == 0 && keptCornerCount(mesh) > 0)
        return "its corners point into an empty UV array";
    return {};
}

} // namespace

FileIO& FileIO::get()
{
    static FileIO instance;
    return instance;
}

FileIO::FileIO() : manager(FbxManager::Create())
{
    // The store receives these functions instead of calling this class directly. They capture this
    // object, so they are valid only until the destructor replaces them with an empty set.
    ModelFileAccess access;
    access.loadFile = [this](const std::string& path, const uuids::uuid& id, std::string& error) {
        return loadFile(path, id, error);
    };
    access.saveFile = [this](const std::string& path, const uuids::uuid& id, int writerId, const std::string& assimpId,
                          std::string& error) { return saveFile(path, id, writerId, assimpId, error); };
    access.closeFile = [this](const uuids::uuid& id) { closeFile(id); };
    SceneStorage::get().setModelFileAccess(std::move(access));
}

FileIO::~FileIO()
{
    // The store may outlive us by a moment at exit: it must not call into a destroyed component.
    SceneStorage::get().setModelFileAccess({});
    manager->Destroy(); // releases every held scene
}

bool FileIO::shouldImportWithFbxSdk(const std::string& path)
{
    int reader = -1;
    // The lock is not recursive: a caller that already holds managerMutex would deadlock here.
    std::lock_guard lock(managerMutex);
    const bool detected = manager->GetIOPluginRegistry()->DetectReaderFileFormat(path.c_str(), reader);
    // The decision rests on the format the SDK detects, so a file that the SDK recognises as
    // another format, or not at all, takes the Assimp road.
    return detected && reader == FbxIOPluginRegistry::kFbxReader;
}

std::unique_ptr<FbxStream> FileIO::openConvertedStream(const std::string& path, SceneContainer::SceneMetadata& metadata)
{
    // The stream is given a pointer to the metadata, so the caller's object has to outlive the
    // stream.
    return std::make_unique<FileStreamAssimp>(path, &metadata, "");
}

bool FileIO::loadFile(const std::string& path, const uuids::uuid& id, std::string& error)
{
    try {
        SceneContainer::SceneMetadata metadata;
        FbxScene* scene = nullptr;
        if (!importScene(path, id, metadata, scene, error))
            return false;
        if (scene->GetRootNode()) {
            SceneStorage::get().initNewScene(id, path, metadata);
            walkNodes(*scene, id);
        }
        return true;
    } catch (const std::bad_alloc&) {
        // A file can ask for more memory than there is; the load fails, the program goes on.
        forgetScene(id);
        error = "There is not enough memory to read this file.";
        return false;
    }
}

bool FileIO::importScene(const std::string& path, const uuids::uuid& id, SceneContainer::SceneMetadata& metadata,
    FbxScene*& scene, std::string& error)
{
    // Asked before the lock below is taken, since the question locks managerMutex itself.
    const bool ownReader = shouldImportWithFbxSdk(path);
    std::lock_guard lock(managerMutex);
    FbxIOSettings* settings = FbxIOSettings::Create(manager, "IOSRoot");
    manager->SetIOSettings(settings);
    FbxImporter* importer = FbxImporter::Create(manager, "");
    // Each way out after this point goes through here once. The error text is read before the
    // importer that owns it is destroyed, and the importer must not be used afterwards.
    auto finish = [&](bool ok) {
        if (!ok)
            error = importer->GetStatus().GetErrorString();
        importer->Destroy();
        settings->Destroy();
        return ok;
    };

    // Declared outside the branch because the importer still reads from the stream during Import.
    // It is released on return, after finish has destroyed the importer.
    std::unique_ptr<FbxStream> stream;
    bool initialised = false;
    if (ownReader) {
        safelog::info("Using fbxsdk to read file.");
        initialised = importer->Initialize(path.c_str(), -1, manager->GetIOSettings());
    } else {
        safelog::info("Using assimp to read file.");
        stream = openConvertedStream(path, metadata);
        initialised = importer->Initialize(stream.get(), nullptr, 0, manager->GetIOSettings());
    }
    if (!initialised) {
        // Stores the importer's own message first; the stream's message, if there is one, then
        // replaces it.
        finish(false);
        // On the Assimp road only the stream knows why it did not open.
        if (auto* bridge = dynamic_cast<FileStreamAssimp*>(stream.get()); bridge && !bridge->getErrorString().empty())
            error = bridge->getErrorString();
        return false;
    }

    scene = FbxScene::Create(manager, path.c_str());
    {
        // Nested inside managerMutex, so destroying the old scene and entering the new one is a
        // single step for other threads. The node list starts empty and is filled by walkNodes, so
        // until then lookups of nodes return null.
        std::lock_guard table(tableMutex);
        HeldScene& held = heldScenes[id];
        if (held.scene)
            held.scene->Destroy(true); // a reload under the same id replaces the old scene
        held = HeldScene{scene, {}};
    }
    if (!importer->Import(scene)) {
        // Nobody will ever ask for a scene whose import failed: free it now.
        std::lock_guard table(tableMutex);
        heldScenes.erase(id);
        scene->Destroy(true);
        scene = nullptr;
        return finish(false);
    }
    // On the Assimp road the importer sees only the converted FBX data, so its format would not be
    // that of the user's file.
    if (ownReader)
        metadata.format = manager->GetIOPluginRegistry()->GetReaderFormatExtension(importer->GetFileFormat());
    // The SDK gives the unit in centimetres: 1 for a file in centimetres, 100 for one in metres.
    // The value is only recorded; the positions are not scaled by it here.
    const double scale = scene->GetGlobalSettings().GetSystemUnit().GetScaleFactor();
    metadata.unitScale = scale;
    metadata.unitIndex = 1;
    safelog::info("Loading file in format {} with scene scale {}", importer->GetFileFormat(), scale);
    return finish(true);
}

void FileIO::walkNodes(FbxScene& scene, const uuids::uuid& id)
{
    std::vector<FbxNode*> objectNodes;
    // Breadth first: a root with children A and B, where A has a child C, is read as A, B, C. This
    // order decides the object numbers.
    std::deque<FbxNode*> queue{scene.GetRootNode()};
    while (!queue.empty()) {
        FbxNode* node = queue.front();
        queue.pop_front();
        if (!node)
            continue;
        for (int i = 0; i < node->GetChildCount(); ++i)
            queue.push_back(node->GetChild(i));
        // The same test as in readFBXNode, which adds an object for exactly these nodes. In a
        // store that starts empty, entry n of this list is therefore the node of object n, as
        // heldNodeOfObject expects.
        if (node->GetMesh())
            objectNodes.push_back(node);
        readFBXNode(node, id);
    }
    // The list is collected without the lock and moved in at the end. If the scene has been closed
    // meanwhile, the list is dropped, not entered again.
    std::lock_guard table(tableMutex);
    if (auto held = heldScenes.find(id); held != heldScenes.end())
        held->second.objectNodes = std::move(objectNodes);
}

void FileIO::forgetScene(const uuids::uuid& id)
{
    // The entry is copied out and the table lock released before managerMutex is taken.
    // importScene takes the manager lock first and the table lock inside it, so holding them here
    // in the opposite order could deadlock.
    HeldScene held;
    {
        std::lock_guard table(tableMutex);
        const auto found = heldScenes.find(id);
        if (found == heldScenes.end())
            return;
        held = found->second;
        heldScenes.erase(found);
    }
    if (held.scene) {
        std::lock_guard lock(managerMutex);
        held.scene->Destroy(true);
    }
}

void FileIO::closeFile(const uuids::uuid& id) { forgetScene(id); }

bool FileIO::hasHeldScene(const uuids::uuid& id)
{
    std::lock_guard table(tableMutex);
    return heldScenes.contains(id);
}

FbxNode* FileIO::heldNodeOfObject(const uuids::uuid& id, std::size_t objectIndex)
{
    std::lock_guard table(tableMutex);
    const auto found = heldScenes.find(id);
    // Null also covers a scene whose nodes have not been walked yet. A returned node belongs to
    // its scene and becomes invalid when that scene is closed or reloaded.
    if (found == heldScenes.end() || objectIndex >= found->second.objectNodes.size())
        return nullptr;
    return found->second.objectNodes[objectIndex];
}

void FileIO::readFBXNode(FbxNode* node, const uuids::uuid& id)
{
    FbxMesh* mesh = node ? node->GetMesh() : nullptr;
    if (!mesh)
        return;
    SceneUVDataStorage& objects = SceneStorage::get().getUVStorage(id);
    // Read before the object is added, so the first object gets number 0.
    const auto index = static_cast<std::int32_t>(objects.numMeshes());
    MeshDataStorage& object = objects.addNewMesh();
    object.createUVChannels(numMapChannels());

    const FbxAMatrix world = getFBXWorldTM(*node, false);
    for (int p = 0; p < mesh->GetPolygonCount(); ++p)
        readFBXPolygonData(mesh, p, object, world);
    readFBXUVData(mesh, object);

    object.id = index;
    object.sortIndex = index;
    object.fbxUniqueId = mesh->GetUniqueID();
    object.groupId = -1;
    object.name = node->GetName();
    object.selected = object.hidden = object.groupFiltered = false;
    // Needs the corner lists filled by the loop above, and has to come before normals are
    // generated, because those are computed from the triangles.
    object.triangleIndices = triangulator::triangulate(object.positions, object.polygonVertexIndices, object.polygonSizes);

    if (!object.normals.empty() && object.normals.size() != object.positions.size()) {
        // Some corners had normals and some had none: a list that does not match the positions would be
        // read out of step, so the object gets generated normals instead.
        safelog::warn("'{}' has normals for only some corners; they are replaced.", object.name);
        object.normals.clear();
    }
    if (object.normals.empty()) {
        safelog::info("'{}' is loaded without normals. Using auto-generated normals for rendering.", object.name);
        generateNormals(object.positions, object.triangleIndices, object.normals);
    }
}

FbxAMatrix FileIO::getFBXWorldTM(FbxNode& node, bool dropTranslation)
{
    // Infinite time asks the SDK for the node's default values, not a pose from an animation.
    FbxAMatrix global = node.EvaluateGlobalTransform(FBXSDK_TIME_INFINITE, FbxNode::eSourcePivot, false, false);
    if (dropTranslation)
        global.SetT(FbxVector4(0, 0, 0, 0));
    // Remains the identity for a node without an attribute, so the product below is then the plain
    // global transform.
    FbxAMatrix geometric;
    if (node.GetNodeAttribute())
        geometric.SetTRS(node.GetGeometricTranslation(FbxNode::eSourcePivot),
            node.GetGeometricRotation(FbxNode::eSourcePivot), node.GetGeometricScaling(FbxNode::eSourcePivot));
    // The geometric offset acts on the mesh alone and is not inherited by child nodes, which is
    // why it is added here and not found in the global transform.
    return global * geometric;
}

void FileIO::readFBXPolygonData(FbxMesh* mesh, int polygon, MeshDataStorage& object, const FbxAMatrix& world)
{
    if (polygon < 0 || polygon >= mesh->GetPolygonCount())
        return;
    const int size = mesh->GetPolygonSize(polygon);
    if (size < 3)
        return;
    object.polygonSizes.push_back(static_cast<std::uint32_t>(size));
    FbxAMatrix normalTM = world;
    // Normals are directions, so the node's position must not be added to them.
    normalTM.SetT(FbxVector4(0, 0, 0, 0));
    for (int k = 0; k < size; ++k) {
        const FbxVector4 p = world.MultT(mesh->GetControlPointAt(mesh->GetPolygonVertex(polygon, k)));
        // Taken before the position is appended, so it is that position's own number. Corners are
        // not shared: two quads with a common edge give eight positions and the indices 0 to 7.
        object.polygonVertexIndices.push_back(static_cast<std::uint32_t>(object.positions.size()));
        object.positions.emplace_back(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
        FbxVector4 n;
        // A corner without a normal adds nothing, which leaves the list shorter than the
        // positions. readFBXNode recognises a partly filled list by that difference.
        if (mesh->GetPolygonVertexNormal(polygon, k, n)) {
            n[3] = 0.0;
            const FbxVector4 t = normalTM.MultT(n);
            object.normals.emplace_back(static_cast<float>(t[0]), static_cast<float>(t[1]), static_cast<float>(t[2]));
        }
    }
}

void FileIO::readFBXUVData(FbxMesh* mesh, MeshDataStorage& object)
{
    // UV elements beyond the channel limit are ignored: of ten elements, the first eight are read.
    const int count = std::min<int>(mesh->GetElementUVCount(FbxLayerElement::eUnknown), static_cast<int>(numMapChannels()));
    FbxStringList names;
    mesh->GetUVSetNames(names);
    for (int i = 0; i < count && static_cast<std::size_t>(i) < object.uvChannels.size(); ++i) {
        const FbxGeometryElementUV* uv = mesh->GetElementUV(i, FbxLayerElement::eUnknown);
        UVChannelStorage& channel = object.uvChannels[static_cast<std::size_t>(i)];
        // A rejected element leaves its channel empty, and the next element still goes to the
        // channel of its own number.
        if (const std::string why = unusableReason(*mesh, *uv); !why.empty()) {
            safelog::warn("UV set '{}' of '{}' is left empty: {}.", names[i], object.name.empty() ? mesh->GetName() : object.name, why);
            continue;
        }
        // Direct per-corner data gives each corner a UV of its own. In the other cases corners
        // that refer to the same entry go on sharing it.
        if (uv->GetMappingMode() == FbxLayerElement::eByPolygonVertex && uv->GetReferenceMode() == FbxLayerElement::eDirect)
            readPerCorner(*mesh, *uv, channel);
        else
            readThroughIndices(*mesh, *uv, channel);
        channel.hasData = true;
        channel.name = names[i];
        // The current lists start as copies of the loaded ones, with one index per kept corner.
        channel.currentUVs = channel.loadedUVs;
        channel.currentIndices = channel.loadedIndices;
        channel.updateTileUsage();
    }
}

void FileIO::generateNormals(const std::vector<glm::vec3>& positions, const std::vector<std::uint32_t>& triangleIndices,
    std::vector<glm::vec3>& normals) const
{
    // Gives the list the same length as the positions; corners that no valid triangle uses keep a
    // zero normal.
    normals.assign(positions.size(), glm::vec3(0.0f));
    // An incomplete triple at the end is skipped: seven indices give two triangles.
    for (std::size_t t = 0; t + 2 < triangleIndices.size(); t += 3) {
        const std::uint32_t a = triangleIndices[t], b = triangleIndices[t + 1], c = triangleIndices[t + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size())
            continue;
        // The winding sets the direction: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        const float length = glm::length(n);
        // A triangle without area has no direction: its corners get a zero normal rather than NaN.
        const glm::vec3 unit = length > 0.0f ? n / length : glm::vec3(0.0f);
        normals[a] = normals[b] = normals[c] = unit;
    }
}
