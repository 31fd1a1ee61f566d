// The channel list and the outliner of the real main window, driven as a user drives them (label gl): a
// model of two cubes with two named UV channels gives its tiles names and icons; a click on a tile shows
// its channel, the trash clears a channel and Ctrl+Z brings it back; tiles dragged with the real pointer
// copy, swap and quick-pack channels and set the pack panel's target; an outliner row selects its object
// and the row's eye hides it.
#include "WindowDriving.h"
#include "WindowFixtures.h"
#include "WindowRun.h"

#include <Colours.h>
#include <FbxDocumentIO.h>
#include <FbxFixture.h>
#include <RendererStorage.h>
#include <SceneStorage.h>
#include <Settings.h>
#include <Signaling.h>
#include <ViewportFrame.h>
#include <view/ViewmodeHandler.h>


#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A cube of edge 2 around (0, y, 0). Its "map1" lays the six faces out on a 3 x 2 grid over the whole
// square; its "lightmap" puts them in a row of small squares along the bottom, so the two icons differ.
fixture::MeshRecipe cube(const std::string& name, double y)
{
    fixture::MeshRecipe mesh;
    mesh.name = name + "Mesh";
    for (int corner = 0; corner < 8; ++corner)
        mesh.points.insert(mesh.points.end(), {(corner & 1) ? 1.0 : -1.0, y + ((corner & 2) ? 1.0 : -1.0),
                                               (corner & 4) ? 1.0 : -1.0});
    mesh.polygons = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {1, 3, 7, 5}, {3, 2, 6, 7}, {2, 0, 4, 6}};
    fixture::UVSet grid{"map1", "ByPolygonVertex", "Direct", {}, {}};
    fixture::UVSet row{"lightmap", "ByPolygonVertex", "Direct", {}, {}};
    const double square[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int face = 0; face < 6; ++face)
        for (const auto& corner : square) {
            grid.uv.insert(grid.uv.end(), {(face % 3 + 0.1 + 0.8 * corner[0]) / 3.0,
                                           (face / 3 + 0.1 + 0.8 * corner[1]) / 2.0});
            row.uv.insert(row.uv.end(), {0.05 + 0.15 * face + 0.1 * corner[0], 0.05 + 0.1 * corner[1]});
        }
    mesh.uvs = {grid, row};
    return mesh;
}

// Two cubes far apart, "CubeA" above and "CubeB" below, written as a binary FBX.
QString writeTwoCubes(const QTemporaryDir& folder)
{
    fixture::Builder builder(7400);
    builder.addModel("CubeA", 0, builder.addMesh(cube("CubeA", 4.0)));
    builder.addModel("CubeB", 0, builder.addMesh(cube("CubeB", -4.0)));
    const QString path = folder.filePath("two cubes.fbx");
    std::string error;
    if (!fbx::writeFileBytes(path.toStdString(), fbx::writeDocument(builder.build(), fbx::FileFormat::Binary), error))
        ADD_FAILURE() << error;
    return path;
}

// Drops the file on the window as a user does; the new scene's id, nil when the load failed.
uuids::uuid loadByDrop(QQuickView& view, const QString& path)
{
    return uuids::uuid::from_string(dropAndLoad(view, path).toStdString()).value_or(uuids::uuid());
}

QQuickItem* tile(QQuickView& view, int channel)
{
    QQuickItem* found = channelTile(view, channel);
    if (!found)
        ADD_FAILURE() << "no tile " << channel;
    return found;
}

QQuickItem* part(QQuickItem* owner, const char* name)
{
    QQuickItem* item = owner ? owner->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
    if (!item)
        ADD_FAILURE() << "no part " << name;
    return item;
}

// A point of an item, given in the item's own coordinates, in the window's.
QPoint at(QQuickItem* item, double x, double y)
{
    return item ? item->mapToScene(QPointF(x, y)).toPoint() : QPoint();
}

// Whether every tile's icon shows the given scene's latest image.
bool iconsLoaded(QQuickView& view, const uuids::uuid& scene)
{
    const QString id = QString::fromStdString(uuids::to_string(scene));
    for (int channel = 0; channel < 8; ++channel) {
        QQuickItem* image = part(tile(view, channel), "uvImage");
        if (!image || !image->property("source").toString().contains(id) || image->property("status").toInt() != 1)
            return false;
    }
    return true;
}

