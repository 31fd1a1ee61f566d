#pragma once

#include "Bounds.h"
#include "Node.h"

#include <Uuid.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace quilm3d {

class Material;
class ObjectInstance;
class RenderMesh;

// Application tags on an instance ("type", "objectIndex", "uvIndex", "seam").
using UserData = std::variant<std::uint32_t, std::uint16_t, std::int32_t, float, bool, std::string, glm::vec2,
                              glm::vec3, glm::vec4, std::weak_ptr<ObjectInstance>>;

// One node of a render scene: a local transform under an optional parent, an optional mesh and material
// and tags. The world transform is cached and recomputed after a change anywhere above the instance.
// A child holds its parent strongly; a parent holds its children weakly.
class ObjectInstance {
public:
    ObjectInstance();

    const uuids::uuid& getUuid() const { return uuid; }
    void setName(const std::string& text) { name = text; }
    const std::string& getName() const { return name; }

    void setRenderMesh(std::shared_ptr<RenderMesh> mesh) { renderMesh = std::move(mesh); }
    RenderMesh* getRenderMesh() const { return renderMesh.get(); }
    void setMaterial(const std::shared_ptr<Material>& value) { material = value; }
    Material* getMaterial() { return material.get(); }

    void setLocalPRS(Node node);
    Node getLocalPRS() const { return localPRS; }
    void setLocalPosition(const glm::vec3& position);
    void setLocalRotation(const glm::quat& rotation);
    void setLocalScale(const glm::vec3& scale);
    // Replaces the local transform by the translation, rotation and scale of the matrix (skew and
    // perspective are dropped); it is not composed with the current one.
    void applyTransformation(const glm::mat4& matrix);

    // World transform: parent's world transform times T * R * S, recomputed only when dirty.
    glm::mat4 getTm();
    // Marks this instance and every live descendant dirty.
    void setDirtyRecursive();

    // Links child under parent: the child's parent is replaced, the parent's child list grows by one
    // entry (a child is not removed from an earlier parent's list).
    static void setParent(const std::shared_ptr<ObjectInstance>& child, const std::shared_ptr<ObjectInstance>& parent);
    ObjectInstance* getParent() { return parent.get(); }
    bool hasParent() const { return parent != nullptr; }
    std::vector<std::weak_ptr<ObjectInstance>>& getChildren() { return children; }
    // The live child at that pointer; empty for null, a stranger or a child that no longer exists.
    std::shared_ptr<ObjectInstance> findChild(const std::shared_ptr<ObjectInstance>& child) const;
    std::shared_ptr<ObjectInstance> findChild(const ObjectInstance* child) const;

    // World-space sphere around the mesh's box, carried through the world transform (all eight corners).
    // Only for instances with a render mesh over a Mesh with positions.
    BoundingSphere getBoundingSphere();
    // World-space box of the mesh, likewise.
    AABB getWorldAABB();
    // A render mesh with a non-zero index count.
    bool isRenderable() const;

    void setRenderTechnique(const RenderTechnique& technique) { renderTechnique = technique; }
    RenderTechnique& getRenderTechnique() { return renderTechnique; }
    void setEnabled(bool value) { enabled = value; }
    bool isEnabled() const { return enabled; }

    // Inserts the key or replaces its value, also with another alternative.
    void setUserData(const std::string& key, UserData value);
    std::optional<UserData> getUserData(const std::string& key) const;
    void eraseUserData(const std::string& key);
    void unsetUserData(const std::string& key) { eraseUserData(key); }

    // "type" and "objectIndex", read by every frame for every instance: kept in plain fields beside the
    // user data, so the passes need no map look-up or variant copy. Empty when the entry is missing or
    // holds another alternative than an unsigned 32-bit value.
    std::optional<std::uint32_t> getTypeTag() const { return typeTag; }
    std::optional<std::uint32_t> getObjectIndexTag() const { return objectIndexTag; }

private:
    uuids::uuid uuid;
    std::unordered_map<std::string, UserData> userData;
    std::optional<std::uint32_t> typeTag;
    std::optional<std::uint32_t> objectIndexTag;
    std::vector<std::weak_ptr<ObjectInstance>> children;
    std::shared_ptr<ObjectInstance> parent;
    std::shared_ptr<RenderMesh> renderMesh;
    std::shared_ptr<Material> material;
    Node localPRS;
    RenderTechnique renderTechnique;
    glm::mat4 tm{0.f};
    std::string name;
    bool dirty = true;
    bool enabled = true;
};

} // namespace quilm3d
