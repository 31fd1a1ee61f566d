// The theme's art in the real window (label gl), in each theme: the start backdrop tells in words how to
// open a model, and the icons of the quit dialog and of the tiles popup stand clearly apart from their
// panels.
#include "WindowDriving.h"
#include "WindowFixtures.h"
#include "WindowRun.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <string>

namespace {

// A colour this far from the ground in some channel reads as drawn on it, not as a shade of it.
constexpr int clearlyApart = 96;

// A value of the style in use, read in the main file's own context, which imports the module that holds it.
QVariant styleValue(QQuickView& view, const char* name)
{
    QQmlExpression expression(qmlContext(view.rootObject()), view.rootObject(), QString("Style.") + name);
    const QVariant value = expression.evaluate();
    if (expression.hasError())
        ADD_FAILURE() << "the style has no " << name;
    return value;
}

// Pixels of the area whose colour stands clearly apart from the ground.
int pixelsApartFrom(const QImage& picture, const QRect& area, QRgb ground)
{
    const QRect counted = area & picture.rect();
    int apart = 0;
    for (int y = counted.top(); y <= counted.bottom(); ++y)
        for (int x = counted.left(); x <= counted.right(); ++x)
            apart += channelDistance(picture.pixel(x, y), ground) >= clearlyApart;
    return apart;
}

// The most separate strokes that one row of the area crosses: a line of words crosses a dozen and more,
// the lines of a drawing a few.
int mostStrokesInARow(const QImage& picture, const QRect& area, QRgb ground)
{
    const QRect counted = area & picture.rect();
    int most = 0;
    for (int y = counted.top(); y <= counted.bottom(); ++y) {
        int strokes = 0;
        bool inStroke = false;
        for (int x = counted.left(); x <= counted.right(); ++x) {
            const bool ink = channelDistance(picture.pixel(x, y), ground) >= clearlyApart;
            strokes += ink && !inStroke;
            inStroke = ink;
        }
        most = std::max(most, strokes);
    }
    return most;
}

// A band of the backdrop's graphic between two heights, given in its 240-unit drawing.
QRect backdropBand(const QQuickItem* graphic, double top, double bottom)
{
    const QRect area = areaOf(graphic);
    return QRect(area.left(), area.top() + int(area.height() * top / 240), area.width(),
                 int(area.height() * (bottom - top) / 240));
}

// The road of a user who chose the theme in an earlier run: the backdrop at start, the quit dialog on
// Escape, then a model dropped and the tiles popup opened from the pack panel's "Tile UVs".
void expectThemedArtShows(int theme)
{
    writePreferences(("{\"updateCheck\":0,\"firstRun\":0,\"theme\":" + std::to_string(theme) + "}").c_str());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString cubePath = writeModelFile(folder, "cube.obj", cubeObj);
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        ASSERT_EQ(styleValue(view, "currentTheme").toInt(), theme) << "the stored theme is in force";
        const QRgb viewportGround = styleValue(view, "viewportBgCenter").value<QColor>().rgb();
        const QRgb panelGround = styleValue(view, "panelTopColor").value<QColor>().rgb();

        // The backdrop's two lines of words, "Drag & drop" and "or double click", below its drawing.
        QQuickItem* backdrop = findItem(view.rootObject(), [](QQuickItem* item) {
            return item->property("source").toString().contains("dragdrop_");
        });
        ASSERT_NE(backdrop, nullptr) << "the start backdrop shows";
        ASSERT_TRUE(waitUntil([&] { return backdrop->property("status").toInt() == 1; })) << "its graphic loads";
        ASSERT_TRUE(waitFrames(view, 2));
        QImage picture = view.grabWindow();
        EXPECT_GE(mostStrokesInARow(picture, backdropBand(backdrop, 144, 168), viewportGround), 12)
            << "the words of the first line";
        EXPECT_GE(mostStrokesInARow(picture, backdropBand(backdrop, 170, 196), viewportGround), 12)
            << "the words of the second line";

        // The quit dialog's icon on its panel.
        typeKey(view, Qt::Key_Escape);
        const std::vector<QQuickItem*> dialogs = quitDialogs(view);
        ASSERT_EQ(dialogs.size(), 1u) << "Escape opens the quit dialog";
        ASSERT_TRUE(waitUntil([&] { return dialogs.front()->opacity() == 1.0; }));
        QQuickItem* quitIcon = findItem(dialogs.front(), [](QQuickItem* item) {
            return item->property("source").toString().contains("quit_");
        });
        ASSERT_NE(quitIcon, nullptr);
        ASSERT_TRUE(waitFrames(view, 2));
        picture = view.grabWindow();
        // The power sign's ring and bar, four pixels wide at 48 x 48, are some 300 pixels.
        EXPECT_GT(pixelsApartFrom(picture, areaOf(quitIcon), panelGround), 200)
            << "the quit icon stands apart from the panel " << std::hex << panelGround;
        typeKey(view, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return quitDialogs(view).empty(); })) << "Escape closes the quit dialog";

        // The tiles popup's close icon on its panel.
        ASSERT_FALSE(dropAndLoad(view, cubePath).isEmpty());
        ASSERT_TRUE(waitUntil([&] { return shown(view, "unwrapMenu"); })) << "the pack panel shows";
        auto* packPanel = qobject_cast<QQuickItem*>(named(view, "unwrapMenu"));
        QQuickItem* tileButton = findItem(packPanel, "text", QStringLiteral("Tile UVs"));
        ASSERT_NE(tileButton, nullptr);
        ASSERT_TRUE(waitUntil([&] { return packPanel->opacity() == 1.0; }));
        clickItem(view, tileButton);
        QQuickItem* closeIcon = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            closeIcon = findItem(packPanel, [](QQuickItem* item) {
                return item->property("source").toString().contains("/close_small_");
            });
            return closeIcon != nullptr;
        })) << "Tile UVs opens the tiles popup";
        ASSERT_TRUE(waitFrames(view, 2));
        picture = view.grabWindow();
        // A cross of two strokes nearly two pixels wide in 12 x 12, faded to 0.7 while the pointer is away.
        EXPECT_GE(pixelsApartFrom(picture, areaOf(closeIcon), panelGround), 12)
            << "the close icon stands apart from the panel " << std::hex << panelGround;
        clickItem(view, closeIcon);
        EXPECT_TRUE(waitUntil([&] { return !closeIcon->isVisible(); })) << "the close icon hides the popup";
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}

} // namespace

TEST(ThemedArtRoad, DarkThemeShowsTheBackdropWordsAndTheQuitAndTilesIcons)
{
    expectThemedArtShows(0);
}

TEST(ThemedArtRoad, LightThemeShowsTheBackdropWordsAndTheQuitAndTilesIcons)
{
    expectThemedArtShows(1);
}
