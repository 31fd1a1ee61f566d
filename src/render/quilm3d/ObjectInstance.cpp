/*
 * Implements a scene tree whose world matrices are cached: a change of transform or parent marks
 * the subtree dirty, and getTm rebuilds dirty nodes when asked, going up through their parents.
 * World bounds come from the mesh's local box and that matrix. User data sits in a map, with two
 * keys mirrored into plain fields on every write and erase.
 */
#include "ObjectInstance.h"

#include "Material.h"
#include "RenderMesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

namespace quilm3d {

ObjectInstance::ObjectInstance() : uuid(uuids::uuid_system_generator{}()) {}

void ObjectInstance::setLocalPRS(Node node)
{
    localPRS = node;
    setDirtyRecursive();
}

void ObjectInstance::setLocalPosition(const glm::vec3& position)
{
    localPRS.setLocalPosition(position);
    setDirtyRecursive();
}

void ObjectInstance::setLocalRotation(const glm::quat& rotation)
{
    localPRS.setLocalRotation(rotation);
    setDirtyRecursive();
}

void ObjectInstance::setLocalScale(const glm::vec3& scale)
{
    localPRS.setLocalScale(scale);
    setDirtyRecursive();
}

void ObjectInstance::applyTransformation(const glm::mat4& matrix)
{
    // A matrix glm cannot decompose (w of zero) leaves these as the identity transform.
    glm::vec3 scale(1.f), translation(0.f), skew(0.f);
    glm::quat rotation(1.f, 0.f, 0.f, 0.f);
    glm::vec4 perspective(0.f, 0.f, 0.f, 1.f);
    glm::decompose(matrix, scale, rotation, translation, skew, perspective);
    localPRS = Node(translation, rotation, scale);
    setDirtyRecursive();
}

glm::mat4 ObjectInstance::getTm()
{
    if (dirty) {
        // Scale applies first and translation last: with scale 2, no rotation and position (1, 0,
        // 0), the point (1, 0, 0) lands on (3, 0, 0).
        const glm::mat4 local = glm::translate(glm::mat4(1.f), localPRS.position) * glm::mat4_cast(localPRS.rotation) *
                                glm::scale(glm::mat4(1.f), localPRS.scale);
        // The call refreshes dirty ancestors on the way. A clean node does not look up at all, so
        // a change above must already have marked it.
        tm = parent ? parent->getTm() * local : local;
        dirty = false;
    }
    return tm;
}

void ObjectInstance::setDirtyRecursive()
{
    dirty = true;
    // Entries of destroyed children stay in the list and simply fail to lock. A child moved to
    // another parent is still reached from the old one, which costs a recompute but does not alter
    // its matrix.
    for (const auto& entry : children)
        if (auto child = entry.lock())
            child->setDirtyRecursive();
}

void ObjectInstance::setParent(const std::shared_ptr<ObjectInstance>& child, const std::shared_ptr<ObjectInstance>& parent)
{
    // Both pointers must be set, and the links must not form a cycle: the marking below would then
    // recurse without end.
    child->parent = parent;
    parent->children.push_back(child);
    child->setDirtyRecursive();
}

std::shared_ptr<ObjectInstance> ObjectInstance::findChild(const std::shared_ptr<ObjectInstance>& child) const
{
    return findChild(child.get());
}

std::shared_ptr<ObjectInstance> ObjectInstance::findChild(const ObjectInstance* child) const
{
    if (!child)
        return {};
    // The given pointer is compared, not followed, so it may belong to an instance that is already
    // gone.
    for (const auto& entry : children)
        if (auto live = entry.lock(); live && live.get() == child)
            return live;
    return {};
}

AABB ObjectInstance::getWorldAABB()
{
    return transformedBox(renderMesh->getGeoMesh()->getAABB(), getTm());
}

BoundingSphere ObjectInstance::getBoundingSphere()
{
    // Uneven scale would stretch the mesh's own sphere out of shape, so a new one is put around
    // the world box.
    return sphereAroundBox(getWorldAABB());
}

bool ObjectInstance::isRenderable() const
{
    if (!renderMesh)
        return false;
    // An empty count means there is no Mesh, zero a Mesh without indices. The enabled flag plays
    // no part here.
    const auto count = renderMesh->getIndicesCount();
    return count.has_value() && *count != 0;
}

namespace {

// Gives the field that mirrors a key, or null for a key kept only in the map, so that writing and
// erasing agree on which keys are mirrored.
std::optional<std::uint32_t>* mirroredTag(const std::string& key, std::optional<std::uint32_t>& type,
                                          std::optional<std::uint32_t>& objectIndex)
{
    if (key == "type")
        return &type;
    if (key == "objectIndex")
        return &objectIndex;
    return nullptr;
}

} // namespace

void ObjectInstance::setUserData(const std::string& key, UserData value)
{
    if (auto* tag = mirroredTag(key, typeTag, objectIndexTag)) {
        // Another alternative empties the field: "type" set to a signed 7 is stored in the map,
        // yet getTypeTag returns nothing.
        const auto* number = std::get_if<std::uint32_t>(&value);
        *tag = number ? std::optional<std::uint32_t>(*number) : std::nullopt;
    }
    userData[key] = std::move(value);
}

void ObjectInstance::eraseUserData(const std::string& key)
{
    if (auto* tag = mirroredTag(key, typeTag, objectIndexTag))
        tag->reset();
    userData.erase(key);
}

std::optional<UserData> ObjectInstance::getUserData(const std::string& key) const
{
    const auto found = userData.find(key);
    if (found == userData.end())
        return std::nullopt;
    return found->second;
}

} // namespace quilm3d