// The current UVs of one channel of one object.
std::vector<float> channelUVs(const uuids::uuid& scene, unsigned object, unsigned channel)
{
    UVChannelStorage& storage = SceneStorage::get().getMeshStorage(scene, object).uvChannels[channel];
    const std::lock_guard lock(storage);
    return storage.hasData ? storage.currentUVs : std::vector<float>();
}

// The mouse area of a tile's preview is free again: not pressed, not dragging.
bool released(QQuickItem* tileItem)
{
    QQuickItem* area = part(tileItem, "dragArea");
    QObject* drag = area ? area->property("drag").value<QObject*>() : nullptr;
    return area && drag && !area->property("pressed").toBool() && !drag->property("active").toBool();
}

std::vector<int> activeTiles(QQuickView& view)
{
    std::vector<int> active;
    for (int channel = 0; channel < 8; ++channel)
        if (tile(view, channel)->property("active").toBool())
            active.push_back(channel);
    return active;
}

// Pixels that differ by no more than this between two pictures count as unchanged.
constexpr int faintShade = 40;

// The area of the views: the window left of the channel list.
QRect viewsArea(QQuickView& view)
{
    return QRect(0, 0, view.width() - named(view, "uvChannelList")->property("width").toInt(), view.height());
}

// The middle of the first run of at least 20 pixels, down the given column from the top, that stands
// out from the background: the upper object drawn across that column.
QPoint firstObjectDown(const QImage& image, int x, QRgb background)
{
    int start = -1;
    for (int y = 0; y < image.height(); ++y) {
        const bool object = channelDistance(image.pixel(x, y), background) > 24;
        if (object && start < 0)
            start = y;
        if (!object && start >= 0) {
            if (y - start >= 20)
                return QPoint(x, (start + y) / 2);
            start = -1;
        }
    }
    return QPoint(x, -1);
}

// The median colour of the 9 x 9 pixels around a point: thin lines (the UV edges that show through the
// 3D view) do not move it.
QRgb medianAround(const QImage& image, const QPoint& point)
{
    std::array<std::vector<int>, 3> channels;
    for (int y = point.y() - 4; y <= point.y() + 4; ++y)
        for (int x = point.x() - 4; x <= point.x() + 4; ++x) {
            const QRgb pixel = image.pixel(x, y);
            channels[0].push_back(qRed(pixel));
            channels[1].push_back(qGreen(pixel));
            channels[2].push_back(qBlue(pixel));
        }
    for (auto& values : channels)
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return qRgb(channels[0][40], channels[1][40], channels[2][40]);
}

// The outliner row of the named object (rows are made anew whenever the core publishes the list).
QQuickItem* outlinerRow(QQuickView& view, const QString& objectName)
{
    QQuickItem* row = findItem(qobject_cast<QQuickItem*>(named(view, "objectOutliner")), "objName", objectName);
    if (!row)
        ADD_FAILURE() << "no outliner row of " << objectName.toStdString();
    return row;
}

// The pack panel's chooser of the target channel.
QQuickItem* targetChooser(QQuickView& view)
{
    QObject* panel = named(view, "unwrapMenu");
    for (QQuickItem* item : panel ? panel->findChildren<QQuickItem*>() : QList<QQuickItem*>()) {
        const QStringList options = item->property("options").toStringList();
        if (item->property("acceptsDrop").isValid() && !options.isEmpty() && options.first() == "Target"
            && item->isVisible())
            return item;
    }
    ADD_FAILURE() << "no Target chooser";
    return nullptr;
}

// Runs the window, drops the two cubes on it and plays `road` on the new scene; no QML warning on the way.
void runWithTwoCubes(const std::function<void(QQuickView&, const uuids::uuid&)>& road)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = writeTwoCubes(folder);
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        const uuids::uuid scene = loadByDrop(view, path);
        ASSERT_FALSE(scene.is_nil());
        road(view, scene);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}

} // namespace

