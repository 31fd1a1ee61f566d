/*
 * Builds instances whose geometry is filled in on the CPU. A shared helper wires instance, Mesh,
 * RenderMesh and Material together, and the plane and overlay factories then write streams and
 * indices into the Mesh. The RenderMesh holds that same Mesh, so data added after the wiring is
 * still found by its first update.
 */
#include "ObjectFactories.h"

#include "Material.h"
#include "RenderMesh.h"

#include <vector>

namespace quilm3d {

namespace {

// The instance and the Mesh behind it.
struct Made {
    std::shared_ptr<ObjectInstance> instance;
    std::shared_ptr<Mesh> mesh;
};

Made makeInstance(const std::string& name)
{
    Made made{std::make_shared<ObjectInstance>(), std::make_shared<Mesh>()};
    made.instance->setName(name);
    // This creates GL objects at once, so without a current context the process ends here.
    made.instance->setRenderMesh(std::make_shared<RenderMesh>(made.mesh));
    made.instance->setMaterial(std::make_shared<Material>());
    return made;
}

template <typename Vec>
void setStream(Mesh& mesh, DataStream stream, const std::vector<Vec>& values)
{
    // Takes the address of the first float, so the list must not be empty. Four vec3 values give
    // 48 bytes with 3 components each.
    mesh.setDataBuffer(stream, &values[0][0], values.size() * sizeof(Vec), Type::Float, Vec::length());
}

} // namespace

std::shared_ptr<ObjectInstance> oiFactoryEmptyInvalidRenderMesh(const std::string& name)
{
    return makeInstance(name).instance;
}

std::shared_ptr<ObjectInstance> oiFactoryPlaneXZ(const std::string& name)
{
    Made made = makeInstance(name);
    setStream<glm::vec3>(*made.mesh, DataStream::Position,
                         {{-0.5f, 0.f, -0.5f}, {0.5f, 0.f, 0.5f}, {-0.5f, 0.f, 0.5f}, {0.5f, 0.f, -0.5f}});
    // u grows with x while v runs against z: v is 1 at z = -0.5 and 0 at z = 0.5.
    setStream<glm::vec2>(*made.mesh, DataStream::Texcoord0, {{0.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}, {1.f, 1.f}});
    setStream<glm::vec3>(*made.mesh, DataStream::Normal, std::vector<glm::vec3>(4, glm::vec3(0.f, 1.f, 0.f)));
    made.mesh->setIndices({0, 1, 2, 0, 3, 1});
    return made.instance;
}

std::shared_ptr<ObjectInstance> oiFactoryOverlay(const std::string& name)
{
    Made made = makeInstance(name);
    setStream<glm::vec3>(*made.mesh, DataStream::Position, {{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {1.f, 1.f, 0.f}});
    setStream<glm::vec2>(*made.mesh, DataStream::Texcoord0, {{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}});
    made.mesh->setIndices({0, 1, 2, 1, 2, 3});
    return made.instance;
}

} // namespace quilm3d
