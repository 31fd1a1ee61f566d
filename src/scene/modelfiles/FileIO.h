#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "Fbx.h"
#include "MeshDataStorage.h"
#include "SceneContainer.h"
#include "Uuid.h"

namespace quilm3d {
class Mesh;
class ObjectInstance;
class Scene;
} // namespace quilm3d

// The model-file component: reads model files into scenes of the document and keeps each scene's FBX
// scene for export. FBX files are read by our own FBX layer; the other formats reach the same road as
// an in-memory FBX file made by Assimp (see openConvertedStream).
//
// Threads: loads run on scene-load threads and may overlap; export and discard run on the main thread.
// The table of held scenes has its own lock; all work on the one FBX manager is serialised by another.
class FileIO {
public:
    // The FBX scene kept for a loaded scene, and for every object the node it was read from. Objects of
    // nodes that share one mesh carry the same mesh id; export tells them apart by node, and gives an
    // instance whose UVs differ a mesh of its own (FbxScene::detachSharedMesh, which says why when it
    // cannot) instead of writing one instance's UVs for all.
    struct HeldScene {
        fbxsdk::FbxScene* scene = nullptr;
        std::vector<fbxsdk::FbxNode*> objectNodes;
    };

    // The one instance; made on first use (safe from several threads), which also installs its entry
    // points in the scene store.
    static FileIO& get();

    static constexpr std::uint32_t numMapChannels() { return MeshDataStorage::numMapChannels; }

    // Reads the file into the scene `id` of the store. On failure `error` holds the reason and neither
    // the store nor the table keeps anything of the scene.
    bool loadFile(const std::string& path, const uuids::uuid& id, std::string& error);
    // Writes the scene `id` with its current UV channels to `path` (FileIOExport.cpp): writer id 0 binary
    // FBX, 1 ASCII FBX, 8 Collada, -1 the Assimp format `assimpId`. False with the reason in `error`.
    bool saveFile(const std::string& path, const uuids::uuid& id, int writerId, const std::string& assimpId,
        std::string& error);
    // Destroys the held FBX scene of `id`; an unknown id does nothing.
    void closeFile(const uuids::uuid& id);

    // True when our FBX layer reads the file itself (FBX); false for the formats that go through Assimp.
    bool shouldImportWithFbxSdk(const std::string& path);
    // Turns a node that carries a mesh into one object of the scene.
    void readFBXNode(fbxsdk::FbxNode* node, const uuids::uuid& id);
    // The node's world transform including its geometric offset (applied first).
    fbxsdk::FbxAMatrix getFBXWorldTM(fbxsdk::FbxNode& node, bool dropTranslation);
    // Appends one polygon's corners (positions, normals, size) in world space; polygons of fewer than
    // three corners leave no trace.
    void readFBXPolygonData(fbxsdk::FbxMesh* mesh, int polygon, MeshDataStorage& object, const fbxsdk::FbxAMatrix& world);
    // Fills the object's first eight UV channels from the mesh's UV elements, one index per kept corner.
    void readFBXUVData(fbxsdk::FbxMesh* mesh, MeshDataStorage& object);
    // Flat normals per triangle; a corner shared by triangles keeps the last one's.
    void generateNormals(const std::vector<glm::vec3>& positions, const std::vector<std::uint32_t>& triangleIndices,
        std::vector<glm::vec3>& normals) const;

    // Render scene of a loaded scene (defined with the viewport's render code, src/render/scene, which
    // needs a current OpenGL context for the render meshes). Fills the empty scene made for `id` with
    // the fixed instance tree, one instance per object, the one-tile UV guide and the wireframes.
    void convertSceneForRenderer(const uuids::uuid& id, quilm3d::Scene& scene);
    // The object's render mesh, one vertex per stored position (polygon corner). Malformed indices and
    // per-corner lists are checked here once: bad triangles and streams are dropped with a log line.
    // An object without usable normals gets flat face normals. The record is left as it was.
    std::shared_ptr<quilm3d::Mesh> convertMesh(MeshDataStorage& object);
    // The display transform of the scene's source format, on its "geometryRoot" instance.
    void fixDisplayTransform(std::shared_ptr<quilm3d::ObjectInstance> geometryRoot, const uuids::uuid& id);
    // One line instance per object instance: every polygon edge, under the object's instance.
    void createWireframeOIs(quilm3d::Scene& scene);

    // Whether a held scene exists for the id, and its node of one object (null when unknown).
    bool hasHeldScene(const uuids::uuid& id);
    fbxsdk::FbxNode* heldNodeOfObject(const uuids::uuid& id, std::size_t objectIndex);

    FileIO(const FileIO&) = delete;
    FileIO& operator=(const FileIO&) = delete;

private:
    FileIO();
    ~FileIO();

    bool importScene(const std::string& path, const uuids::uuid& id, SceneContainer::SceneMetadata& metadata,
        fbxsdk::FbxScene*& scene, std::string& error);
    // The Assimp road: a stream that converts the model file to FBX in memory when opened.
    std::unique_ptr<fbxsdk::FbxStream> openConvertedStream(const std::string& path, SceneContainer::SceneMetadata& metadata);
    void forgetScene(const uuids::uuid& id);
    void walkNodes(fbxsdk::FbxScene& scene, const uuids::uuid& id);

    fbxsdk::FbxManager* manager = nullptr;
    std::mutex managerMutex; // serialises settings, importers, exporters and scene work on the manager
    std::mutex tableMutex;   // guards heldScenes
    std::unordered_map<uuids::uuid, HeldScene> heldScenes;
};