// After a load the tiles show the file's channel names and icons of its UVs; a click on a tile's preview
// shows that channel; the trash empties a channel of every object and Ctrl+Z brings it back.
TEST(PanelsRoad, TilesShowTheChannelsSwitchAndClearThem)
{
    runWithTwoCubes([](QQuickView& view, const uuids::uuid& scene) {
        ASSERT_TRUE(waitUntil([&] { return iconsLoaded(view, scene); }, 10000)) << "every tile shows the model's icon";

        const std::vector<QString> names = {"map1", "lightmap", "", "", "", "", "", ""};
        for (int channel = 0; channel < 8; ++channel) {
            EXPECT_EQ(tile(view, channel)->property("name").toString(), names[channel]) << channel;
            EXPECT_EQ(part(tile(view, channel), "nameEdit")->property("text").toString(), names[channel]) << channel;
        }
        // The icons of the two channels with UVs draw; those of the empty ones leave the preview bare.
        EXPECT_GT(pixelsDrawnBy(view, part(tile(view, 0), "uvImage")), 400) << "the grid of six faces";
        EXPECT_GT(pixelsDrawnBy(view, part(tile(view, 1), "uvImage")), 60) << "the row of six small faces";
        for (int channel : {2, 3})
            EXPECT_EQ(pixelsDrawnBy(view, part(tile(view, channel), "uvImage")), 0) << channel;
        EXPECT_EQ(activeTiles(view), std::vector<int>{0});

        // The UV view of channel 0, then a click on the previews of tiles 1 and 3.
        typeKey(view, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return !named(view, "viewmodeInterface")->property("isGeoMode").toBool(); }));
        ASSERT_TRUE(waitUntil([] { return !gl::viewmodeHandler.is3DInForeground(); })) << "the fade ends";
        ASSERT_TRUE(waitFrames(view, 2));
        const QImage channel0 = view.grabWindow();
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, middleOf(part(tile(view, 1), "previewArea")));
        EXPECT_EQ(activeTiles(view), std::vector<int>{1});
        EXPECT_EQ(getRendererStorage().getActiveUVMap(), 1u);
        ASSERT_TRUE(waitFrames(view, 2));
        const QImage channel1 = view.grabWindow();
        ASSERT_LT(at(part(tile(view, 3), "previewArea"), 72, 40).y(), view.height()) << "tile 3 is in the window";
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, at(part(tile(view, 3), "previewArea"), 72, 40));
        EXPECT_EQ(activeTiles(view), std::vector<int>{3});
        EXPECT_EQ(getRendererStorage().getActiveUVMap(), 3u);
        ASSERT_TRUE(waitFrames(view, 2));
        const QImage channel3 = view.grabWindow();
        const QRect views = viewsArea(view);
        // The UV edges of channels 0 and 1 (each its own layout) are gone in the view of the empty channel.
        EXPECT_GT(changedPixels(channel0, channel1, views, faintShade), 1000);
        EXPECT_GT(changedPixels(channel0, channel3, views, faintShade), 1000);
        EXPECT_GT(changedPixels(channel1, channel3, views, faintShade), 500);

        // Back on channel 0, its trash empties the channel of both cubes, its icon and the UV view; Ctrl+Z
        // restores them.
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, middleOf(part(tile(view, 0), "previewArea")));
        EXPECT_EQ(activeTiles(view), std::vector<int>{0});
        // Above the bottom line, where the message panel reports the undo.
        const QRect uvArea = views.adjusted(0, 0, 0, -view.height() / 8);
        const auto viewShows = [&](const QImage& picture) {
            return waitFrames(view, 1) && changedPixels(view.grabWindow(), picture, uvArea, faintShade) < 100;
        };
        EXPECT_TRUE(waitUntil([&] { return viewShows(channel0); })) << "the UV view shows channel 0 again";
        const std::vector<float> cubeA = channelUVs(scene, 0, 0);
        const std::vector<float> cubeB = channelUVs(scene, 1, 0);
        ASSERT_FALSE(cubeA.empty());
        QQuickItem* icon0 = part(tile(view, 0), "uvImage");
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, middleOf(part(tile(view, 0), "deleteArea")));
        EXPECT_TRUE(channelUVs(scene, 0, 0).empty());
        EXPECT_TRUE(channelUVs(scene, 1, 0).empty());
        EXPECT_TRUE(waitUntil([&] { return pixelsDrawnBy(view, icon0) == 0; })) << "the icon of channel 0 is bare";
        // A cleared channel keeps its unit tile guide, so the view is not the empty channel's: only the edges go.
        EXPECT_TRUE(waitUntil([&] {
            return waitFrames(view, 1) && changedPixels(view.grabWindow(), channel0, views, faintShade) > 1000;
        })) << "the UV view lost channel 0's edges";
        EXPECT_EQ(tile(view, 1)->property("name").toString(), "lightmap");

        typeKey(view, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(channelUVs(scene, 0, 0), cubeA);
        EXPECT_EQ(channelUVs(scene, 1, 0), cubeB);
        EXPECT_TRUE(waitUntil([&] { return pixelsDrawnBy(view, icon0) > 400; })) << "the icon of channel 0 is back";
        EXPECT_TRUE(waitUntil([&] { return viewShows(channel0); })) << "the UV view shows channel 0's edges again";
        EXPECT_EQ(activeTiles(view), std::vector<int>{0}) << "the shown channel stays";
        EXPECT_TRUE(waitFrames(view, 1));
    });
}

