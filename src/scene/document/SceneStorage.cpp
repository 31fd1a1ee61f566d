/*
 * Holds the loaded scenes in one map and answers look-ups by scene id. A load marks its id as
 * loading, runs the installed importer without the lock, then clears the mark and settles whether
 * the scene stays; discarding honours that mark. Most accessors go through findScene, which locks
 * just for the look-up, and then work on the scene unlocked. Callbacks into the model-file
 * component run on a copy of the entry points, because the importer comes back through
 * initNewScene, which takes the same non-recursive mutex.
 */
#include "SceneStorage.h"

#include <algorithm>

#include <SafeLog.h>

#include "StringHelper.h"

SceneStorage::SceneStorage()
{
    scenes.max_load_factor(1.0f);
}

SceneStorage& SceneStorage::get()
{
    static SceneStorage instance;
    return instance;
}

void SceneStorage::setModelFileAccess(ModelFileAccess access)
{
    std::lock_guard lock(scenesMutex);
    fileAccess = std::move(access);
}

ModelFileAccess SceneStorage::modelFiles()
{
    std::lock_guard lock(scenesMutex);
    return fileAccess;
}

// Must not be called with scenesMutex held, since the mutex is not recursive. The lock ends on
// return, so what the caller reads or writes through the pointer is not guarded by it.
SceneContainer* SceneStorage::findScene(const uuids::uuid& id)
{
    std::lock_guard lock(scenesMutex);
    auto found = scenes.find(id);
    return found == scenes.end() ? nullptr : &found->second;
}

SceneUVDataStorage& SceneStorage::fallbackStorage()
{
    // One object per thread: a second fallback on the same thread clears what an earlier fallback
    // reference still points at, so the two cannot be used side by side.
    thread_local SceneUVDataStorage storage;
    storage.clear();
    return storage;
}

MeshDataStorage& SceneStorage::fallbackMesh()
{
    thread_local MeshDataStorage mesh;
    mesh = MeshDataStorage();
    return mesh;
}

bool SceneStorage::load(const uuids::uuid& id, const std::string& path, std::string& error)
{
    bool existedBefore = false;
    ModelFileAccess access;
    {
        std::lock_guard lock(scenesMutex);
        // insert reports false for an id already in the set, which makes this both the test and
        // the mark. Two threads loading the same id cannot both get past it.
        if (!loadingScenes.insert(id).second) {
            error = "The scene is already being loaded.";
            return false;
        }
        // Read before the importer runs, because afterwards an entry made by this load looks the
        // same as an older one.
        existedBefore = scenes.contains(id);
        access = fileAccess;
    }

    bool loaded = false;
    try {
        if (access.loadFile)
            loaded = access.loadFile(path, id, error);
        else
            error = "No model importer is available.";
    } catch (...) {
        // The mark has to go on this path too, or each later load of the id would be refused and
        // its discard skipped.
        std::lock_guard lock(scenesMutex);
        loadingScenes.erase(id);
        throw;
    }

    // A failed load leaves nothing behind, even when the importer had begun to fill the scene.
    std::lock_guard lock(scenesMutex);
    loadingScenes.erase(id);
    // A scene that was there before this load survives the failure; only an entry that this load
    // created is erased.
    if (!loaded && !existedBefore)
        scenes.erase(id);
    return loaded;
}

void SceneStorage::initNewScene(const uuids::uuid& id, const std::string& path,
                                const SceneContainer::SceneMetadata& metadata)
{
    std::lock_guard lock(scenesMutex);
    // The path is used just to construct a new entry, while the metadata is assigned in both
    // cases.
    auto [entry, inserted] = scenes.try_emplace(id, path);
    entry->second.metadata = metadata;
}

bool SceneStorage::save(const uuids::uuid& id, const std::string& path, int writerId, const std::string& assimpId,
                        std::string& error)
{
    // Works on a copy, so a long export does not hold the store's lock and may call the look-ups
    // here.
    ModelFileAccess access = modelFiles();
    if (!access.saveFile) {
        error = "No model exporter is available.";
        return false;
    }
    return access.saveFile(path, id, writerId, assimpId, error);
}

std::string SceneStorage::getScenePath(const uuids::uuid& id)
{
    SceneContainer* scene = findScene(id);
    return scene ? scene->path : std::string();
}

SceneUVDataStorage& SceneStorage::getUVStorage(const uuids::uuid& id)
{
    SceneContainer* scene = findScene(id);
    return scene ? scene->meshes : fallbackStorage();
}

SceneContainer::SceneMetadata* SceneStorage::getMetadata(const uuids::uuid& id)
{
    SceneContainer* scene = findScene(id);
    return scene ? &scene->metadata : nullptr;
}

