// The window mode as main starts it, under a virtual X display (label gl): the window's size and icon,
// the viewport in the window, the exit, the renderer's UV icons and thumbnails, loaded models, margins
// at a device pixel ratio of 2.
#include "WindowDriving.h"
#include "WindowFixtures.h"
#include "WindowRun.h"

#include <DisplayParams.h>
#include <FboInSGRenderer.h>
#include <GeneratedImageCache.h>
#include <MatcapTexture.h>
#include <RendererStorage.h>
#include <Signaling.h>
#include <ViewSwitch.h>
#include <ViewportFrame.h>
#include <quilm3d/ShaderCache.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// The viewport draws only on the OpenGL scene graph; anything else is a broken test machine.
void expectOpenGL(QQuickView& view)
{
    EXPECT_EQ(view.rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL)
        << "no OpenGL scene graph: run under xvfb-run";
}

FboInSGRenderer& viewport(QQuickView& view)
{
    auto* item = qobject_cast<FboInSGRenderer*>(viewportItem(view));
    if (!item)
        throw std::runtime_error("the main QML file has no viewport item named renderer");
    return *item;
}

} // namespace

TEST(Window, OpensAtEightyPercentOfTheScreenWithTheWindowIcon)
{
    const int result = runWindow([](QQuickView& view) {
        expectOpenGL(view);
        // Xvfb's pointer rests on its only screen.
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_NEAR(view.width(), 0.8 * available.width(), 1.0);
        EXPECT_NEAR(view.height(), 0.8 * available.height(), 1.0);
        ASSERT_NE(view.rootObject(), nullptr);
        EXPECT_EQ(view.rootObject()->size(), QSizeF(view.size()));
        QQuickItem* item = viewportItem(view);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->size(), QSizeF(view.size())) << "the viewport fills the window";

        EXPECT_FALSE(view.icon().isNull());
        const QImage icon(":/Tarvolo/assets/ui-graphics/Quennix.png");
        EXPECT_EQ(icon.size(), QSize(256, 256));
        EXPECT_EQ(view.flags(), Qt::Window);
        EXPECT_EQ(QGuiApplication::applicationDisplayName().toStdString().rfind("Quennix v", 0), 0u);
    });
    EXPECT_EQ(result, 0);
}

TEST(Window, GrabShowsTheViewportBackgroundAcrossTheWindow)
{
    const int result = runWindow([](QQuickView& view) {
        expectOpenGL(view);
        keepOnlyTheViewport(view);
        ASSERT_TRUE(waitFrames(view, 2));
        const QImage grab = view.grabWindow();
        ASSERT_EQ(grab.size(), view.size() * view.devicePixelRatio());
        // The background gradient: its centre colour in the middle, darker towards the corners. The
        // window's own clear colour (white) shows nowhere.
        const QRgb centre = grab.pixel(grab.width() / 2, grab.height() / 2);
        EXPECT_LE(channelDistance(centre, qRgb(0, 128, 64)), 8) << std::hex << centre;
        for (const QPoint corner : {QPoint(2, 2), QPoint(grab.width() - 3, 2), QPoint(2, grab.height() - 3),
                                    QPoint(grab.width() - 3, grab.height() - 3)}) {
            const QRgb pixel = grab.pixel(corner);
            EXPECT_LT(qGreen(pixel), qGreen(centre)) << corner.x() << "," << corner.y();
            EXPECT_NE(pixel, qRgb(255, 255, 255));
        }
    });
    EXPECT_EQ(result, 0);
}

