/*
 * Builds one scene with an instance for each reason to be drawn or left out, then compares the
 * names the renderer state lists as active with a fixed list, so selection and order are both
 * checked. An instance's tags say what it is and which object it belongs to, while the hidden
 * flags and groups come from the UV data held in SceneStorage. The scene has to be stored and then
 * made active before anything is listed.
 */
#include <RendererStorage.h>
#include <SceneStorage.h>
#include <quilm3d/RenderMesh.h>

#include "SceneFixtures.h"
#include "support/GLTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace quilm3d;

// An absent type or objectIndex leaves the tag unset, which is not the same as a tag of 0. Without
// renderable the mesh has positions but no indices.
std::shared_ptr<ObjectInstance> tagged(const std::string& name, std::optional<std::uint32_t> type,
                                       std::optional<std::uint32_t> objectIndex, bool renderable = true)
{
    static const std::vector<glm::vec3> triangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    auto instance = std::make_shared<ObjectInstance>();
    instance->setName(name);
    auto mesh = std::make_shared<Mesh>();
    mesh->setDataBuffer(DataStream::Position, &triangle[0].x, triangle.size() * sizeof(glm::vec3), Type::Float, 3);
    if (renderable)
        mesh->setIndices({0, 1, 2});
    instance->setRenderMesh(std::make_shared<RenderMesh>(mesh));
    if (type)
        instance->setUserData("type", *type);
    if (objectIndex)
        instance->setUserData("objectIndex", *objectIndex);
    return instance;
}

class ActiveInstances : public gltest::GLTest {
protected:
    void TearDown() override
    {
        // The nil id means that no scene is active.
        state.setActiveScene(uuids::uuid());
        gltest::GLTest::TearDown();
    }

    RendererStorage state;
};

TEST_F(ActiveInstances, OnlyVisibleObjectsGeometryWireframeAndSeamsAreDrawn)
{
    // Object 1 is hidden; object 3 is in group 2, which is hidden.
    const uuids::uuid id = scenetest::makeScene(4);
    SceneUVDataStorage& objects = SceneStorage::get().getUVStorage(id);
    objects[1].hidden = true;
    objects[2].groupId = 2;
    objects[2].hidden = true;
    objects[3].groupId = 2;

    auto scene = std::make_unique<Scene>(id);
    // Object 0 is visible, so its types 1, 2 and 3 are expected and type 4 is not. Index 4 is one
    // past the last of the four objects, 0 to 3.
    const std::vector<std::shared_ptr<ObjectInstance>> instances = {
        tagged("root", 0, std::nullopt, false),
        tagged("geometry0", 1, 0),
        tagged("wire0", 2, 0),
        tagged("seams0", 3, 0),
        tagged("geometry1", 1, 1),
        tagged("geometry2", 1, 2),
        tagged("geometry3", 1, 3),
        tagged("uv0", 4, 0),
        tagged("guides", 5, std::nullopt),
        tagged("emptyGeometry0", 1, 0, false),
        tagged("disabled0", 1, 0),
        tagged("noIndex", 1, std::nullopt),
        tagged("pastTheDocument", 1, 4),
        tagged("geometry0again", 1, 0),
    };
    instances[10]->setEnabled(false);
    for (const auto& instance : instances)
        scene->addObjectInstance(instance);
    state.storeScene(id, std::move(scene));

    EXPECT_TRUE(state.getActiveObjectInstances().empty()) << "no scene is active";

    state.setActiveScene(id);
    std::vector<std::string> names;
    for (const auto& instance : state.getActiveObjectInstances())
        names.push_back(instance->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"geometry0", "wire0", "seams0", "geometry0again"}));

    // Object 3 has no hidden flag of its own, so showing object 2, which its groupId names, brings
    // back both. Object 1 stays out through its own flag.
    objects[2].hidden = false;
    names.clear();
    for (const auto& instance : state.getActiveObjectInstances())
        names.push_back(instance->getName());
    EXPECT_EQ(names,
              (std::vector<std::string>{"geometry0", "wire0", "seams0", "geometry2", "geometry3", "geometry0again"}));
    // SceneStorage is process-wide, so its data would outlast the fixture.
    SceneStorage::get().discardScene(id);
}

} // namespace