std::optional<SceneContainer::SceneUnit> SceneStorage::getSceneUnit(const uuids::uuid& id)
{
    // Searches the map directly instead of calling findScene, which would lock the same mutex
    // again. Index and scale are copied under one lock, so they belong to the same setSceneUnit
    // call.
    std::lock_guard lock(scenesMutex);
    const auto scene = scenes.find(id);
    if (scene == scenes.end())
        return std::nullopt;
    return SceneContainer::SceneUnit{scene->second.metadata.unitIndex, scene->second.metadata.unitScale};
}

bool SceneStorage::setSceneUnit(const uuids::uuid& id, const SceneContainer::SceneUnit& unit)
{
    std::lock_guard lock(scenesMutex);
    const auto scene = scenes.find(id);
    if (scene == scenes.end())
        return false;
    scene->second.metadata.unitIndex = unit.index;
    scene->second.metadata.unitScale = unit.scale;
    return true;
}

unsigned SceneStorage::getNumObjects(const uuids::uuid& id)
{
    SceneContainer* scene = findScene(id);
    return scene ? static_cast<unsigned>(scene->meshes.numMeshes()) : 0u;
}

MeshDataStorage& SceneStorage::getMeshStorage(const uuids::uuid& id, unsigned index)
{
    SceneContainer* scene = findScene(id);
    // The object list does not check its index, so the bound is tested here. With 3 objects, index
    // 3 already gets the fallback.
    if (!scene || index >= scene->meshes.numMeshes())
        return fallbackMesh();
    return scene->meshes[index];
}

MeshDataStorage& SceneStorage::getMeshStorageBySortIndex(const uuids::uuid& id, int sortIndex)
{
    SceneContainer* scene = findScene(id);
    if (scene) {
        // Sort indices are not positions in the list, hence the linear search. If two objects
        // share one, the earlier in import order wins.
        for (std::size_t i = 0; i < scene->meshes.numMeshes(); ++i)
            if (scene->meshes[i].sortIndex == sortIndex)
                return scene->meshes[i];
    }
    return fallbackMesh();
}

MeshDataStorage& SceneStorage::getMeshStorageOfGroupParent(const uuids::uuid& id, int groupId, unsigned& count)
{
    // Set first, so that each fallback return reports 0. Members found without a parent are not
    // reported either.
    count = 0;
    SceneContainer* scene = findScene(id);
    if (!scene)
        return fallbackMesh();
    MeshDataStorage* parent = nullptr;
    unsigned members = 0;
    for (std::size_t i = 0; i < scene->meshes.numMeshes(); ++i) {
        MeshDataStorage& object = scene->meshes[i];
        if (object.groupId != groupId)
            continue;
        ++members;
        // The parent is the member whose own id equals the group id. Objects 4, 5 and 6 with
        // groupId 4 give object 4 as the parent and a count of 3.
        if (object.id == groupId)
            parent = &object;
    }
    if (!parent)
        return fallbackMesh();
    count = members;
    return *parent;
}

void SceneStorage::discardScene(const uuids::uuid& id)
{
    ModelFileAccess access;
    // Taking the node out of the map lets the scene be destroyed after the lock is released, so
    // other look-ups do not wait for its memory to be freed.
    decltype(scenes)::node_type discarded;
    {
        std::lock_guard lock(scenesMutex);
        // Checked under the same lock as the extraction, so no load can start on this id in
        // between.
        if (loadingScenes.contains(id)) {
            safelog::warn("Scene {} is still loading and is not discarded.", uuids::to_string(id));
            return;
        }
        discarded = scenes.extract(id);
        if (discarded.empty())
            return;
        access = fileAccess;
    }
    // The scene's memory goes first, then the model-file component drops its copy.
    discarded = {};
    if (access.closeFile)
        access.closeFile(id);
}

void SceneStorage::discardAllScenes()
{
    ModelFileAccess access;
    std::vector<decltype(scenes)::node_type> discarded;
    {
        std::lock_guard lock(scenesMutex);
        access = fileAccess;
        for (auto it = scenes.begin(); it != scenes.end();) {
            // Extracting a node invalidates the iterator to it, so the successor is fetched first.
            auto next = std::next(it);
            if (loadingScenes.contains(it->first))
                safelog::warn("Scene {} is still loading and is not discarded.", uuids::to_string(it->first));
            else
                discarded.push_back(scenes.extract(it));
            it = next;
        }
    }
    // The nodes still own their scenes here because the id is read from them; the scenes are
    // destroyed when the vector goes out of scope.
    if (access.closeFile)
        for (auto& node : discarded)
            access.closeFile(node.key());
}