// GPU objects die with their context: quitting must free them while it lives, not in static destructors
// at process exit (which have no context). The process ending cleanly after this test is part of it.
TEST(Window, QuitExitsWithZeroAndFreesTheGpuObjectsWhileTheContextLives)
{
    const int result = runWindow([](QQuickView& view) {
        expectOpenGL(view);
        EXPECT_NE(quilm3d::getShader("blit"), nullptr) << "the renderer compiled the built-in programs";
        EXPECT_NE(gl::getActiveMatcap().renderTexture, nullptr) << "the renderer loaded the default look";
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(quilm3d::getShader("blit"), nullptr);
    EXPECT_EQ(gl::getActiveMatcap().renderTexture, nullptr);
}

// Icons are drawn in the frame after their request arrives and announced one frame later; without a
// scene they are empty and stored under the nil id. Channels past the last are skipped.
TEST(Window, UVIconsAreDrawnAFrameAfterTheRequestAndAnnouncedAFrameLater)
{
    const int result = runWindow([](QQuickView& view) {
        expectOpenGL(view);
        GeneratedImageCache& cache = GeneratedImageCache::get();
        const uuids::uuid none;
        // The window's theme switch at start asks for every icon: let that batch pass, then start empty.
        ASSERT_TRUE(waitFrames(view, 3));
        cache.deleteSceneCache(none);
        int frames = 0;
        std::optional<int> drawnIn, announcedIn;
        QObject::connect(&view, &QQuickWindow::frameSwapped, [&] {
            ++frames;
            if (!drawnIn && cache.imageExists(none, "5"))
                drawnIn = frames;
        });
        QObject::connect(&signaling, &Signaling::updateUVIcons, [&] {
            if (!announcedIn)
                announcedIn = frames + 1; // emitted while that frame renders
        });
        FboInSGRenderer& item = viewport(view);
        for (std::uint32_t channel : {2u, 2u, 5u, 9u})
            item.createUVIcon(channel);
        ASSERT_TRUE(waitFrames(view, 4));
        ASSERT_TRUE(drawnIn.has_value());
        EXPECT_EQ(*drawnIn, 2);
        ASSERT_TRUE(announcedIn.has_value());
        EXPECT_EQ(*announcedIn, 3);

        for (const char* channel : {"2", "5"}) {
            const QImage icon = cache.getImage(none, channel);
            EXPECT_EQ(icon.size(), QSize(144, 144)) << channel;
            bool transparent = true;
            for (int y = 0; y < icon.height(); ++y)
                for (int x = 0; x < icon.width(); ++x)
                    transparent = transparent && qAlpha(icon.pixel(x, y)) == 0;
            EXPECT_TRUE(transparent) << channel;
        }
        EXPECT_FALSE(cache.imageExists(none, "9"));
    });
    EXPECT_EQ(result, 0);
}

// The thumbnail is exactly the area of the views: margins top 10, right 20, bottom 30, left 40 on an
// 800 x 600 item give x 40..779 and y 10..569. The margins are empty in the thumbnail's frame, so a
// crop off by a row or taken from a mirrored picture shows them at its edges. The user's look is back
// afterwards.
TEST(Window, ThumbnailIsTheViewAreaExactlyAndUpright)
{
    const int result = runWindow([](QQuickView& view) {
        expectOpenGL(view);
        keepOnlyTheViewport(view);
        view.resize(800, 600);
        ASSERT_TRUE(waitFrames(view, 2));
        ASSERT_EQ(viewportItem(view)->size(), QSizeF(800, 600));
        gl::setViewportMargins(10, 20, 30, 40);
        // The user's look around a thumbnail (which is taken in the default look) stays as it was.
        gl::enableWireframeRendering(true);
        gl::enableSeamsRendering(true);
        gl::getDisplayParams().uvTiling = 3.f;
        const gl::DisplayParams before = gl::getDisplayParams();
        const std::string lookBefore = gl::getActiveMatcapPath();
        viewport(view).makeScreenshot("00000000-0000-0000-0000-000000000000");
        ASSERT_TRUE(waitFrames(view, 2));
        EXPECT_EQ(gl::getDisplayParams().flags, before.flags);
        EXPECT_EQ(gl::getDisplayParams().uvTiling, 3.f);
        EXPECT_EQ(gl::getActiveMatcapPath(), lookBefore);

        const QImage thumbnail = GeneratedImageCache::get().getImage(uuids::uuid(), "icon");
        ASSERT_EQ(thumbnail.size(), QSize(740, 560));
        int emptyEdgePixels = 0;
        for (int x = 0; x < thumbnail.width(); ++x)
            emptyEdgePixels += (qAlpha(thumbnail.pixel(x, 0)) != 255) + (qAlpha(thumbnail.pixel(x, thumbnail.height() - 1)) != 255);
        for (int y = 0; y < thumbnail.height(); ++y)
            emptyEdgePixels += (qAlpha(thumbnail.pixel(0, y)) != 255) + (qAlpha(thumbnail.pixel(thumbnail.width() - 1, y)) != 255);
        EXPECT_EQ(emptyEdgePixels, 0) << "margin pixels at the thumbnail's edges";
        // The background gradient's centre sits in the middle of the views.
        EXPECT_LE(channelDistance(thumbnail.pixel(370, 280), qRgb(0, 128, 64)), 8);
    });
    EXPECT_EQ(result, 0);
}

namespace {

// A thin upright slab, far from the cube's outline, its UVs in a corner of the square.
const QByteArray slabObj = scaledCube(0.1, 3, 0.1, 0.5, 0.25);

// Loads the file through the item as a drop does; the id of the new scene, or nothing on failure.
std::optional<uuids::uuid> load(FboInSGRenderer& item, const QString& path)
{
    QSignalSpy completed(&signaling, &Signaling::fileLoadCompleted);
    QSignalSpy notified(&signaling, &Signaling::userNotification);
    item.fileDropped(QUrl::fromLocalFile(path));
    if (!completed.wait(30000) || !completed.first().at(0).toBool()) {
        ADD_FAILURE() << "load of " << path.toStdString() << " failed: "
                      << (notified.isEmpty() ? std::string() : notified.first().at(1).toString().toStdString());
        return std::nullopt;
    }
    return uuids::uuid::from_string(completed.first().at(2).toString().toStdString());
}

bool hasFullPictureSet(const uuids::uuid& scene)
{
    GeneratedImageCache& cache = GeneratedImageCache::get();
    bool all = cache.getImage(scene, "icon").width() > 0;
    for (int channel = 0; channel < 8; ++channel)
        all = all && cache.getImage(scene, std::to_string(channel)).size() == QSize(144, 144);
    return all;
}

QString idText(const uuids::uuid& scene)
{
    return QString::fromStdString(uuids::to_string(scene));
}

// Loads the file and makes it the active scene, as the main window does when the load completes.
std::optional<uuids::uuid> loadAndSwitch(FboInSGRenderer& item, const QString& path)
{
    const std::optional<uuids::uuid> scene = load(item, path);
    if (scene)
        item.switchScene(idText(*scene));
    return scene;
}

} // namespace

// What the main window does after a load (switch to the scene, ask for its thumbnail), then quit: the
// model is drawn, its pictures are made, and the process ends with 0 having released its scenes.
TEST(Window, LoadedModelIsDrawnAndQuittingExitsWithZero)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = writeModelFile(folder, "cube.obj", cubeObj);
    const int result = runWindow([&](QQuickView& view) {
        expectOpenGL(view);
        keepOnlyTheViewport(view);
        FboInSGRenderer& item = viewport(view);
        const std::optional<uuids::uuid> scene = loadAndSwitch(item, path);
        ASSERT_TRUE(scene.has_value()) << "the cube did not load";
        item.makeScreenshot(idText(*scene));
        ASSERT_TRUE(waitFrames(view, 4));

        const QImage grab = view.grabWindow();
        const QRgb middle = grab.pixel(grab.width() / 2, grab.height() / 2);
        EXPECT_GT(channelDistance(middle, qRgb(0, 128, 64)), 24) << "the cube covers the middle: " << std::hex << middle;
        EXPECT_TRUE(hasFullPictureSet(*scene));
        EXPECT_EQ(GeneratedImageCache::get().getImage(*scene, "icon").size(), grab.size());
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(getRendererStorage().getScenes().empty()) << "the render scenes went with the context";
}

// Requests keep their scene: two scenes asking for icons and thumbnails before one frame (two loads
// finishing together) both get theirs, each of its own model.
TEST(Window, RequestsOfTwoScenesBeforeOneFrameAreServedForEach)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString cubePath = writeModelFile(folder, "cube.obj", cubeObj);
    const QString slabPath = writeModelFile(folder, "slab.obj", slabObj);
    const int result = runWindow([&](QQuickView& view) {
        expectOpenGL(view);
        FboInSGRenderer& item = viewport(view);
        const std::optional<uuids::uuid> cube = load(item, cubePath);
        const std::optional<uuids::uuid> slab = load(item, slabPath);
        ASSERT_TRUE(cube && slab);
        ASSERT_TRUE(waitFrames(view, 3));
        GeneratedImageCache& cache = GeneratedImageCache::get();
        cache.deleteSceneCache(*cube);
        cache.deleteSceneCache(*slab);

        // As the two loads' continuations and the main window's answers do, with no frame between.
        const QString cubeId = idText(*cube);
        const QString slabId = idText(*slab);
        item.createUVIcons(*cube);
        item.createUVIcons(*slab);
        item.switchScene(cubeId);
        item.makeScreenshot(cubeId);
        item.switchScene(slabId);
        item.makeScreenshot(slabId);
        ASSERT_TRUE(waitFrames(view, 4));

        EXPECT_TRUE(hasFullPictureSet(*cube));
        EXPECT_TRUE(hasFullPictureSet(*slab));
        EXPECT_NE(cache.getImage(*cube, "icon"), cache.getImage(*slab, "icon"));
        EXPECT_NE(cache.getImage(*cube, "0"), cache.getImage(*slab, "0"));
        EXPECT_EQ(getRendererStorage().getActiveSceneId(), *slab) << "serving requests leaves the active scene";
    });
    EXPECT_EQ(result, 0);
}

// After a load the main window asks for the scene's thumbnail; the icons the load asked for must still
// be drawn and announced with the window left alone afterwards, not only when some later frame comes.
// Otherwise the next drop's scene is active when they arrive, and the channel list asks for its icons
// before they exist.
TEST(Window, DroppedModelsIconsAreAnnouncedWithTheWindowIdle)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString cubePath = writeModelFile(folder, "cube.obj", cubeObj);
    const QString slabPath = writeModelFile(folder, "slab.obj", slabObj);
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        expectOpenGL(view);
        // The window at rest first: the start's animations bring frames of their own.
        QObject* sidebar = named(view, "sidebar");
        ASSERT_NE(sidebar, nullptr);
        ASSERT_TRUE(waitUntil([&] { return sidebar->property("x").toDouble() == 8.0; }, 15000)) << "the sidebar slid in";

        for (const QString& path : {cubePath, slabPath}) {
            QSignalSpy completed(&signaling, &Signaling::fileLoadCompleted);
            dropFile(view, path);
            ASSERT_TRUE(completed.wait(30000)) << path.toStdString();
            const std::optional<uuids::uuid> scene =
                uuids::uuid::from_string(completed.first().at(2).toString().toStdString());
            ASSERT_TRUE(completed.first().at(0).toBool() && scene) << path.toStdString() << " did not load";
            // No frames asked for from here: only the viewport's own requests may bring the announcement.
            bool announced = false;
            const QMetaObject::Connection heard = QObject::connect(
                &signaling, &Signaling::updateUVIcons, [&] { announced = announced || hasFullPictureSet(*scene); });
            EXPECT_TRUE(waitUntil([&] { return announced; }, 30000))
                << "the icons of " << path.toStdString() << " were never announced";
            QObject::disconnect(heard);
            EXPECT_EQ(getRendererStorage().getActiveSceneId(), *scene);
        }
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}

// Margins come in logical pixels; at 2 device pixels per logical pixel the views must still end where
// the panel begins. The strip right of the views stays empty, so what lies beneath the viewport shows there.
TEST(Window, RightMarginKeepsItsLogicalStripClearAtScaleTwo)
{
    qputenv("QT_SCALE_FACTOR", "2");
    const int result = runWindow([](QQuickView& view) {
        expectOpenGL(view);
        ASSERT_DOUBLE_EQ(view.devicePixelRatio(), 2.0);
        keepOnlyTheViewport(view);
        // White beneath the viewport, so that an empty strip is told from the views' border colour.
        view.rootObject()->setProperty("color", QColor(Qt::white));
        viewport(view).setRenderAreaMargin(0, 100, 0, 0);
        ASSERT_TRUE(waitFrames(view, 2));
        std::int32_t top = 0, right = 0, bottom = 0, left = 0;
        gl::getViewportMargins(top, right, bottom, left);
        EXPECT_EQ(right, 200);
        const QImage grab = view.grabWindow();
        ASSERT_EQ(grab.width(), 2 * view.width());
        const int y = grab.height() / 2;
        const int stripStart = 2 * (view.width() - 100);
        for (const int logical : {view.width() - 96, view.width() - 80, view.width() - 40, view.width() - 3})
            EXPECT_EQ(grab.pixel(2 * logical, y), qRgb(255, 255, 255)) << "logical x " << logical;
        for (const int x : {stripStart - 4, stripStart - 40, grab.width() / 2})
            EXPECT_NE(grab.pixel(x, y), qRgb(255, 255, 255)) << "device x " << x << " shows the views";
    });
    EXPECT_EQ(result, 0);
}

namespace {

// The area holding the UV edges of a picture (light grey to white, opaque: the background is green, the
// tile guides yellow); empty when there are none.
QRect uvEdgeArea(const QImage& image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 255 && qRed(pixel) > 120 && qGreen(pixel) > 120 && qBlue(pixel) > 120)
                area |= QRect(x, y, 1, 1);
        }
    return area;
}

} // namespace

