#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <QmlObjectData.h>

#include "ModelFileAccess.h"
#include "SceneContainer.h"
#include "Uuid.h"

// Every loaded scene, keyed by the id its load was given. The scene map is guarded by the store's
// lock: load threads insert while the main thread and the packing thread look up. References
// handed out stay valid until their own scene is discarded (the map is node-based).
//
// Look-ups never fail: an absent scene or object gets a fallback (an empty object list, a
// "no object" record without channels, an empty text or list, 0). Fallback records are
// per-thread throw-away values reset on every hand-out, so nothing written into them is seen by
// later look-ups or by another thread.
class SceneStorage {
public:
    static SceneStorage& get();

    // The model-file component installs its entry points here before the first load.
    void setModelFileAccess(ModelFileAccess access);

    // Runs on a scene-load thread. On failure the error text is set and no scene was added.
    bool load(const uuids::uuid& id, const std::string& path, std::string& error);
    // Called by import only, before it appends the scene's objects. An existing entry keeps its
    // objects and path and takes the new metadata.
    void initNewScene(const uuids::uuid& id, const std::string& path, const SceneContainer::SceneMetadata& metadata);
    bool save(const uuids::uuid& id, const std::string& path, int writerId, const std::string& assimpId,
              std::string& error);

    std::string getScenePath(const uuids::uuid& id);
    SceneUVDataStorage& getUVStorage(const uuids::uuid& id);
    SceneContainer::SceneMetadata* getMetadata(const uuids::uuid& id); // nullptr for an absent scene
    // The scene's unit, read and written under the store's lock: the window changes it while a packing
    // job reads it. Nothing (false) for an absent scene.
    std::optional<SceneContainer::SceneUnit> getSceneUnit(const uuids::uuid& id);
    bool setSceneUnit(const uuids::uuid& id, const SceneContainer::SceneUnit& unit);
    unsigned getNumObjects(const uuids::uuid& id);
    MeshDataStorage& getMeshStorage(const uuids::uuid& id, unsigned index);
    MeshDataStorage& getMeshStorageBySortIndex(const uuids::uuid& id, int sortIndex);
    // count: the objects of group groupId, parent included; 0 with the fallback when no parent.
    MeshDataStorage& getMeshStorageOfGroupParent(const uuids::uuid& id, int groupId, unsigned& count);

    // A scene that a load thread is still filling is not discarded (it is not loaded yet).
    void discardScene(const uuids::uuid& id);
    void discardAllScenes();
    void discardUVChannel(const uuids::uuid& id, unsigned channel);

    std::vector<std::uint8_t> getObjectSelectionList(const uuids::uuid& id, bool allWhenNone);
    std::vector<std::uint8_t> getObjectVisibilityList(const uuids::uuid& id);
    std::vector<std::uint32_t> getProcessingObjectIds(const uuids::uuid& id, std::uint32_t& settingsIndex);
    std::unordered_map<std::uint64_t, std::uint32_t> GetMeshUIDLookupTable(const uuids::uuid& id);

    // Extensions match ignoring leading dots and ASCII case: ".FBX" matches "fbx".
    static bool matchFileFormat(const std::string& a, const std::string& b);

    // Outliner: order, groups, selection and hiding. Each returns the refreshed outliner rows.
    std::vector<QmlObjectData> getObjectDataList(const uuids::uuid& id);
    std::vector<QmlObjectData> sortMoveObject(const uuids::uuid& id, int objectId, int targetId);
    std::vector<QmlObjectData> sortGroupObject(const uuids::uuid& id, int objectId, int parentId);
    std::vector<QmlObjectData> sortDefault(const uuids::uuid& id);
    std::vector<QmlObjectData> invertObjectSelection(const uuids::uuid& id);
    std::vector<QmlObjectData> adjustObjectSelection(const uuids::uuid& id, unsigned index, bool additive);
    std::vector<QmlObjectData> adjustShiftSelection(const uuids::uuid& id, unsigned first, unsigned second);
    std::vector<QmlObjectData> selectByModification(const uuids::uuid& id, unsigned channel);
    std::vector<QmlObjectData> hideSelected(const uuids::uuid& id, bool state, bool unhideAll);

    // Moves the block of count positions starting at objectId's position before targetId's
    // position (-1: the end). A block reaching past the order or an unknown id changes nothing.
    static void moveObjects(int objectId, int targetId, unsigned count, SceneUVDataStorage& list);
    // Group bookkeeping of member object leaving (or staying in) its group on a move.
    void ungroupOnMove(const uuids::uuid& id, MeshDataStorage& object, int targetId);
    // The index of the object right after group groupId's block; all ones when there is none.
    static unsigned getIdOfFirstPastGroup(SceneUVDataStorage& list, int groupId);
    // Dissolves group groupId when only its parent is left.
    void ungroupIfEmtpy(const uuids::uuid& id, int groupId);

private:
    SceneStorage();

    SceneContainer* findScene(const uuids::uuid& id);
    static SceneUVDataStorage& fallbackStorage();
    static MeshDataStorage& fallbackMesh();
    ModelFileAccess modelFiles();

    std::mutex scenesMutex; // guards scenes, loadingScenes and fileAccess
    std::unordered_map<uuids::uuid, SceneContainer> scenes;
    std::unordered_set<uuids::uuid> loadingScenes;
    ModelFileAccess fileAccess;
};
