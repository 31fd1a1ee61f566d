#include <ActiveSceneState.h>
#include <RendererStorage.h>
#include <Signaling.h>

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

uuids::uuid newId()
{
    return uuids::uuid_system_generator{}();
}

std::unique_ptr<quilm3d::Scene> renderScene(const uuids::uuid& id, const std::string& name)
{
    auto scene = std::make_unique<quilm3d::Scene>(id);
    scene->setName(std::string(name));
    return scene;
}

// Each test works on a render state of its own; the global one is only used where the API needs it.
class RenderState : public ::testing::Test {
protected:
    // Loads a scene as the loader does: sphere and camera first, then the render scene.
    uuids::uuid load(const std::string& name)
    {
        const uuids::uuid id = newId();
        state.storeSceneBoundingSphere({glm::vec3(1.f), 100.f}, id);
        GeoCamera camera;
        camera.setCenter(glm::vec3(1.f));
        camera.setRadius(300.f);
        state.storeCamera(camera, id);
        state.storeScene(id, renderScene(id, name));
        return id;
    }

    RendererStorage state;
};

TEST_F(RenderState, SceneListKeepsLoadOrderAndMarksOnlyTheActiveScene)
{
    std::vector<uuids::uuid> ids;
    std::vector<std::string> texts;
    for (int i = 0; i < 12; ++i) {
        ids.push_back(load("scene" + std::to_string(i)));
        texts.push_back(uuids::to_string(ids.back()));
    }
    EXPECT_EQ(state.getSceneIdStrings(), texts);
    for (const QmlSceneData& tile : state.getSceneDataList())
        EXPECT_FALSE(tile.getActive()) << "no scene is active yet";

    // Loading again under a known id replaces the render scene in its place.
    state.storeScene(ids[3], renderScene(ids[3], "reloaded"));
    EXPECT_EQ(state.getSceneIdStrings(), texts);

    state.setActiveScene(ids[5]);
    const std::vector<QmlSceneData> tiles = state.getSceneDataList();
    ASSERT_EQ(tiles.size(), ids.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i].getUuid().toStdString(), texts[i]);
        EXPECT_EQ(tiles[i].getName().toStdString(), i == 3 ? "reloaded" : "scene" + std::to_string(i));
        EXPECT_EQ(tiles[i].getActive(), i == 5);
    }
    EXPECT_EQ(state.getActiveScene(), state.findScene(ids[5]));
}

TEST_F(RenderState, UnloadingDropsTheSceneWithItsCameraAndTellsWhetherTheActiveSceneWent)
{
    const uuids::uuid kept = load("kept");
    const uuids::uuid other = load("other");
    state.setActiveScene(kept);
    state.getActiveCamera().setRadius(123.f);

    EXPECT_TRUE(state.unloadScene(other));
    EXPECT_EQ(state.findScene(other), nullptr);
    EXPECT_EQ(state.getActiveSceneId(), kept);
    EXPECT_FLOAT_EQ(state.getActiveCamera().getRadius(), 123.f) << "the other scene's camera is untouched";

    {
        LogCapture log;
        EXPECT_TRUE(state.unloadScene(other));
        EXPECT_TRUE(log.contains("warning Attempting to remove nonexistant scene " + uuids::to_string(other)))
            << log.text();
    }

    // The active scene going is what makes the viewport show the start backdrop again.
    EXPECT_FALSE(state.unloadScene(kept));
    EXPECT_TRUE(state.getActiveSceneId().is_nil());
    EXPECT_TRUE(state.getSceneIdStrings().empty());
    EXPECT_TRUE(state.getActiveObjectInstances().empty());

    // Its camera went with it: the id gets a fresh default camera if asked again.
    state.setActiveScene(kept);
    EXPECT_FLOAT_EQ(state.getActiveCamera().getRadius(), 2.f);
}

TEST_F(RenderState, MakingASceneActiveHidesTheStartBackdrop)
{
    QSignalSpy backdrop(&signaling, &Signaling::requestShowBackdrop);
    const uuids::uuid id = load("shown");
    state.setActiveScene(id);
    ASSERT_EQ(backdrop.count(), 1);
    EXPECT_FALSE(backdrop.takeFirst().at(0).toBool());
}

TEST_F(RenderState, MissingCameraIsMadeOnceWithFiniteMatrices)
{
    LogCapture log;
    GeoCamera& camera = state.getActiveCamera(); // nil id: no scene active
    EXPECT_TRUE(log.contains("No camera with uuid 00000000-0000-0000-0000-000000000000. Creating default one."))
        << log.text();
    camera.setRadius(50.f);
    EXPECT_EQ(&state.getActiveCamera(), &camera);
    camera.updateClipPlanes();
    const glm::mat4 matrices[] = {camera.getLookAt(), camera.getProjection()};
    for (const glm::mat4& m : matrices)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                EXPECT_TRUE(std::isfinite(m[c][r]));
}

// The signal hub, the settings bridge and the UV tools read the active scene and channel without the
// drawing code: the process-wide render state must write them where those read.
TEST_F(RenderState, ProcessWideStateSharesActiveSceneAndChannelWithCodeWithoutDrawing)
{
    const uuids::uuid id = newId();
    getRendererStorage().setActiveScene(id);
    getRendererStorage().setActiveUVMap(3);
    EXPECT_EQ(ActiveSceneState::get().getActiveSceneId(), id);
    EXPECT_EQ(ActiveSceneState::get().getActiveUVMap(), 3u);
    EXPECT_TRUE(state.getActiveSceneId().is_nil()) << "a render state of its own keeps its own";
    EXPECT_EQ(state.getActiveUVMap(), 0u);

    ActiveSceneState::get().setActiveUVMap(5);
    EXPECT_EQ(getRendererStorage().getActiveUVMap(), 5u);
    EXPECT_TRUE(getRendererStorage().unloadScene(newId())) << "an id that is not held changes nothing";
    EXPECT_EQ(ActiveSceneState::get().getActiveSceneId(), id);
    getRendererStorage().setActiveScene(uuids::uuid());
    getRendererStorage().setActiveUVMap(0);
}

using RenderStateDeathTest = RenderState;

TEST_F(RenderStateDeathTest, ProgrammingErrorsEndTheProcess)
{
    EXPECT_DEATH(state.getActiveScene(), "active scene is nil");
    const uuids::uuid id = newId();
    EXPECT_DEATH(state.getSceneBoundingSphere(id),
                 "Bounding sphere for the scene with uuid " + uuids::to_string(id) + " doesn't exist");
}

} // namespace
