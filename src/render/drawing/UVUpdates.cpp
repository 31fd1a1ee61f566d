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

struct UVRenderUpdateRequest {
    std::vector<std::uint32_t> uvChannels;
    std::vector<std::uint32_t> objectIndices;
    bool pending = false;
};

std::mutex requestMutex;
UVRenderUpdateRequest uvRenderUpdateRequest;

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

void requestUVUpdate(const std::vector<std::uint32_t>& objects, const std::vector<std::uint32_t>& channels)
{
    const std::lock_guard lock(requestMutex);
    if (!uvRenderUpdateRequest.pending) {
        uvRenderUpdateRequest.objectIndices.clear();
        uvRenderUpdateRequest.uvChannels.clear();
    }
    addAll(uvRenderUpdateRequest.objectIndices, objects);
    addAll(uvRenderUpdateRequest.uvChannels, channels);
    uvRenderUpdateRequest.pending = true;
}

void updateUVs()
{
    const std::lock_guard lock(requestMutex);
    UVRenderUpdateRequest& request = uvRenderUpdateRequest;
    if (!request.pending)
        return;
    RendererStorage& storage = getRendererStorage();
    quilm3d::Scene* scene = storage.getActiveSceneId().is_nil() ? nullptr : storage.getActiveScene();
    if (scene) {
        // A copy: rebuilding may add meshes to the scene's lists.
        const auto instances = scene->getOIs();
        for (const auto& instance : instances) {
            if (requireTypeTag(*instance) != 4)
                continue;
            const auto objectIndex = instance->getObjectIndexTag();
            if (!objectIndex || !instance->getUserData("uvIndex"))
                continue;
            const std::uint32_t uvIndex = requireUVIndex(*instance);
            if (contains(request.uvChannels, uvIndex) && contains(request.objectIndices, *objectIndex))
                UVLoader::addUV(scene, *objectIndex, uvIndex, instance->getUuid());
        }
    }
    request = {};
}

} // namespace gl
