#pragma once

#include "Bounds.h"
#include "ObjectInstance.h"

#include <Uuid.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace quilm3d {

class Material;
class Mesh;
class Texture;

// The render scene of one document scene: its instances in order (the first is the root) and the
// materials, textures and meshes they share.
class Scene {
public:
    using InstanceList = std::vector<std::shared_ptr<ObjectInstance>>;

    explicit Scene(const uuids::uuid& id);

    const uuids::uuid& uuid() const { return id; }
    void setName(std::string&& text) { name = std::move(text); }
    const std::string& getName() const { return name; }

    // The first instance; the list must not be empty.
    ObjectInstance* getRoot() { return ois.front().get(); }
    // Appends; an instance whose id is already in the scene is a broken invariant and ends the process.
    void addObjectInstance(const std::shared_ptr<ObjectInstance>& instance);
    const InstanceList& getOIs() const { return ois; }

    void addMaterial(const std::shared_ptr<Material>& material) { materials.push_back(material); }
    void addTexture(const std::shared_ptr<Texture>& texture) { textures.push_back(texture); }
    void addGeoMesh(const std::shared_ptr<Mesh>& mesh) { geoMeshes.push_back(mesh); }
    std::vector<std::shared_ptr<Material>>& getMaterials() { return materials; }
    std::vector<std::shared_ptr<Texture>>& getTextures() { return textures; }

    // The first instance in list order with that name; empty when none.
    std::shared_ptr<ObjectInstance> findOiByName(const std::string& text) const;
    std::shared_ptr<ObjectInstance> findOiByPointer(const ObjectInstance* instance);
    // Removes every matching entry; the others keep their order.
    void removeObjectInstance(const ObjectInstance* instance);
    void removeObjectInstance(const uuids::uuid& instanceId);

    // Around the instance spheres of every renderable instance. Without one: centre 0, radius 0.
    BoundingSphere calculateBoundingSphereByObjectSpheres() const;
    // Around the world boxes of the renderable object geometry (user data "type" 1), which frames a
    // loaded model. Without such an instance: centre 0, radius 0.
    BoundingSphere calculateBoundingSphereByObjectAABB() const;

private:
    InstanceList ois;
    std::unordered_set<uuids::uuid> oiIds; // the ids in ois
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<std::shared_ptr<Mesh>> geoMeshes;
    std::string name = "unnamed";
    uuids::uuid id;
};

} // namespace quilm3d
