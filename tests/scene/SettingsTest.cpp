/*
 * Checks how settings are kept per object within a scene, and what a lookup gives when the scene
 * or the object is absent. The tests of scene lookup go through the shared Settings instance and
 * take fresh ids, so records left by other tests cannot interfere; the others work on local
 * values. An absent entry reads as the defaults and swallows writes, so a caller gets a usable
 * reference either way.
 */
#include <gtest/gtest.h>

#include <Settings.h>

#include "SceneFixtures.h"

TEST(Settings, FreshRecordHoldsTheDefaults)
{
    const ObjectSettings s;
    // Compared exactly against a double literal: a float field would hold a rounded 0.15 and fail
    // here.
    EXPECT_EQ(s.stretch, 0.15);
    EXPECT_EQ(s.hardAngle, 90.0);
    EXPECT_EQ(s.angleConcave, 45.0);
    EXPECT_EQ(s.angleConvex, 45.0);
    EXPECT_EQ(s.padding, 2.0);
    EXPECT_EQ(s.density, 100.0);
    EXPECT_EQ(s.width, 1024u);
    EXPECT_EQ(s.height, 1024u);
    EXPECT_EQ(s.tilesX, 1u);
    EXPECT_EQ(s.tilesY, 1u);
    EXPECT_EQ(s.sourceMapChannel, 0u);
    EXPECT_EQ(s.targetMapChannel, 0u);
    EXPECT_EQ(s.unwrapMode, 2);
    EXPECT_EQ(s.packMode, 0);
    EXPECT_EQ(s.rotation, 1);
    EXPECT_FALSE(s.keepSeams);
    EXPECT_FALSE(s.cutConcave);
    EXPECT_FALSE(s.cutConvex);
    EXPECT_TRUE(s.cutHoles);
    EXPECT_TRUE(s.combine);
    EXPECT_TRUE(s.preRotate);
    EXPECT_FALSE(s.fullRotation);
    EXPECT_TRUE(s.rescale);
    EXPECT_FALSE(s.useDensity);
}

TEST(Settings, UnknownSceneGetsThrowAwayFallbackWithoutAnEntry)
{
    Settings& settings = Settings::get();
    const uuids::uuid absent = scenetest::newId();
    SceneSettings& fallback = settings.accessSceneSettings(absent);
    EXPECT_EQ(fallback.numObjects(), 0u);
    fallback.accessObjectSettings(0).width = 4096;
    // Assigns through the reference: even replacing the whole record by one of 5 objects must not
    // stick, and the next lookup has to report 0 objects again.
    fallback = SceneSettings(5);

    // Neither the scene nor any other absent scene sees the writes.
    EXPECT_EQ(settings.accessSceneSettings(absent).numObjects(), 0u);
    EXPECT_EQ(settings.accessSceneSettings(scenetest::newId()).readObjectSettings(0).width, 1024u);
}

TEST(Settings, InitSceneReplacesEarlierRecords)
{
    Settings& settings = Settings::get();
    const uuids::uuid id = scenetest::newId();
    settings.initScene(id, 3);
    settings.accessSceneSettings(id).accessObjectSettings(1).padding = 8.0;
    EXPECT_EQ(settings.accessSceneSettings(id).numObjects(), 3u);
    EXPECT_EQ(settings.accessSceneSettings(id).readObjectSettings(1).padding, 8.0);

    // A second init drops the three old records instead of extending them, so the padding at index
    // 1 falls from 8.0 back to 2.0.
    settings.initScene(id, 5);
    EXPECT_EQ(settings.accessSceneSettings(id).numObjects(), 5u);
    EXPECT_EQ(settings.accessSceneSettings(id).readObjectSettings(1).padding, 2.0);

    settings.removeScene(id);
    EXPECT_EQ(settings.accessSceneSettings(id).numObjects(), 0u);
    // Removing an id that is already gone must pass without an error.
    settings.removeScene(id);
}

TEST(Settings, IndexBeyondTheObjectsReadsTheDefaultAndWritesGoNowhere)
{
    SceneSettings scene(3);
    EXPECT_EQ(scene.readObjectSettings(5), ObjectSettings());
    scene.accessObjectSettings(5).width = 2048;
    // With three objects, index 3 is the first one past the end, so this write probes the boundary
    // itself.
    scene.accessObjectSettings(3).packMode = 1;
    for (std::size_t index : {3u, 4u, 5u, 100u}) {
        EXPECT_EQ(scene.readObjectSettings(index).width, 1024u);
        EXPECT_EQ(scene.accessObjectSettings(index).packMode, 0);
    }
    scene.accessObjectSettings(2).width = 512;
    EXPECT_EQ(scene.readObjectSettings(2).width, 512u);
    EXPECT_EQ(scene.readObjectSettings(1).width, 1024u);
}

TEST(Settings, QuickPackUsesDefaultsWithTheGivenChannels)
{
    SceneSettings scene(3);
    scene.accessObjectSettings(0).width = 2048;
    scene.accessObjectSettings(0).packMode = 1;
    scene.accessObjectSettings(2).unwrapMode = 3;

    // Only the object count comes from the scene: its width 2048, pack mode 1 and unwrap mode 3
    // must not reach the result.
    const SceneSettings quick = scene.generateQuickPackDefault(1, 4);
    ASSERT_EQ(quick.numObjects(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const ObjectSettings& s = quick.readObjectSettings(i);
        EXPECT_EQ(s.width, 1024u);
        EXPECT_EQ(s.packMode, 0);
        EXPECT_EQ(s.unwrapMode, 2);
        EXPECT_EQ(s.sourceMapChannel, 1u);
        EXPECT_EQ(s.targetMapChannel, 4u);
    }
    // Past the end the plain defaults apply, with both channels 0 and not the 1 and 4 given above.
    EXPECT_EQ(quick.readObjectSettings(3), ObjectSettings());
    EXPECT_EQ(scene.readObjectSettings(0).width, 2048u);
}
