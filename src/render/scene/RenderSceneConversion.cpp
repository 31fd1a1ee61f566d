// A loaded document scene as a render scene: the fixed instance tree, one instance per object under
// "geometryRoot" (which carries the source format's display transform), the tile guide and wireframes.
#include "WireframeMesh.h"

#include <FileIO.h>
#include <SafeLog.h>
#include <SceneStorage.h>
#include <UVLoader.h>

#include <quilm3d/Material.h>
#include <quilm3d/Mesh.h>
#include <quilm3d/ObjectInstance.h>
#include <quilm3d/RenderMesh.h>
#include <quilm3d/Scene.h>
#include <quilm3d/ShaderCache.h>

#include <cmath>
#include <cstdint>

namespace {

// Stored as user data under "type". createWireframeOIs reads it back to tell document geometry
// from groups and from wireframes.
enum InstanceType : std::uint32_t { Grouping = 0, Geometry = 1, Wireframe = 2, TileGuides = 5 };

// Creates a named instance without a mesh and adds it to the scene. A null parent makes it a
// top-level instance. The type is passed as std::uint32_t because the user data is later read back
// by exactly that type.
std::shared_ptr<quilm3d::ObjectInstance> addGroup(quilm3d::Scene& scene, const std::string& name,
    std::uint32_t type, const std::shared_ptr<quilm3d::ObjectInstance>& parent)
{
    auto instance = std::make_shared<quilm3d::ObjectInstance>();
    instance->setName(name);
    if (parent)
        quilm3d::ObjectInstance::setParent(instance, parent);
    instance->setUserData("type", type);
    scene.addObjectInstance(instance);
    return instance;
}

// Checks all 16 elements, since a determinant that is tiny but not 0 can still overflow single
// elements of an inverse.
bool isFinite(const glm::mat4& m)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r]))
                return false;
    return true;
}

} // namespace

// Builds the fixed groups first, then one instance per stored object, then the guides and
// wireframes. The last two steps receive only the scene, so they depend on what has been added to
// it by then.
void FileIO::convertSceneForRenderer(const uuids::uuid& id, quilm3d::Scene& scene)
{
    const auto root = addGroup(scene, "root", Grouping, nullptr);
    const auto geometryRoot = addGroup(scene, "geometryRoot", Grouping, root);
    fixDisplayTransform(geometryRoot, id);
    addGroup(scene, "uvRoot", Grouping, root);
    addGroup(scene, "uvGuide", TileGuides, root);

    SceneStorage& store = SceneStorage::get();
    const unsigned count = store.getNumObjects(id);
    for (unsigned i = 0; i < count; ++i) {
        MeshDataStorage& object = store.getMeshStorage(id, i);
        // The same mesh is registered with the scene and shared by the instance's RenderMesh.
        auto mesh = convertMesh(object);
        scene.addGeoMesh(mesh);
        auto instance = std::make_shared<quilm3d::ObjectInstance>();
        instance->setName(object.name);
        quilm3d::ObjectInstance::setParent(instance, geometryRoot);
        instance->setRenderMesh(std::make_shared<quilm3d::RenderMesh>(mesh));
        // The explicit std::uint32_t matters: the wireframe pass asks for that type and skips an
        // instance whose value is stored as another one.
        instance->setUserData("type", std::uint32_t{Geometry});
        instance->setUserData("objectIndex", std::uint32_t{i});
        // Lets code that holds the document object find its render instance again.
        object.renderInstanceId = instance->getUuid();
        scene.addObjectInstance(instance);
    }

    root->setDirtyRecursive();
    UVLoader::updateUVRootGuides(scene, 1, 1);
    // Comes after the loop because it derives each wireframe from a geometry instance already in
    // the scene.
    createWireframeOIs(scene);
}

