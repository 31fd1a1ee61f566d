// A theme switch with two scenes loaded, on the real main window (label gl): the pictures made in the old
// theme of the scene not on display, its channel icons and its Stash thumbnail, show in the new theme when
// the user comes to them.
#include "WindowDriving.h"
#include "WindowFixtures.h"
#include "WindowRun.h"

#include <view/ViewmodeHandler.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QVariant>

namespace {

// Pixels of the area within `tolerance` of the colour in red, green and blue.
int pixelsNear(const QImage& picture, const QRect& area, QRgb colour, int tolerance)
{
    const QRect counted = area & picture.rect();
    int near = 0;
    for (int y = counted.top(); y <= counted.bottom(); ++y)
        for (int x = counted.left(); x <= counted.right(); ++x)
            near += channelDistance(picture.pixel(x, y), colour) <= tolerance;
    return near;
}

// Pixels of the channel's preview drawn in the UV line colour.
int linePixelsOfPreview(QQuickView& view, int channel, QRgb line)
{
    QQuickItem* tile = channelTile(view, channel);
    QQuickItem* preview = tile ? tile->findChild<QQuickItem*>(QStringLiteral("uvImage")) : nullptr;
    if (!preview) {
        ADD_FAILURE() << "no preview of channel " << channel;
        return 0;
    }
    return pixelsNear(view.grabWindow(), areaOf(preview), line, 24);
}

// A square of the picture's area, `size` a side, with its top left corner at `offset` from the area's.
QRect patch(const QRect& area, QPoint offset, int size)
{
    return QRect(area.topLeft() + offset, QSize(size, size));
}

} // namespace

// The user works in the UV view of the second model when choosing "Light" in the preferences, then opens
// the Stash: both thumbnails show the 3D view on the light background. Picking the first model there shows
// its channel icon with lines in the light theme's colour, as the second model's icon had after the switch.
TEST(ThemeSwitchRoad, OtherScenesIconsAndStashThumbnailsFollowTheNewTheme)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString cubePath = writeModelFile(folder, "cube.obj", cubeObj);
    const QString plankPath = writeModelFile(folder, "plank.obj", scaledCube(3, 0.1, 0.1));
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        const QRgb darkLine = themeColour(view, "viewportUvLine");
        const QString cube = dropAndLoad(view, cubePath);
        ASSERT_FALSE(cube.isEmpty());
        ASSERT_TRUE(waitUntil([&] { return waitFrames(view, 1) && linePixelsOfPreview(view, 0, darkLine) > 100; },
                              30000))
            << "the cube's channel icon shows";
        const QString plank = dropAndLoad(view, plankPath);
        ASSERT_FALSE(plank.isEmpty());
        typeKey(view, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return waitFrames(view, 1) && gl::viewmodeHandler.getBlendFactor() >= 1.f; }))
            << "Space shows the UV view";

        auto* sidebar = qobject_cast<QQuickItem*>(named(view, "sidebar"));
        ASSERT_TRUE(waitUntil([&] { return sidebar->property("x").toDouble() == 8.0; }));
        clickItem(view, findItem(sidebar, "label", QStringLiteral("Preferences")));
        ASSERT_TRUE(waitUntil([&] { return shown(view, "programOptions"); })) << "the sidebar opens the preferences";
        clickItem(view, qobject_cast<QQuickItem*>(named(view, "radioThemeLight")));
        const QRgb lightLine = themeColour(view, "viewportUvLine");
        ASSERT_GT(channelDistance(lightLine, darkLine), 96) << "Light is chosen";
        const QRgb lightGround = themeColour(view, "viewportBgCenter");
        clickItem(view, qobject_cast<QQuickItem*>(named(view, "closeicon")));
        ASSERT_TRUE(waitUntil([&] { return !shown(view, "programOptions"); }));
        int plankLines = 0;
        ASSERT_TRUE(waitUntil([&] {
            plankLines = linePixelsOfPreview(view, 0, lightLine);
            return waitFrames(view, 1) && plankLines > 100;
        }, 15000)) << "the plank's channel icon, on display at the switch, is drawn anew in the light theme";

        QQuickItem* cubeTile = openStashAt(view, cube);
        ASSERT_NE(cubeTile, nullptr) << "the Stash opens with the cube's tile";
        QQuickItem* thumbnail = findItem(cubeTile, [](QQuickItem* item) {
            return item->property("source").toString().contains("/icon");
        });
        ASSERT_NE(thumbnail, nullptr);
        // The background in the upper left, clear of the model in the middle, the trash icon in the upper
        // right and the name along the bottom.
        const QRect thumbnailArea = areaOf(thumbnail);
        const QRect corner = patch(thumbnailArea, QPoint(8, 8), 40);
        const QRect middle =
            patch(thumbnailArea, QPoint(thumbnailArea.width() / 2 - 20, thumbnailArea.height() / 2 - 20), 40);
        EXPECT_TRUE(waitUntil([&] {
            return waitFrames(view, 1) && pixelsNear(view.grabWindow(), corner, lightGround, 6) > 40 * 40 * 9 / 10;
        }, 15000)) << "the cube's thumbnail shows the light background";
        EXPECT_EQ(pixelsNear(view.grabWindow(), middle, lightGround, 48), 0)
            << "the model in the 3D view, not faded behind the UV view";

        clickItem(view, cubeTile);
        ASSERT_TRUE(waitUntil([&] { return !shown(view, "dashboard"); })) << "the tile closes the Stash";
        EXPECT_TRUE(waitUntil([&] {
            return waitFrames(view, 1) && linePixelsOfPreview(view, 0, lightLine) >= plankLines * 8 / 10;
        }, 15000)) << "the cube's channel icon is drawn in the light theme";
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}
