// The packing job with the real UV engine behind it.
#include "DataProcessing.h"
#include "DataProcessingScheduler.h"
#include "TestScene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testscene;

namespace {

// Sizes the settings from the stored object count, so the scene has to be in the store before this
// runs.
SceneSettings settingsWithTarget(const uuids::uuid& scene, unsigned target)
{
    SceneSettings settings(SceneStorage::get().getNumObjects(scene));
    for (unsigned i = 0; i < settings.numObjects(); ++i)
        settings.accessObjectSettings(i).targetMapChannel = target;
    return settings;
}

void runJob(JobRecorder& recorder, const uuids::uuid& scene, const SceneSettings& settings,
            const std::vector<unsigned>& ids)
{
    // A default PackEngine is set before every job, so an engine that another test installed does
    // not stay in effect.
    DataProcessing::setPackEngine(PackEngine{});
    // ids must not be empty: its front element is passed on its own beside the whole list.
    DataProcessingScheduler::start(settings, scene, ids.front(), ids, recorder.callback());
    ASSERT_TRUE(recorder.waitForEnd());
}

// Every corner names a finite UV of the channel.
void expectUsableChannel(const ChannelCopy& channel, std::size_t corners)
{
    EXPECT_TRUE(channel.hasData);
    EXPECT_TRUE(channel.modified);
    ASSERT_EQ(channel.indices.size(), corners);
    // A vertex takes three floats, so index 7 reads elements 21 to 23 and needs at least 24
    // floats. Widening to size_t before multiplying keeps a huge bad index from wrapping round
    // into the valid range.
    for (std::uint32_t index : channel.indices)
        ASSERT_LT(std::size_t(index) * 3 + 2, channel.uvs.size());
    for (float value : channel.uvs)
        ASSERT_TRUE(std::isfinite(value));
}

TEST(PackingWithEngine, WritesUsableChannelsAndASummaryInSceneUnits)
{
    // At four corners per quad, Cube has 8 corners, Plane 4 and Cone 12. Only objects 0 and 2 are
    // handed to the job.
    const auto scene = makeScene({{"Cube", 2}, {"Plane", 1}, {"Cone", 3}}, 1, 1.0);
    JobRecorder recorder(scene);
    runJob(recorder, scene, settingsWithTarget(scene, 1), {0, 2});

    const auto completions = recorder.reportsOf(DataCallbackType::COMPLETE_SUCCESS);
    ASSERT_EQ(completions.size(), 1u) << recorder.reports().back().text;
    EXPECT_NE(completions[0].text.find("px/cm  |  "), std::string::npos) << completions[0].text;
    expectUsableChannel(readChannel(scene, 0, 1), 8);
    expectUsableChannel(readChannel(scene, 2, 1), 12);
    // Plane has channel 1 as its target too, but it is not among the ids, so that channel must
    // stay empty.
    EXPECT_FALSE(readChannel(scene, 1, 1).hasData);
}

TEST(PackingWithEngine, InvalidOptionsFailWithTheEngineText)
{
    const auto scene = makeScene({{"Cube", 1}});
    auto settings = settingsWithTarget(scene, 1);
    // A grid needs at least one tile each way, so the engine refuses the options and the job must
    // pass its text on behind its own prefix.
    settings.accessObjectSettings(0).tilesX = 0;
    JobRecorder recorder(scene);
    runJob(recorder, scene, settings, {0});
    EXPECT_EQ(recorder.textsOf(DataCallbackType::COMPLETE_FAILURE),
              std::vector<std::string>{
                  "Packing failed: Provided options are invalid: The provided tiles grid is smaller than 1*1."});
    EXPECT_FALSE(readChannel(scene, 0, 1).hasData);
}

TEST(PackingWithEngine, AnObjectWithoutUsableUVsIsSkippedWithItsName)
{
    const auto scene = makeScene({{"Cube", 2}, {"Plane", 2}});
    // Leaves 7 UV indices for Cube's neighbour Plane, which has 8 corners, so its UV data no
    // longer covers the mesh.
    SceneStorage::get().getMeshStorage(scene, 1).uvChannels[0].currentIndices.pop_back();
    JobRecorder recorder(scene);
    runJob(recorder, scene, settingsWithTarget(scene, 1), {0, 1});

    EXPECT_EQ(recorder.reportsOf(DataCallbackType::COMPLETE_SUCCESS).size(), 1u);
    // The order matters: the engine's own warning comes first, then the job's note about the
    // unchanged channel. The job as a whole still succeeds because Cube was packed.
    EXPECT_EQ(recorder.textsOf(DataCallbackType::MESSAGE_WARNING),
              (std::vector<std::string>{"Plane: No uv data provided for this object.",
                                        "Plane: not packed, its target UV channel is left unchanged"}));
    expectUsableChannel(readChannel(scene, 0, 1), 8);
    EXPECT_FALSE(readChannel(scene, 1, 1).hasData);
}

} // namespace
