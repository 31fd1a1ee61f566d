#include <quilm3d/ObjectFactories.h>
#include <quilm3d/RenderMesh.h>
#include <quilm3d/Scene.h>

#include "support/GLTest.h"
#include "support/Shapes.h"

#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace {

using namespace quilm3d;
using gltest::GLTest;

// A long thin box, so that turning it moves its corners far from where its min and max corners go.
std::vector<glm::vec3> slabVertices()
{
    return gltest::boxCorners({-2.f, -0.5f, -0.2f}, {3.f, 0.5f, 0.1f});
}

std::shared_ptr<ObjectInstance> geometryInstance(const std::vector<glm::vec3>& vertices, std::uint32_t type)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->setDataBuffer(DataStream::Position, &vertices[0].x, vertices.size() * sizeof(glm::vec3), Type::Float, 3);
    mesh->setIndices({0, 1, 2});
    auto instance = std::make_shared<ObjectInstance>();
    instance->setRenderMesh(std::make_shared<RenderMesh>(mesh));
    instance->setUserData("type", type);
    return instance;
}

struct Placement {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

class SceneBounds : public GLTest {
protected:
    // A scene of slabs under one root; every slab vertex must lie in its instance sphere and in both
    // scene spheres.
    void expectEveryVertexInside(const Node& rootTransform, const std::vector<Placement>& placements)
    {
        const auto vertices = slabVertices();
        Scene scene(uuids::uuid_system_generator{}());
        auto root = std::make_shared<ObjectInstance>();
        root->setUserData("type", std::uint32_t{0});
        root->setLocalPRS(rootTransform);
        scene.addObjectInstance(root);
        for (const auto& p : placements) {
            auto instance = geometryInstance(vertices, 1);
            instance->setLocalPRS(Node(p.position, p.rotation, p.scale));
            ObjectInstance::setParent(instance, root);
            scene.addObjectInstance(instance);
        }

        const BoundingSphere byBoxes = scene.calculateBoundingSphereByObjectAABB();
        const BoundingSphere bySpheres = scene.calculateBoundingSphereByObjectSpheres();
        for (std::size_t i = 1; i < scene.getOIs().size(); ++i) {
            const auto& instance = scene.getOIs()[i];
            const BoundingSphere own = instance->getBoundingSphere();
            for (const glm::vec3& vertex : vertices) {
                const glm::vec3 world(instance->getTm() * glm::vec4(vertex, 1.f));
                SCOPED_TRACE(testing::Message() << "instance " << i << ", vertex " << vertex.x << " " << vertex.y
                                                << " " << vertex.z);
                EXPECT_LE(glm::distance(world, own.center), own.radius * 1.0001f);
                EXPECT_LE(glm::distance(world, byBoxes.center), byBoxes.radius * 1.0001f);
                EXPECT_LE(glm::distance(world, bySpheres.center), bySpheres.radius * 1.0001f);
            }
        }
    }
};

TEST_F(SceneBounds, TurnedInstancesUnderAStretchedRotatedRootLieInsideEverySphere)
{
    // The display rotation of a Z-up format or a rotated root node, here also scaled unevenly, so that
    // the instances' own rotations come before a stretch.
    const Node root(glm::vec3(0.f), glm::angleAxis(-glm::half_pi<float>(), glm::vec3(1, 0, 0)),
                    glm::vec3(2.5f, 1.f, 0.4f));
    expectEveryVertexInside(root, {
                                      {{0, 0, 0}, glm::angleAxis(0.8f, glm::vec3(0, 0, 1)), {1, 1, 1}},
                                      {{5, -3, 1}, glm::angleAxis(2.1f, glm::normalize(glm::vec3(1, 1, 0))), {0.5f, 2, 1}},
                                      {{-4, 2, 6}, glm::angleAxis(-1.1f, glm::normalize(glm::vec3(0.3f, -1, 2))), {3, 1, 1}},
                                  });
}

TEST_F(SceneBounds, ATurnedInstanceBesideAFarOneLiesInsideEverySphere)
{
    // The turned slab's corners that are neither its min nor its max corner stick out of a box built
    // from those two alone, where the far slab leaves no slack.
    expectEveryVertexInside(Node(), {
                                        {{0, 0, 0}, glm::angleAxis(glm::quarter_pi<float>(), glm::vec3(0, 0, 1)), {1, 1, 1}},
                                        {{-20, 0, 0}, glm::quat(1, 0, 0, 0), {1, 1, 1}},
                                    });
}

TEST_F(SceneBounds, FramingSphereCountsOnlyObjectGeometry)
{
    const auto cube = gltest::boxCorners(glm::vec3(-0.5f), glm::vec3(0.5f));
    Scene scene(uuids::uuid_system_generator{}());
    scene.addObjectInstance(geometryInstance(cube, 1));
    for (std::uint32_t other : {2u, 3u, 4u, 5u}) {
        auto far = geometryInstance(cube, other);
        far->setLocalPosition({50, 0, 0});
        scene.addObjectInstance(far);
    }
    // Without indices an instance is not renderable and is not asked for its tag.
    auto unindexed = oiFactoryEmptyInvalidRenderMesh("empty");
    scene.addObjectInstance(unindexed);

    const BoundingSphere sphere = scene.calculateBoundingSphereByObjectAABB();
    EXPECT_EQ(sphere.center, glm::vec3(0.f));
    EXPECT_FLOAT_EQ(sphere.radius, std::sqrt(3.f) / 2);
}

} // namespace