// Tiles dragged with the real pointer: onto the Copy and Swap quarters of another tile's preview, onto the
// lower half to quick-pack, and onto the pack panel's Target chooser. Every drag ends cleanly.
TEST(PanelsRoad, TileDragsCopySwapQuickPackAndSetTheTarget)
{
    runWithTwoCubes([](QQuickView& view, const uuids::uuid& scene) {
        ASSERT_TRUE(waitUntil([&] { return iconsLoaded(view, scene); }, 10000));
        std::array<std::array<std::vector<float>, 2>, 2> loaded; // [channel][object]
        for (unsigned channel : {0u, 1u})
            for (unsigned object : {0u, 1u})
                loaded[channel][object] = channelUVs(scene, object, channel);
        auto preview = [&](int channel) { return part(tile(view, channel), "previewArea"); };
        // The real pointer reaches the tiles once the list has slid in from the window's edge, as the eye
        // sees them: a load can finish before the slide does.
        auto* slidingPanel = qobject_cast<QQuickItem*>(named(view, "unwrapScroller"))->parentItem();
        ASSERT_TRUE(waitUntil([&] { return slidingPanel->x() == 0.0; })) << "the channel list slid in";
        ASSERT_LT(at(preview(3), 72, 110).y(), view.height()) << "the lower half of tile 3 is in the window";

        // Tile 1 onto the upper right quarter of tile 3: channel 1 copied into channel 3.
        ASSERT_TRUE(dragWithPointer(view, middleOf(preview(1)), at(preview(3), 108, 36)));
        EXPECT_TRUE(waitUntil([&] { return released(tile(view, 1)); })) << "the drag of tile 1 ended";
        for (unsigned object : {0u, 1u})
            EXPECT_EQ(channelUVs(scene, object, 3), loaded[1][object]) << object;
        EXPECT_FALSE(part(tile(view, 3), "splitCopy")->isVisible()) << "the Copy overlay went with the drag";
        EXPECT_TRUE(waitUntil([&] { return pixelsDrawnBy(view, part(tile(view, 3), "uvImage")) > 60; }))
            << "tile 3 shows the copied icon";

        // Tile 0 onto the upper left quarter of tile 1: the two channels swapped.
        ASSERT_TRUE(dragWithPointer(view, middleOf(preview(0)), at(preview(1), 36, 36)));
        EXPECT_TRUE(waitUntil([&] { return released(tile(view, 0)); })) << "the drag of tile 0 ended";
        for (unsigned object : {0u, 1u}) {
            EXPECT_EQ(channelUVs(scene, object, 0), loaded[1][object]) << object;
            EXPECT_EQ(channelUVs(scene, object, 1), loaded[0][object]) << object;
        }

        // Tile 1 (now the grid) onto the lower half of tile 3: packed into channel 3, which the window then
        // shows in the UV view.
        QSignalSpy mapChange(&signaling, &Signaling::requestMapChange);
        QObject* runButton = named(view, "unwrapButton");
        ASSERT_NE(runButton, nullptr);
        QSignalSpy working(runButton, SIGNAL(isWorkingChanged()));
        ASSERT_TRUE(dragWithPointer(view, middleOf(preview(1)), at(preview(3), 72, 110)));
        EXPECT_TRUE(waitUntil([&] { return released(tile(view, 1)); })) << "the drag of tile 1 ended";
        ASSERT_TRUE(mapChange.count() > 0 || mapChange.wait(60000)) << "the quick pack finished";
        EXPECT_EQ(mapChange.first().at(0).toInt(), 3);
        EXPECT_TRUE(waitUntil([&] { return working.count() == 2; })) << "the run button worked while the job ran";
        EXPECT_FALSE(runButton->property("isWorking").toBool());
        EXPECT_TRUE(waitUntil([&] { return activeTiles(view) == std::vector<int>{3}; }));
        EXPECT_EQ(getRendererStorage().getActiveUVMap(), 3u);
        EXPECT_FALSE(named(view, "viewmodeInterface")->property("isGeoMode").toBool());
        for (unsigned object : {0u, 1u}) {
            EXPECT_FALSE(channelUVs(scene, object, 3).empty()) << object;
            EXPECT_NE(channelUVs(scene, object, 3), loaded[1][object]) << "the copy was packed over";
            EXPECT_EQ(channelUVs(scene, object, 1), loaded[0][object]) << "the source stays";
        }

        // Tile 2 onto the Target chooser: the target channel of every object becomes 2.
        QQuickItem* target = targetChooser(view);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->property("val").toInt(), 0);
        ASSERT_TRUE(dragWithPointer(view, middleOf(preview(2)), middleOf(target)));
        EXPECT_TRUE(waitUntil([&] { return released(tile(view, 2)); })) << "the drag of tile 2 ended";
        EXPECT_EQ(target->property("val").toInt(), 2);
        for (std::size_t object : {0u, 1u})
            EXPECT_EQ(Settings::get().accessSceneSettings(scene).readObjectSettings(object).targetMapChannel, 2u);
        EXPECT_TRUE(waitFrames(view, 1));
    });
}

