/*
 * Collects requests for UV rebuilds and carries them out in one batch per frame. requestUVUpdate
 * merges each request into its scene's entry; updateUVs walks the scene's instances and passes the
 * matching ones to the loader. One mutex guards the list and stays locked for the whole batch, so
 * a request from another thread waits and joins the next batch instead of being lost in the clear.
 * The mutex is not recursive: nothing that updateUVs calls may request an update on the same
 * thread.
 */
#include "UVUpdates.h"

#include "GeometryQueues.h"

#include <RendererStorage.h>
#include <SafeLog.h>
#include <UVLoader.h>

#include <quilm3d/Scene.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace gl {

namespace {

// The pending rebuild of one scene.
struct UVRenderUpdateRequest {
    uuids::uuid scene;
    std::vector<std::uint32_t> uvChannels;
    std::vector<std::uint32_t> objectIndices;
};

std::mutex requestMutex;
std::vector<UVRenderUpdateRequest> uvRenderUpdateRequests; // in the order their scenes first asked

void addAll(std::vector<std::uint32_t>& into, const std::vector<std::uint32_t>& values)
{
    for (std::uint32_t value : values)
        if (std::find(into.begin(), into.end(), value) == into.end())
            into.push_back(value);
}

bool contains(const std::vector<std::uint32_t>& list, std::uint32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::uint32_t requireUVIndex(const quilm3d::ObjectInstance& instance)
{
    const auto value = instance.getUserData("uvIndex");
    const auto* index = value ? std::get_if<std::uint32_t>(&*value) : nullptr;
    if (!index) {
        safelog::error("UV view instance {} has no unsigned 'uvIndex' tag", instance.getName());
        std::abort();
    }
    return *index;
}

} // namespace

void requestUVUpdate(const uuids::uuid& scene, const std::vector<std::uint32_t>& objects,
                     const std::vector<std::uint32_t>& channels)
{
    const std::lock_guard lock(requestMutex);
    auto request = std::find_if(uvRenderUpdateRequests.begin(), uvRenderUpdateRequests.end(),
                                [&scene](const UVRenderUpdateRequest& pending) { return pending.scene == scene; });
    // insert returns an iterator to the new entry, which stays usable even if the vector had to
    // reallocate.
    if (request == uvRenderUpdateRequests.end())
        request = uvRenderUpdateRequests.insert(uvRenderUpdateRequests.end(), UVRenderUpdateRequest{scene, {}, {}});
    // The lists grow separately and a request covers their full product: object 1 with channel 0,
    // then object 2 with channel 1, also rebuilds object 1 in channel 1 and object 2 in channel 0.
    addAll(request->objectIndices, objects);
    addAll(request->uvChannels, channels);
}

void updateUVs()
{
    const std::lock_guard lock(requestMutex);
    RendererStorage& storage = getRendererStorage();
    for (const UVRenderUpdateRequest& request : uvRenderUpdateRequests) {
        quilm3d::Scene* scene = storage.findScene(request.scene);
        if (!scene)
            continue;
        // A copy: rebuilding may add meshes to the scene's lists.
        const auto instances = scene->getOIs();
        for (const auto& instance : instances) {
            if (requireTypeTag(*instance) != 4)
                continue;
            const auto objectIndex = instance->getObjectIndexTag();
            // Instances lacking either tag are passed over here, so requireUVIndex below ends the
            // process only for a uvIndex that is present but not unsigned.
            if (!objectIndex || !instance->getUserData("uvIndex"))
                continue;
            const std::uint32_t uvIndex = requireUVIndex(*instance);
            if (contains(request.uvChannels, uvIndex) && contains(request.objectIndices, *objectIndex))
                UVLoader::addUV(scene, *objectIndex, uvIndex, instance->getUuid());
        }
    }
    uvRenderUpdateRequests.clear();
}

} // namespace gl
