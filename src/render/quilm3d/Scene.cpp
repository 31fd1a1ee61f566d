/*
 * Keeps the instances of a scene in a list for order and their ids in a set for quick duplicate
 * checks. Adding and removing update both, since a set that lags behind the list would refuse or
 * admit the wrong instance. Lookups walk the list from the front. The two sphere functions read
 * the renderable instances and return a bounding volume without changing the scene.
 */
#include "Scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace quilm3d {

namespace {

// The tag of an instance that shows one document object's geometry.
constexpr std::uint32_t objectGeometryType = 1;

} // namespace

Scene::Scene(const uuids::uuid& sceneId) : id(sceneId) {}

void Scene::addObjectInstance(const std::shared_ptr<ObjectInstance>& instance)
{
    // A set of the ids, not a scan of the list: loading a scene of many objects adds tens of thousands.
    if (!oiIds.insert(instance->getUuid()).second) {
        std::fputs("insane, we are inserting an object instance that is already in the scene's ois container\n",
                   stderr);
        std::abort();
    }
    ois.push_back(instance);
}

std::shared_ptr<ObjectInstance> Scene::findOiByName(const std::string& text) const
{
    const auto found =
        std::find_if(ois.begin(), ois.end(), [&](const auto& entry) { return entry->getName() == text; });
    return found == ois.end() ? nullptr : *found;
}

std::shared_ptr<ObjectInstance> Scene::findOiByPointer(const ObjectInstance* instance)
{
    const auto found =
        std::find_if(ois.begin(), ois.end(), [&](const auto& entry) { return entry.get() == instance; });
    return found == ois.end() ? nullptr : *found;
}

void Scene::removeObjectInstance(const ObjectInstance* instance)
{
    std::erase_if(ois, [&](const auto& entry) {
        if (entry.get() != instance)
            return false;
        // The id leaves with the entry; were it kept, adding the same instance again would end in
        // the abort of addObjectInstance.
        oiIds.erase(entry->getUuid());
        return true;
    });
}

void Scene::removeObjectInstance(const uuids::uuid& instanceId)
{
    std::erase_if(ois, [&](const auto& entry) { return entry->getUuid() == instanceId; });
    oiIds.erase(instanceId);
}

BoundingSphere Scene::calculateBoundingSphereByObjectSpheres() const
{
    std::vector<BoundingSphere> spheres;
    for (const auto& instance : ois)
        if (instance->isRenderable())
            spheres.push_back(instance->getBoundingSphere());
    if (spheres.empty())
        return {};

    glm::vec3 sum(0.f);
    for (const auto& sphere : spheres)
        sum += sphere.center;
    // The centre is the plain average of the sphere centres, so large and small spheres weigh the
    // same.
    const glm::vec3 mean = sum / static_cast<float>(spheres.size());

    float radius = 0.f;
    // The radius must reach the far side of the furthest sphere. Centres at x 0 and 10 with radii
    // 1 and 2 give the mean 5, reaches of 6 and 7, and so radius 7.
    for (const auto& sphere : spheres) {
        const float distance = glm::length(sphere.center - mean);
        const float far = distance < std::numeric_limits<float>::epsilon() ? sphere.radius : distance + sphere.radius;
        radius = std::max(radius, far);
    }
    return {mean, radius};
}

BoundingSphere Scene::calculateBoundingSphereByObjectAABB() const
{
    // The box starts inside out, so the first min and max take over the first instance's box
    // whole.
    constexpr float largest = std::numeric_limits<float>::max();
    AABB box{glm::vec3(largest), glm::vec3(-largest)};
    bool any = false;
    for (const auto& instance : ois) {
        if (!instance->isRenderable())
            continue;
        // Every renderable instance carries "type"; one without is a broken scene and throws here.
        const UserData type = instance->getUserData("type").value();
        if (std::get<std::uint32_t>(type) != objectGeometryType)
            continue;
        const AABB world = instance->getWorldAABB();
        box.min = glm::min(box.min, world.min);
        box.max = glm::max(box.max, world.max);
        any = true;
    }
    // Without this exit the inside-out box would reach sphereAroundBox.
    if (!any)
        return {};
    return sphereAroundBox(box);
}

} // namespace quilm3d