// The outliner, opened with O: a click on a row selects its object, which the 3D view tints; the row's eye
// hides it, and the background shows where it was.
TEST(PanelsRoad, OutlinerRowSelectsAndItsEyeHidesTheObject)
{
    runWithTwoCubes([](QQuickView& view, const uuids::uuid& scene) {
        typeKey(view, Qt::Key_O);
        ASSERT_TRUE(waitUntil([&] { return shown(view, "objectOutliner"); })) << "O opens the outliner";
        ASSERT_TRUE(waitFrames(view, 2));

        // Cube A is the upper object down the middle of the views; the theme's background is even, so the
        // views' top edge shows its colour.
        const QImage before = view.grabWindow();
        const int middle = viewsArea(view).width() / 2;
        const QRgb background = medianAround(before, QPoint(middle, 8));
        const QPoint cubeA = firstObjectDown(before, middle, background);
        ASSERT_GT(cubeA.y(), 8) << "cube A is drawn";
        ASSERT_LT(cubeA.y(), view.height() / 2) << "in the upper half";
        const QRgb plain = medianAround(before, cubeA);

        QQuickItem* row = outlinerRow(view, "CubeA");
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, at(row, row->width() * 0.5, row->height() / 2));
        EXPECT_TRUE(SceneStorage::get().getMeshStorage(scene, 0).selected);
        EXPECT_FALSE(SceneStorage::get().getMeshStorage(scene, 1).selected);
        ASSERT_TRUE(waitFrames(view, 2));
        const QRgb selected = medianAround(view.grabWindow(), cubeA);
        const glm::vec4 tint = gl::selectionColor;
        const auto tinted = [&](int value, float weight) {
            return static_cast<int>(value * (1.f - tint.a) + value * weight * tint.a + 0.5f);
        };
        const QRgb expected = qRgb(tinted(qRed(plain), tint.r), tinted(qGreen(plain), tint.g), tinted(qBlue(plain), tint.b));
        EXPECT_GT(channelDistance(selected, plain), 12) << "the selection tints cube A";
        EXPECT_LT(channelDistance(selected, expected), channelDistance(plain, expected)) << std::hex << selected;

        row = outlinerRow(view, "CubeA");
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, middleOf(part(row, "visButton")));
        EXPECT_TRUE(SceneStorage::get().getMeshStorage(scene, 0).hidden);
        EXPECT_FALSE(SceneStorage::get().getMeshStorage(scene, 1).hidden);
        ASSERT_TRUE(waitFrames(view, 2));
        const QImage hidden = view.grabWindow();
        EXPECT_LE(channelDistance(medianAround(hidden, cubeA), background), 16)
            << "the background shows where cube A was: " << std::hex << medianAround(hidden, cubeA);
        EXPECT_TRUE(outlinerRow(view, "CubeA")->property("objHidden").toBool());

        // The eye again: cube A is back, still selected.
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, middleOf(part(outlinerRow(view, "CubeA"), "visButton")));
        EXPECT_FALSE(SceneStorage::get().getMeshStorage(scene, 0).hidden);
        EXPECT_TRUE(waitFrames(view, 2));
        EXPECT_LE(channelDistance(medianAround(view.grabWindow(), cubeA), selected), 6);
    });
}
