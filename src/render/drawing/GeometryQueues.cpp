/*
 * Splits a frame's instances into draw lists by their type tag, and turns a missing tag into a
 * logged abort so that callers get a plain number and need no error path.
 */
#include "GeometryQueues.h"

#include <SafeLog.h>

#include <cstdlib>

namespace gl {

namespace {

[[noreturn]] void brokenRenderScene(const quilm3d::ObjectInstance& instance, const char* key)
{
    safelog::error("Render instance {} has no unsigned '{}' tag", instance.getName(), key);
    std::abort();
}

} // namespace

std::uint32_t requireTypeTag(const quilm3d::ObjectInstance& instance)
{
    const auto tag = instance.getTypeTag();
    // Tests whether the tag is present, not its value: a tag of 0 is valid and is returned like
    // another.
    if (!tag)
        brokenRenderScene(instance, "type");
    return *tag;
}

std::uint32_t requireObjectIndexTag(const quilm3d::ObjectInstance& instance)
{
    const auto tag = instance.getObjectIndexTag();
    if (!tag)
        brokenRenderScene(instance, "objectIndex");
    return *tag;
}

GeometryRenderQueues updateRenderQueues(const std::vector<std::shared_ptr<quilm3d::ObjectInstance>>& instances)
{
    GeometryRenderQueues queues;
    // One kind may claim the whole input, so each list reserves room for it and no emplace_back
    // below has to reallocate.
    queues.solid.reserve(instances.size());
    queues.wireframe.reserve(instances.size());
    queues.seams.reserve(instances.size());
    for (const auto& instance : instances) {
        switch (requireTypeTag(*instance)) {
        case 3:
            queues.seams.emplace_back(instance);
            break;
        case 2:
            queues.wireframe.emplace_back(instance);
            break;
        default:
            queues.solid.emplace_back(instance);
            break;
        }
    }
    return queues;
}

} // namespace gl
