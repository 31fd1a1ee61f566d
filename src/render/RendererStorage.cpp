/*
 * Keeps the render scenes with their cameras and bounding spheres, keyed by scene id, and answers
 * queries about the active one. Scenes live in a list that keeps their order, while the active id
 * sits in an ActiveSceneState that can be shared with other code. Lookups return raw pointers or
 * references into this storage, which stop being valid once the scene is replaced or unloaded.
 * Missing data is handled in three ways: some queries return null or an empty list, the camera
 * query creates a default, and fail aborts the process.
 */
#include "RendererStorage.h"

#include <utility>

#include <SafeLog.h>
#include <SceneStorage.h>
#include <Signaling.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <variant>

// Built during static initialization on the state that ActiveSceneState::get() returns; a
// default-constructed storage uses its own member instead.
RendererStorage rendererStorage(ActiveSceneState::get());

RendererStorage& getRendererStorage()
{
    return rendererStorage;
}

namespace {

// Conditions only a broken render scene or a caller's mistake can reach: the error line goes to the log
// and, as the log may not print, to stderr as well.
[[noreturn]] void fail(const std::string& message)
{
    // The message travels as an argument, here and below, so braces or percent signs in a scene or
    // instance name are not read as format. It must be written before abort, which runs no
    // destructors.
    safelog::error("{}", message);
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
}

// Tags of the instances that show an object: its geometry, wireframe and seam lines.
bool drawsAnObject(std::uint32_t type)
{
    return type == 1 || type == 2 || type == 3;
}

} // namespace

RendererStorage::RendererStorage() : RendererStorage(ownActiveState) {}

RendererStorage::RendererStorage(ActiveSceneState& active) : activeState(active)
{
    cameras.max_load_factor(1.f);
    boundingSpheres.max_load_factor(1.f);
}

RendererStorage::SceneList::const_iterator RendererStorage::findEntry(const uuids::uuid& id) const
{
    return std::find_if(scenes.begin(), scenes.end(), [&](const SceneEntry& entry) { return entry.id == id; });
}

// The storage keeps ownership. Null means that no scene is stored under the id.
quilm3d::Scene* RendererStorage::findScene(const uuids::uuid& id) const
{
    const auto found = findEntry(id);
    return found == scenes.end() ? nullptr : found->scene.get();
}

// The scene must not be null, as getSceneDataList dereferences each entry. Replacing a scene keeps
// its place in the list as well as its camera and bounding sphere, but destroys the old scene, so
// pointers to it must be dropped first.
void RendererStorage::storeScene(const uuids::uuid& id, std::unique_ptr<quilm3d::Scene> scene)
{
    const auto found = findEntry(id);
    if (found == scenes.end()) {
        scenes.push_back({id, std::move(scene)});
        return;
    }
    // findEntry gives a const iterator, so the position is turned into an index to reach the entry
    // for writing.
    scenes[static_cast<std::size_t>(found - scenes.begin())].scene = std::move(scene);
}

// The id is not checked against the stored scenes. The signal goes out after the switch, so its
// receivers already find the new id.
void RendererStorage::setActiveScene(const uuids::uuid& id)
{
    activeState.setActiveSceneId(id);
    signaling.emitRequestShowBackdrop(false);
}

// Switches without the backdrop signal and hands back the old id, which lets a caller restore it
// later.
uuids::uuid RendererStorage::exchangeActiveSceneId(const uuids::uuid& id)
{
    // Only the main thread writes the active scene, so reading and writing need no common lock.
    const uuids::uuid previous = activeState.getActiveSceneId();
    activeState.setActiveSceneId(id);
    return previous;
}

// A nil id aborts, but an id without a stored scene still gives null, so callers have to check the
// result.
quilm3d::Scene* RendererStorage::getActiveScene() const
{
    const uuids::uuid id = getActiveSceneId();
    if (id.is_nil())
        fail("active scene is nil");
    return findScene(id);
}

// For callers that may run while no scene is active: nil is an ordinary case here and gives null.
quilm3d::Scene* RendererStorage::findActiveScene() const
{
    const uuids::uuid id = getActiveSceneId();
    return id.is_nil() ? nullptr : findScene(id);
}