// The slab's UVs fill u 0..0.5, v 0..0.25: in an upright picture of the UV view they sit low and left,
// in its icon as in its thumbnail.
TEST(Window, UVIconAndThumbnailStandUpright)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = writeModelFile(folder, "slab.obj", slabObj);
    const int result = runWindow([&](QQuickView& view) {
        expectOpenGL(view);
        keepOnlyTheViewport(view);
        FboInSGRenderer& item = viewport(view);
        const std::optional<uuids::uuid> scene = loadAndSwitch(item, path);
        ASSERT_TRUE(scene.has_value());
        gl::toggleViewModeToUV(true);
        item.makeScreenshot(idText(*scene));
        ASSERT_TRUE(waitFrames(view, 4));

        const QImage icon = GeneratedImageCache::get().getImage(*scene, "0");
        const QRect iconEdges = uvEdgeArea(icon);
        ASSERT_FALSE(iconEdges.isEmpty()) << "the icon shows the slab's UV edges";
        EXPECT_GT(iconEdges.top(), icon.height() / 2) << "low v is at the bottom of the icon";
        EXPECT_LT(iconEdges.right(), icon.width() * 3 / 4);

        const QImage thumbnail = GeneratedImageCache::get().getImage(*scene, "icon");
        const QRect thumbnailEdges = uvEdgeArea(thumbnail);
        ASSERT_FALSE(thumbnailEdges.isEmpty()) << "the thumbnail shows the UV view";
        EXPECT_GT(thumbnailEdges.top(), thumbnail.height() / 2) << "low v is at the bottom of the thumbnail";
        EXPECT_LT(thumbnailEdges.left(), thumbnail.width() / 2);
    });
    EXPECT_EQ(result, 0);
}
