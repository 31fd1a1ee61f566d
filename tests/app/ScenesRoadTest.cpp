// Two scenes on the real main window (label gl): a scene left for another while it packs shows its packed
// layout in its UV view and icons when the user comes back, the other scene keeps its view and channel,
// and an undo of the packed scene's step made from the other scene names the packed scene in its message and
// shows when the packed one is shown again.
#include "HeldPackEngine.h"
#include "WindowDriving.h"
#include "WindowFixtures.h"
#include "WindowRun.h"

#include <Colours.h>
#include <GeneratedImageCache.h>
#include <RendererStorage.h>
#include <Signaling.h>
#include <view/ViewmodeHandler.h>

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

struct EdgeMarks {
    int seen = 0;  // edges of the layout inside the square that no panel covers
    int drawn = 0; // of those, the ones the UV view draws
};

// Looks for the edges of a layout in the UV view on screen, at the middle of every edge inside the unit
// square (its border the unpacked cube draws as well).
EdgeMarks layoutEdgesDrawn(QQuickView& view, const std::vector<Polygon>& layout)
{
    const QImage grab = view.grabWindow();
    const QRgb line = toRgb(gl::uvLineColor);
    const int span = channelDistance(line, themeColour(view, "viewportBgCenter"));
    EdgeMarks marks;
    for (const Polygon& polygon : layout)
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const glm::vec2 middle = (polygon[i] + polygon[(i + 1) % polygon.size()]) * 0.5f;
            const QPoint pixel = uvPixel(middle);
            if (middle.x < 0.01f || middle.x > 0.99f || middle.y < 0.01f || middle.y > 0.99f ||
                coveredByAPanel(view, pixel))
                continue;
            ++marks.seen;
            marks.drawn += channelDistance(nearestAround(grab, pixel, line), line) < span * 65 / 100;
        }
    return marks;
}

// Space, then the frames of the fade: the UV view is in front.
bool showUVView(QQuickView& view)
{
    typeKey(view, Qt::Key_Space);
    return waitUntil([&] { return waitFrames(view, 1) && gl::viewmodeHandler.getBlendFactor() >= 1.f; }) &&
           waitFrames(view, 2);
}

QImage iconOf(const uuids::uuid& scene, int channel)
{
    return GeneratedImageCache::get().getImage(scene, std::to_string(channel));
}

} // namespace

