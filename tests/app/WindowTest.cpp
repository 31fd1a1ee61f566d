// The window mode as main starts it, under a virtual X display (label gl): the window's size and icon,
// the viewport in the window, the exit, and the renderer's UV icons and thumbnails.
#include "WindowRun.h"

#include <FboInSGRenderer.h>
#include <GeneratedImageCache.h>
#include <MatcapTexture.h>
#include <Signaling.h>
#include <ViewportFrame.h>
#include <quilm3d/ShaderCache.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QScreen>

#include <cmath>
#include <optional>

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

int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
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
// crop off by a row or taken from a mirrored picture shows them at its edges.
TEST(Window, ThumbnailIsTheViewAreaExactlyAndUpright)
{
    const int result = runWindow([](QQuickView& view) {
        expectOpenGL(view);
        view.resize(800, 600);
        ASSERT_TRUE(waitFrames(view, 2));
        ASSERT_EQ(viewportItem(view)->size(), QSizeF(800, 600));
        gl::setViewportMargins(10, 20, 30, 40);
        viewport(view).makeScreenshot("00000000-0000-0000-0000-000000000000");
        ASSERT_TRUE(waitFrames(view, 2));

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