void SceneStorage::discardUVChannel(const uuids::uuid& id, unsigned channel)
{
    if (channel >= MeshDataStorage::numMapChannels)
        return;
    SceneContainer* scene = findScene(id);
    if (!scene)
        return;
    for (std::size_t i = 0; i < scene->meshes.numMeshes(); ++i) {
        MeshDataStorage& object = scene->meshes[i];
        // Objects may have fewer channels than the general limit checked above.
        if (channel >= object.uvChannels.size())
            continue;
        UVChannelStorage& ch = object.uvChannels[channel];
        std::lock_guard lock(ch);
        // A channel without current data is skipped whole, so its flags and tile extent stay as
        // they are.
        if (ch.currentIndices.empty() || ch.currentUVs.empty())
            continue;
        ch.currentIndices.clear();
        ch.currentUVs.clear();
        // Emptying a channel differs from the file only if the file had data for it. A channel
        // loaded with indices becomes modified; one that was filled later and had none in the file
        // goes back to unmodified.
        ch.modified = !ch.loadedIndices.empty();
        ch.hasData = false;
        ch.tileU = 1.0f;
        ch.tileV = 1.0f;
    }
}

std::vector<std::uint8_t> SceneStorage::getObjectSelectionList(const uuids::uuid& id, bool allWhenNone)
{
    SceneContainer* scene = findScene(id);
    if (!scene)
        return {};
    std::vector<std::uint8_t> flags(scene->meshes.numMeshes());
    bool any = false;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        flags[i] = scene->meshes[i].selected ? 1 : 0;
        any = any || flags[i];
    }
    // With three objects and none selected, the result is 1, 1, 1 when allWhenNone is set and 0,
    // 0, 0 otherwise. One selected object is enough to switch the filling off.
    if (allWhenNone && !any)
        std::fill(flags.begin(), flags.end(), std::uint8_t(1));
    return flags;
}

std::vector<std::uint8_t> SceneStorage::getObjectVisibilityList(const uuids::uuid& id)
{
    SceneContainer* scene = findScene(id);
    if (!scene)
        return {};
    const SceneUVDataStorage& list = scene->meshes;
    std::vector<std::uint8_t> flags(list.numMeshes());
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const MeshDataStorage& object = list[i];
        bool parentHidden = false;
        // The group id doubles as the parent's index in the list. A visible object with groupId 2
        // gets 0 when object 2 is hidden. Only this one level is followed, and a negative or too
        // large id counts as no parent.
        if (object.groupId >= 0 && static_cast<std::size_t>(object.groupId) < list.numMeshes())
            parentHidden = list[static_cast<std::size_t>(object.groupId)].hidden;
        flags[i] = (!object.hidden && !parentHidden) ? 1 : 0;
    }
    return flags;
}

std::vector<std::uint32_t> SceneStorage::getProcessingObjectIds(const uuids::uuid& id, std::uint32_t& settingsIndex)
{
    const std::vector<std::uint8_t> flags = getObjectSelectionList(id, true);
    std::vector<std::uint32_t> ids;
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i])
            ids.push_back(static_cast<std::uint32_t>(i));
    // An index of 0 alone does not show that there is an object 0; for an absent or empty scene
    // the returned list is empty as well.
    settingsIndex = ids.empty() ? 0 : ids.front();
    return ids;
}

std::unordered_map<std::uint64_t, std::uint32_t> SceneStorage::GetMeshUIDLookupTable(const uuids::uuid& id)
{
    std::unordered_map<std::uint64_t, std::uint32_t> table;
    SceneContainer* scene = findScene(id);
    if (!scene)
        return table;
    // Later objects overwrite earlier ones with the same unique id: if objects 0 and 3 share it,
    // the table gives 3.
    for (std::size_t i = 0; i < scene->meshes.numMeshes(); ++i)
        table[scene->meshes[i].fbxUniqueId] = static_cast<std::uint32_t>(i);
    return table;
}

namespace {

// Dots inside the text stay: "..tar.gz" becomes "tar.gz". Text made up of dots alone becomes a
// single dot, so "..." matches "." but not an empty extension.
std::string withoutLeadingDots(const std::string& text)
{
    const std::size_t first = text.find_first_not_of('.');
    if (first != std::string::npos)
        return text.substr(first);
    return text.empty() ? text : std::string(".");
}

} // namespace

bool SceneStorage::matchFileFormat(const std::string& a, const std::string& b)
{
    return StringHelper::toLowerAscii(withoutLeadingDots(a)) == StringHelper::toLowerAscii(withoutLeadingDots(b));
}