TEST(ScenesRoad, SceneLeftWhileItPacksAndItsUndoFromAnotherSceneShowWhenItIsShownAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString cubePath = writeModelFile(folder, "cube.obj", cubeObj);
    const QString plankPath = writeModelFile(folder, "plank.obj", scaledCube(3, 0.1, 0.1));
    QmlProblemWatch watch;
    // The job waits in the engine until the user has gone to the other scene, however fast it packs.
    HeldPackEngine engine;
    const int result = runWindow([&](QQuickView& view) {
        // The user looks at each scene's channel icons before going on: they are announced with a later
        // frame, and a list that asks for them before that finds none.
        QSignalSpy iconsShown(&signaling, &Signaling::updateUVIcons);
        const QString cube = dropAndLoad(view, cubePath);
        ASSERT_TRUE(waitUntil([&] { return waitFrames(view, 1) && !iconsShown.isEmpty(); }, 30000));
        iconsShown.clear();
        const QString plank = dropAndLoad(view, plankPath);
        ASSERT_TRUE(waitUntil([&] { return waitFrames(view, 1) && !iconsShown.isEmpty(); }, 30000));
        ASSERT_FALSE(cube.isEmpty() || plank.isEmpty());
        const uuids::uuid cubeScene = uuids::uuid::from_string(cube.toStdString()).value();
        ASSERT_TRUE(waitUntil([&] { return waitFrames(view, 1) && !iconOf(cubeScene, 0).isNull(); }, 30000));
        const QImage loadedIcon = iconOf(cubeScene, 0);
        const std::vector<Polygon> original = channelPolygons(cubeScene, 0, 0);
        ASSERT_EQ(original.size(), 6u);

        // Back to the cube and PACK; while the job runs the user goes to the plank and shows its channel 1.
        ASSERT_TRUE(switchSceneInStash(view, cube));
        auto* button = qobject_cast<QQuickItem*>(named(view, "buttonUnwrapExecute"));
        QObject* panel = named(view, "unwrapMenu");
        ASSERT_TRUE(button && panel);
        ASSERT_TRUE(waitUntil([&] {
            return button->isVisible() && panel->property("x").toInt() == view.width() - 496;
        })) << "the pack panel is in place";
        ASSERT_TRUE(waitFrames(view, 2));
        std::vector<int> completions;
        QObject::connect(&signaling, &Signaling::progressUpdate, button,
                         [&](int type, const QVariant&, const QVariant&) {
                             if (type < 2)
                                 completions.push_back(type);
                         });
        clickItem(view, button);
        ASSERT_TRUE(waitUntil([&] { return engine.holding(); }, 30000)) << "the job packs";
        ASSERT_TRUE(switchSceneInStash(view, plank));
        clickChannelTile(view, 1);
        ASSERT_EQ(channelsMarkedShown(view), std::vector<int>{1});
        engine.release();
        ASSERT_TRUE(waitUntil([&] { return !completions.empty(); }, 60000)) << "the job completes";
        ASSERT_EQ(completions.front(), 0) << "the pack succeeded";
        const std::vector<Polygon> packed = channelPolygons(cubeScene, 0, 0);
        ASSERT_NE(packed, original);

        // The cube's icon shows the packed layout; the plank stays in the 3D view on channel 1.
        EXPECT_TRUE(waitUntil([&] { return waitFrames(view, 1) && iconOf(cubeScene, 0) != loadedIcon; }, 15000))
            << "the cube's icon of channel 0 is drawn anew";
        const QImage packedIcon = iconOf(cubeScene, 0);
        ASSERT_TRUE(waitFrames(view, 4));
        EXPECT_EQ(uuids::to_string(getRendererStorage().getActiveSceneId()), plank.toStdString());
        EXPECT_TRUE(named(view, "viewmodeInterface")->property("isGeoMode").toBool());
        EXPECT_TRUE(gl::viewmodeHandler.is3DInForeground());
        EXPECT_EQ(getRendererStorage().getActiveUVMap(), 1u);
        EXPECT_EQ(channelsMarkedShown(view), std::vector<int>{1});

        // Back to the cube: its UV view draws the packed charts.
        ASSERT_TRUE(switchSceneInStash(view, cube));
        ASSERT_TRUE(showUVView(view));
        const EdgeMarks afterPack = layoutEdgesDrawn(view, packed);
        EXPECT_GT(afterPack.seen, 4);
        EXPECT_EQ(afterPack.drawn, afterPack.seen) << "the packed charts' inner edges";

        // From the plank, Ctrl+Z undoes the newest step, the cube's pack; the message names the cube as its
        // Stash tile does, by its file.
        ASSERT_TRUE(switchSceneInStash(view, plank));
        clickChannelTile(view, 1);
        ASSERT_TRUE(waitFrames(view, 1));
        CoreReports reports;
        typeKey(view, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return !reports.notifications.empty(); })) << "the undo reports";
        EXPECT_EQ(reports.notifications.front().second.toStdString(), "UNDO: Unwrap/Pack in " + QFileInfo(cubePath).fileName().toStdString());
        EXPECT_EQ(channelPolygons(cubeScene, 0, 0), original);
        EXPECT_TRUE(waitUntil([&] { return waitFrames(view, 1) && iconOf(cubeScene, 0) != packedIcon; }, 15000));
        EXPECT_TRUE(iconOf(cubeScene, 0) == loadedIcon) << "the cube's icon shows its restored channel";
        EXPECT_EQ(getRendererStorage().getActiveUVMap(), 1u);

        // Back to the cube: its UV view has only the square's border again.
        ASSERT_TRUE(switchSceneInStash(view, cube));
        ASSERT_TRUE(showUVView(view));
        const EdgeMarks afterUndo = layoutEdgesDrawn(view, packed);
        EXPECT_EQ(afterUndo.seen, afterPack.seen);
        EXPECT_EQ(afterUndo.drawn, 0) << "no packed chart is left in the cube's UV view";

        // On the cube, Ctrl+Y redoes its pack: a step of the scene on display names no scene.
        reports.notifications.clear();
        typeKey(view, Qt::Key_Y, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return !reports.notifications.empty(); })) << "the redo reports";
        EXPECT_EQ(reports.notifications.front().second.toStdString(), "REDO: Unwrap/Pack");
        EXPECT_EQ(channelPolygons(cubeScene, 0, 0), packed);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}