// Sets the transform on the group above all objects, so the stored vertices stay untouched.
// Formats other than those tested here, and scenes without metadata, keep the group as it is.
// glm::quat takes w first: for -90 degrees the half angle is -45, so w = cos(-45) = 0.7071 and x =
// sin(-45) = -0.7071.
void FileIO::fixDisplayTransform(std::shared_ptr<quilm3d::ObjectInstance> geometryRoot, const uuids::uuid& id)
{
    const SceneContainer::SceneMetadata* metadata = SceneStorage::get().getMetadata(id);
    if (!metadata)
        return;
    if (metadata->format == "gltf glb" && metadata->hasRootTransform) {
        // A singular root has no inverse: the model is shown as stored rather than with NaNs.
        const glm::mat4 inverse = glm::inverse(metadata->rootTransform);
        // The inverse divides by the determinant, so 0 yields infinities or NaNs. The second test
        // catches matrices that are singular in practice without reaching exactly 0.
        if (glm::determinant(metadata->rootTransform) == 0.f || !isFinite(inverse)) {
            safelog::warn("The GLTF root matrix cannot be inverted; the model is shown without a display transform.");
            return;
        }
        // The inverse cancels the root matrix: a root that scales by 100 gives a group that scales
        // by 0.01.
        geometryRoot->applyTransformation(inverse);
        safelog::warn("Applying custom display transform for GLTF with non-identity root matrix!");
    } else if (metadata->format == "stl" || metadata->format == "ply") {
        // -90 degrees about X: the file's +Z becomes the view's +Y.
        geometryRoot->setLocalRotation(glm::quat(0.70710677f, -0.70710677f, 0.f, 0.f));
        safelog::info("Applying custom display transform for STL/PLY");
    }
}

// Gives each geometry instance a child that draws its polygon edges. Instances are matched to
// stored objects through the "objectIndex" written by convertSceneForRenderer, so those numbers
// must still fit the storage order.
void FileIO::createWireframeOIs(quilm3d::Scene& scene)
{
    // Looked up by the scene's own uuid, so the scene must carry the id under which the document
    // is stored.
    SceneUVDataStorage& objects = SceneStorage::get().getUVStorage(scene.uuid());
    const quilm3d::Shader* shader = quilm3d::getShader("line_smooth");
    std::vector<std::shared_ptr<quilm3d::ObjectInstance>> wireframes;
    for (const auto& source : scene.getOIs()) {
        if (!source->isRenderable())
            continue;
        const auto type = source->getUserData("type");
        const auto index = source->getUserData("objectIndex");
        // Null when the entry is absent or holds another type, so both cases are skipped without
        // an exception.
        const auto* typeValue = type ? std::get_if<std::uint32_t>(&*type) : nullptr;
        if (!typeValue || *typeValue != Geometry || !index || !std::holds_alternative<std::uint32_t>(*index))
            continue;
        const std::uint32_t objectIndex = std::get<std::uint32_t>(*index);
        // A stale index past the stored meshes is skipped before it is used as a subscript below.
        if (objectIndex >= objects.numMeshes())
            continue;

        auto wireframe = std::make_shared<quilm3d::ObjectInstance>();
        wireframe->setName(fmt::format("{}_wireframe", source->getName()));
        // This type fails the Geometry test above, so a wireframe is never taken as the source of
        // another one.
        wireframe->setUserData("type", std::uint32_t{Wireframe});
        wireframe->setUserData("objectIndex", objectIndex);
        auto material = std::make_shared<quilm3d::Material>();
        material->setShader(shader);
        material->setShaderParam("lineWidth", 1.5f);
        wireframe->setMaterial(material);
        auto mesh = buildWireframeMesh(objects[objectIndex]);
        scene.addGeoMesh(mesh);
        wireframe->setRenderMesh(std::make_shared<quilm3d::RenderMesh>(mesh));
        wireframe->setRenderTechnique(quilm3d::RenderTechnique{2});
        // As a child of its source, the wireframe sits under geometryRoot too and shares the
        // display transform.
        quilm3d::ObjectInstance::setParent(wireframe, source);
        wireframe->setEnabled(true);
        wireframes.push_back(std::move(wireframe));
    }
    // Added only after the walk over getOIs has ended, so the scene's instances do not change
    // while they are being visited.
    for (const auto& wireframe : wireframes)
        scene.addObjectInstance(wireframe);
}