// Never fails: an id without a camera, even the nil id, gets a default one that stays stored, so
// later changes through the reference persist.
GeoCamera& RendererStorage::getActiveCamera()
{
    const uuids::uuid id = getActiveSceneId();
    auto found = cameras.find(id);
    if (found == cameras.end()) {
        safelog::debug("No camera with uuid {}. Creating default one.", uuids::to_string(id));
        found = cameras.emplace(id, GeoCamera()).first;
    }
    return found->second;
}

void RendererStorage::storeCamera(const GeoCamera& camera, const uuids::uuid& id)
{
    cameras.insert_or_assign(id, camera);
}

// Aborts when nothing was stored for the id, so storeSceneBoundingSphere has to come first.
const quilm3d::BoundingSphere& RendererStorage::getSceneBoundingSphere(const uuids::uuid& id) const
{
    const auto found = boundingSpheres.find(id);
    if (found == boundingSpheres.end())
        fail("Bounding sphere for the scene with uuid " + uuids::to_string(id) + " doesn't exist");
    return found->second;
}

void RendererStorage::storeSceneBoundingSphere(const quilm3d::BoundingSphere& sphere, const uuids::uuid& id)
{
    boundingSpheres.insert_or_assign(id, sphere);
}

std::vector<std::string> RendererStorage::getSceneIdStrings() const
{
    std::vector<std::string> ids;
    ids.reserve(scenes.size());
    for (const SceneEntry& entry : scenes)
        ids.push_back(uuids::to_string(entry.id));
    return ids;
}

std::vector<QmlSceneData> RendererStorage::getSceneDataList() const
{
    // Read once, so that the whole list is marked against the same id. With a nil id no entry is
    // marked active.
    const uuids::uuid active = getActiveSceneId();
    std::vector<QmlSceneData> list;
    list.reserve(scenes.size());
    for (const SceneEntry& entry : scenes)
        list.emplace_back(QString::fromStdString(uuids::to_string(entry.id)),
                          QString::fromStdString(entry.scene->getName()), !active.is_nil() && entry.id == active);
    return list;
}

// Returns shared pointers, so the instances outlive an unload of the scene while the caller holds
// the list. One object can add several entries, such as its geometry and its wireframe.
std::vector<std::shared_ptr<quilm3d::ObjectInstance>> RendererStorage::getActiveObjectInstances() const
{
    const uuids::uuid id = getActiveSceneId();
    const quilm3d::Scene* scene = id.is_nil() ? nullptr : findScene(id);
    if (!scene)
        return {};
    // Fetched once before the loop, so the same list decides for each instance.
    const std::vector<std::uint8_t> visible = SceneStorage::get().getObjectVisibilityList(id);
    std::vector<std::shared_ptr<quilm3d::ObjectInstance>> drawn;
    for (const auto& instance : scene->getOIs()) {
        if (!instance->isRenderable() || !instance->isEnabled())
            continue;
        // The type tag is required on instances that are renderable and enabled, and a missing one
        // aborts. Others were skipped above and need none.
        const auto type = instance->getUserData("type");
        const std::uint32_t* typeValue = type ? std::get_if<std::uint32_t>(&*type) : nullptr;
        if (!typeValue)
            fail("render instance \"" + instance->getName() + "\" has no unsigned \"type\" tag");
        if (!drawsAnObject(*typeValue))
            continue;
        // Unlike the type, a missing or differently typed index is tolerated: the instance is left
        // out.
        const auto index = instance->getUserData("objectIndex");
        const std::uint32_t* objectIndex = index ? std::get_if<std::uint32_t>(&*index) : nullptr;
        // An index past the document's object list (a scene out of step with its document) is not drawn.
        if (objectIndex && *objectIndex < visible.size() && visible[*objectIndex] == 1)
            drawn.push_back(instance);
    }
    return drawn;
}

// Returns the opposite of what clearIfActive reports. An unknown id gives true with a warning and
// changes nothing.
bool RendererStorage::unloadScene(const uuids::uuid& id)
{
    const auto found = findEntry(id);
    if (found == scenes.end()) {
        safelog::warn("Attempting to remove nonexistant scene {}", uuids::to_string(id));
        return true;
    }
    // Destroys the scene; the camera and sphere go with it, so a scene stored later under the same
    // id starts without them.
    scenes.erase(found);
    cameras.erase(id);
    boundingSpheres.erase(id);
    return !activeState.clearIfActive(id);
}
