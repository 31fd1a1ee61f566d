// The looks menu and the preferences on the real main window (label gl): the menu opened from the sidebar
// frames the current look, the checker, the orientation dial and the overlay switches show on the model,
// "Light" recolours the window and the viewport, a rebound hotkey works (also after a restart) and the
// about page shows the version and the about text, its links readable in either theme.
#include "WindowDriving.h"
#include "WindowFixtures.h"
#include "WindowRun.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QMetaObject>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

// A four-sided pyramid with its apex towards the camera: its sides lean 45 degrees up, down, left and
// right in the view, so the matcap shades each side from another part of its picture. Every face has its
// own UV island, so every edge is a seam.
const char* const pyramidObj = R"(o Pyramid
v -1 -1 0
v 1 -1 0
v 1 1 0
v -1 1 0
v 0 0 1
vt 0 0
vt 0.5 0
vt 0.25 0.5
vt 0.5 0
vt 1 0
vt 0.75 0.5
vt 0 0.5
vt 0.5 0.5
vt 0.25 1
vt 0.5 0.5
vt 1 0.5
vt 0.75 1
vt 0.3 0.6
vt 0.45 0.6
vt 0.45 0.75
vt 0.3 0.75
f 1/1 2/2 5/3
f 2/4 3/5 5/6
f 3/7 4/8 5/9
f 4/10 1/11 5/12
f 1/13 4/14 3/15 2/16
)";

// OpenGL's row alignments for image uploads and reads in the window's context. The scene graph uploads
// its own images there (the glyphs of every text) and expects the default of 4 for both.
std::pair<int, int> pixelRowAlignments(QQuickView& view)
{
    auto* context = static_cast<QOpenGLContext*>(
        view.rendererInterface()->getResource(&view, QSGRendererInterface::OpenGLContextResource));
    if (!context || !context->makeCurrent(&view))
        return {0, 0};
    GLint unpack = 0, pack = 0;
    context->functions()->glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    context->functions()->glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
    return {unpack, pack};
}

// A left click by the display's real pointer.
bool clickReally(QQuickView& view, const QPoint& windowPoint)
{
    return playPointer(QStringList{"mousemove"} + screenPoint(view, windowPoint) + QStringList{"click", "1"});
}

// The looks' numbers in the menu.
constexpr int wireframeLook = 1;
constexpr int seamsLook = 2;
constexpr int checkerLook = 3;
constexpr int defaultLook = 5;

// Named points of the pyramid on screen, from a grab of the whole window. Its apex is in the middle of the
// views; the base's upper edge is found in the picture, which gives the pyramid's size.
struct PyramidPoints {
    int halfSize = 0;
    QPoint top, bottom, left, right; // in the middle of each side, mirrored through the apex in pairs
    QList<QPoint> edge;              // on the edge from the apex to the upper right corner
};

PyramidPoints findPyramid(QQuickView& view, const QImage& picture)
{
    PyramidPoints points;
    const int viewsWidth = view.width() - named(view, "uvChannelList")->property("width").toInt();
    const QPoint apex(viewsWidth / 2, view.height() / 2);
    const QRgb background = picture.pixel(apex.x(), 8);
    // Up from the apex through the upper side, to where the background begins.
    int y = apex.y() - 20;
    while (y > 0 && channelDistance(picture.pixel(apex.x(), y), background) > 8)
        --y;
    points.halfSize = apex.y() - y;
    const auto at = [&](double dx, double dy) {
        return apex + QPoint(qRound(dx * points.halfSize), qRound(dy * points.halfSize));
    };
    points.top = at(0.17, -0.85);
    points.bottom = at(-0.17, 0.85);
    points.right = at(0.3, 0.0);
    points.left = at(-0.3, 0.0);
    for (const double t : {0.1, 0.2, 0.3, 0.4})
        points.edge.append(at(t, -t));
    return points;
}

// The largest colour difference of a pixel to the one at the centre of a 40 by 40 window.
int colourSpread(const QImage& picture, const QPoint& centre)
{
    int spread = 0;
    for (int y = centre.y() - 20; y < centre.y() + 20; ++y)
        for (int x = centre.x() - 20; x < centre.x() + 20; ++x)
            spread = std::max(spread, channelDistance(picture.pixel(x, y), picture.pixel(centre)));
    return spread;
}

// The largest change between two pictures within three pixels of a point.
int changeNear(const QImage& before, const QImage& after, const QPoint& point)
{
    int change = 0;
    for (int y = point.y() - 3; y <= point.y() + 3; ++y)
        for (int x = point.x() - 3; x <= point.x() + 3; ++x)
            change = std::max(change, channelDistance(before.pixel(x, y), after.pixel(x, y)));
    return change;
}

// How close the picture comes within three pixels of a point to a line of the given colour (with its alpha)
// drawn over what was there before.
int distanceToLine(const QImage& before, const QImage& after, const QPoint& point, const QColor& line)
{
    const double alpha = line.alphaF();
    const auto blend = [&](int under, int over) { return qRound(under * (1 - alpha) + over * alpha); };
    int closest = 255;
    for (int y = point.y() - 3; y <= point.y() + 3; ++y)
        for (int x = point.x() - 3; x <= point.x() + 3; ++x) {
            const QRgb under = before.pixel(x, y);
            const QRgb expected = qRgb(blend(qRed(under), line.red()), blend(qGreen(under), line.green()),
                                       blend(qBlue(under), line.blue()));
            closest = std::min(closest, channelDistance(after.pixel(x, y), expected));
        }
    return closest;
}

QQuickItem* cell(QQuickItem* grid, int look)
{
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, look));
    return item;
}

void clickCell(QQuickView& view, QQuickItem* grid, int look)
{
    QQuickItem* item = cell(grid, look);
    ASSERT_NE(item, nullptr) << "no cell for look " << look;
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, middleOf(item));
}

QObject* styleOf(QQuickView& view)
{
    // Read in the main file's own context, which imports the module that holds it.
    QQmlExpression style(qmlContext(view.rootObject()), view.rootObject(), QStringLiteral("Style"));
    return style.evaluate().value<QObject*>();
}

// The cells' one-pixel frames in the picture: the marked looks' in the theme's active colour, the others'
// not.
void expectFramed(QQuickView& view, const QImage& picture, QQuickItem* grid, const QList<int>& marked,
                  const QList<int>& unmarked)
{
    QObject* style = styleOf(view);
    ASSERT_NE(style, nullptr);
    const QRgb active = style->property("matcapBorderActive").value<QColor>().rgb();
    for (const int look : marked + unmarked) {
        QQuickItem* item = cell(grid, look);
        ASSERT_NE(item, nullptr) << "no cell for look " << look;
        const QPointF left = item->mapToScene(QPointF(0.5, item->height() / 2));
        const QPoint frame(qFloor(left.x()), qFloor(left.y()));
        const int distance = channelDistance(picture.pixel(frame), active);
        if (marked.contains(look))
            EXPECT_LE(distance, 2) << "look " << look << " is framed";
        else
            EXPECT_GT(distance, 24) << "look " << look << " is not framed";
        EXPECT_EQ(item->property("isActive").toBool(), marked.contains(look)) << look;
    }
}

// A combination typed through the X server into the window (made the active one) as a user types it:
// the modifier held (xdotool's names: "ctrl"), the key pressed and released, then the modifier released.
bool typeComboReally(QQuickView& view, const char* modifier, const char* key)
{
    if (!view.isActive()) {
        view.requestActivate();
        if (!QTest::qWaitForWindowActive(&view))
            return false;
    }
    return playPointer({"keydown", modifier, "keydown", key, "keyup", key, "keyup", modifier});
}

// With the import rebound: Ctrl+O leaves the import dialog closed, Ctrl+I opens it.
void expectImportKeys(QQuickView& view)
{
    QObject* importDialog = named(view, "fileLoadDialog");
    ASSERT_NE(importDialog, nullptr);
    typeKey(view, Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(waitFrames(view, 2));
    EXPECT_FALSE(importDialog->property("opened").toBool()) << "Ctrl+O no longer opens the import";
    typeKey(view, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return importDialog->property("opened").toBool(); })) << "Ctrl+I opens the import";
    typeKey(view, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !importDialog->property("opened").toBool(); }));
}

// The link at a point of a text item, in the item's coordinates; empty where there is none.
QString linkAt(QQuickItem* text, QPointF point)
{
    QString link;
    QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, point.x()),
                              Q_ARG(qreal, point.y()));
    return link;
}

// The first link a text item shows, looked for on a grid over the item; empty when there is none.
QString findLink(QQuickItem* text)
{
    for (int y = 2; y < text->height(); y += 4)
        for (int x = 2; x < text->width(); x += 6)
            if (const QString link = linkAt(text, QPointF(x, y)); !link.isEmpty())
                return link;
    return {};
}

// The about text's links as the window shows them: the ink of the first link in sight (its pixel that
// stands furthest from the panel) is the theme's link colour, which reads on the panel beside the text as
// well as body text must, at 4.5 to 1 and more.
void expectReadableLinks(QQuickView& view, QQuickItem* text, const char* theme)
{
    const QRect inSight = areaOf(qobject_cast<QQuickItem*>(named(view, "flickableArea")));
    QPoint first;
    for (int y = inSight.top(); y < inSight.bottom() && first.isNull(); y += 2)
        for (int x = inSight.left(); x < inSight.right() && first.isNull(); x += 3)
            if (!linkAt(text, text->mapFromScene(QPointF(x, y))).isEmpty())
                first = QPoint(x, y);
    ASSERT_FALSE(first.isNull()) << theme << ": no link in sight";
    const QImage picture = view.grabWindow();
    const QRgb panel = picture.pixel(inSight.left() - 16, first.y());
    QRgb ink = panel;
    for (int y = first.y() - 6; y <= first.y() + 6; ++y)
        for (int x = first.x(); x < first.x() + 80; ++x)
            if (channelDistance(picture.pixel(x, y), panel) > channelDistance(ink, panel) &&
                !linkAt(text, text->mapFromScene(QPointF(x, y))).isEmpty())
                ink = picture.pixel(x, y);
    const QRgb link = themeColour(view, "linkColor");
    EXPECT_LE(channelDistance(ink, link), 32)
        << theme << std::hex << ": the link's ink " << ink << ", the theme's " << link;
    EXPECT_GE(contrastRatio(link, panel), 4.5) << theme << std::hex << ": " << link << " on the panel " << panel;
}

// Drags the dial with the real pointer along its ring through the given values (a turn is 1, 0 at the top,
// clockwise), pressing at the first and releasing at the last.
bool dragDial(QQuickView& view, QQuickItem* dial, const QList<double>& values)
{
    const QPointF centre = dial->mapToScene(QPointF(dial->width() / 2, dial->height() / 2));
    const double radius = dial->width() / 2 - 6;
    QStringList chain;
    for (int step = 0; step < values.size(); ++step) {
        const double angle = values[step] * 2 * M_PI;
        const QPoint point = (centre + QPointF(std::sin(angle), -std::cos(angle)) * radius).toPoint();
        chain << "mousemove" << screenPoint(view, point) << "sleep" << "0.05";
        if (step == 0)
            chain << "mousedown" << "1" << "sleep" << "0.05";
    }
    chain << "mouseup" << "1";
    return playPointer(chain);
}

} // namespace

// The user's road through the looks menu with the pyramid loaded: the menu opens beside the sidebar with
// the default look framed, the dial turns the matcap half round and back, the checker shows on the model,
// the wireframe and seam switches draw along the edges and off again, and a click outside closes the menu.
TEST(LooksRoad, LooksMenuShowsTheChosenLooksOnTheModel)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = writeModelFile(folder, "pyramid.obj", pyramidObj);
    ASSERT_FALSE(path.isEmpty());
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        ASSERT_FALSE(dropAndLoad(view, path).isEmpty());
        QObject* sidebar = named(view, "sidebar");
        ASSERT_TRUE(waitUntil([&] { return sidebar->property("x").toDouble() == 8.0; }));
        ASSERT_TRUE(waitFrames(view, 2));
        const QImage start = view.grabWindow();
        const PyramidPoints pyramid = findPyramid(view, start);
        ASSERT_GT(pyramid.halfSize, 100) << "the pyramid fills the views";

        // Opened by the Looks entry, the menu stands right beside the bar, centred with it.
        QQuickItem* looksEntry = findItem(qobject_cast<QQuickItem*>(sidebar), "label", QStringLiteral("Looks"));
        ASSERT_NE(looksEntry, nullptr);
        ASSERT_TRUE(clickReally(view, middleOf(looksEntry)));
        QObject* menu = named(view, "matcaps_menu");
        auto* grid = qobject_cast<QQuickItem*>(named(view, "matcaps_grid"));
        ASSERT_NE(grid, nullptr);
        QQuickItem* area = grid->parentItem();
        ASSERT_TRUE(waitUntil([&] { return menu->property("visible").toBool() && area->opacity() == 1.0; }))
            << "the Looks entry opens the menu";
        const QRectF areaRect = area->mapRectToScene(QRectF(0, 0, area->width(), area->height()));
        const QRectF entryRect = looksEntry->mapRectToScene(QRectF(0, 0, looksEntry->width(), looksEntry->height()));
        EXPECT_EQ(areaRect.left(), entryRect.right());
        QQuickItem* bar = looksEntry->parentItem();
        EXPECT_NEAR(areaRect.center().y(), bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height())).center().y(), 1.0);
        // The pyramid's named points lie outside the menu, where the grab shows the model.
        ASSERT_LT(pyramid.top.y(), areaRect.top());
        ASSERT_GT(pyramid.right.x(), areaRect.right());

        const QList<QVariant> looks = view.rootContext()->contextProperty("matcapsModel").toList();
        ASSERT_GT(looks.size(), 6);
        const auto lookName = [&](int look) { return looks.at(look).value<QObject*>()->property("name").toString(); };
        QObject* nameText = named(view, "lookName");
        ASSERT_TRUE(waitFrames(view, 2));
        QImage picture = view.grabWindow();
        expectFramed(view, picture, grid, {defaultLook}, {checkerLook, defaultLook + 1});
        EXPECT_EQ(nameText->property("text").toString(), lookName(defaultLook));

        // The dial dragged by the real pointer from the top over the right to the bottom turns the matcap
        // half round: each side is shaded as the opposite side was; back over the left to the top, as at start.
        auto* dial = qobject_cast<QQuickItem*>(named(view, "orientationDial"));
        ASSERT_NE(dial, nullptr);
        ASSERT_TRUE(dragDial(view, dial, {0.0, 0.125, 0.25, 0.375, 0.5}));
        EXPECT_DOUBLE_EQ(dial->property("value").toDouble(), 0.5);
        ASSERT_TRUE(waitFrames(view, 2));
        picture = view.grabWindow();
        EXPECT_GT(channelDistance(start.pixel(pyramid.top), start.pixel(pyramid.bottom)), 48)
            << "the matcap shades the upper and the lower side apart";
        EXPECT_LE(channelDistance(picture.pixel(pyramid.top), start.pixel(pyramid.bottom)), 12)
            << std::hex << picture.pixel(pyramid.top) << " against " << start.pixel(pyramid.bottom);
        EXPECT_LE(channelDistance(picture.pixel(pyramid.right), start.pixel(pyramid.left)), 12)
            << std::hex << picture.pixel(pyramid.right) << " against " << start.pixel(pyramid.left);
        ASSERT_TRUE(dragDial(view, dial, {0.5, 0.625, 0.75, 0.875, 1.0}));
        EXPECT_DOUBLE_EQ(dial->property("value").toDouble(), 0.0);
        ASSERT_TRUE(waitFrames(view, 2));
        picture = view.grabWindow();
        for (const QPoint point : {pyramid.top, pyramid.right})
            EXPECT_LE(channelDistance(picture.pixel(point), start.pixel(point)), 4) << point.x() << "," << point.y();

        // Each overlay switch draws its lines along the edges and takes them away again; the sides between
        // them keep their shading.
        QObject* style = styleOf(view);
        ASSERT_NE(style, nullptr);
        for (const auto& [overlay, colour] : {std::pair(wireframeLook, "viewportWire"), std::pair(seamsLook, "viewportSeam")}) {
            const QColor line = style->property(colour).value<QColor>();
            const QImage without = view.grabWindow();
            clickCell(view, grid, overlay);
            ASSERT_TRUE(waitFrames(view, 2));
            const QImage with = view.grabWindow();
            for (const QPoint point : pyramid.edge) {
                EXPECT_GE(changeNear(without, with, point), 16) << overlay << " draws at " << point.x() << "," << point.y();
                EXPECT_LE(distanceToLine(without, with, point, line), 12) << overlay << " at " << point.x() << "," << point.y();
            }
            for (const QPoint point : {pyramid.top, pyramid.right})
                EXPECT_LE(channelDistance(with.pixel(point), without.pixel(point)), 4) << overlay;
            clickCell(view, grid, overlay);
            ASSERT_TRUE(waitFrames(view, 2));
            const QImage again = view.grabWindow();
            for (const QPoint point : pyramid.edge)
                EXPECT_LE(changeNear(without, again, point), 4) << overlay << " off at " << point.x() << "," << point.y();
        }

        // The checker: where the matcap shaded the upper side evenly, its squares and letters show.
        EXPECT_LE(colourSpread(start, pyramid.top), 16);
        clickCell(view, grid, checkerLook);
        ASSERT_TRUE(waitFrames(view, 2));
        picture = view.grabWindow();
        EXPECT_GE(colourSpread(picture, pyramid.top), 96);
        expectFramed(view, picture, grid, {checkerLook}, {defaultLook});
        EXPECT_EQ(nameText->property("text").toString(), lookName(checkerLook));
        // Loading the checker's picture left the context as the scene graph expects it: texts drawn later
        // (the next look's name) come out whole, not skewed.
        EXPECT_EQ(pixelRowAlignments(view), std::pair(4, 4));

        // A left click outside the grid and the footer closes the menu; the chosen look stays.
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, pyramid.right);
        EXPECT_TRUE(waitUntil([&] { return !menu->property("visible").toBool(); })) << "a click outside closes the menu";
        ASSERT_TRUE(waitFrames(view, 2));
        EXPECT_GE(colourSpread(view.grabWindow(), pyramid.top), 96);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}

// The preferences opened from the sidebar: "Light" recolours the panels and the viewport's background at
// once and is stored; the about page shows the version line and the about text rendered as Markdown.
TEST(LooksRoad, PreferencesSwitchTheThemeAndShowTheAboutPage)
{
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        QObject* style = styleOf(view);
        ASSERT_NE(style, nullptr);
        auto* sidebar = qobject_cast<QQuickItem*>(named(view, "sidebar"));
        ASSERT_TRUE(waitUntil([&] { return sidebar->property("x").toDouble() == 8.0; }));
        QQuickItem* importEntry = findItem(sidebar, "label", QStringLiteral("Import"));
        QQuickItem* preferencesEntry = findItem(sidebar, "label", QStringLiteral("Preferences"));
        ASSERT_TRUE(importEntry && preferencesEntry);
        const int viewsWidth = view.width() - named(view, "uvChannelList")->property("width").toInt();
        // Named pixels: the viewport's background above the start backdrop, the sidebar's panel beside its
        // first icon, the preferences panel below its tabs and the channel list's background.
        const QPoint background(viewsWidth / 2, 8);
        const QPoint sidebarPanel = importEntry->mapToScene(QPointF(6, importEntry->height() / 2)).toPoint();
        auto* optionsArea = qobject_cast<QQuickItem*>(named(view, "optionsArea"));
        ASSERT_NE(optionsArea, nullptr);
        const QPoint optionsPanel = optionsArea->mapToScene(QPointF(12, optionsArea->height() / 2)).toPoint();
        const auto expectColours = [&](const QImage& picture, const char* theme) {
            const auto colour = [&](const char* name) { return style->property(name).value<QColor>().rgb(); };
            EXPECT_LE(channelDistance(picture.pixel(background), colour("viewportBgCenter")), 2)
                << theme << std::hex << " " << picture.pixel(background);
            EXPECT_LE(channelDistance(picture.pixel(sidebarPanel), colour("panelTopColor")), 4)
                << theme << std::hex << " " << picture.pixel(sidebarPanel);
            EXPECT_LE(channelDistance(picture.pixel(optionsPanel), colour("panelTopColor")), 4)
                << theme << std::hex << " " << picture.pixel(optionsPanel);
        };

        ASSERT_TRUE(clickReally(view, middleOf(preferencesEntry)));
        ASSERT_TRUE(waitUntil([&] { return shown(view, "programOptions"); })) << "the sidebar opens the preferences";
        ASSERT_TRUE(waitFrames(view, 2));
        const QImage dark = view.grabWindow();
        expectColours(dark, "dark");
        auto* radioLight = qobject_cast<QQuickItem*>(named(view, "radioThemeLight"));
        ASSERT_NE(radioLight, nullptr);
        EXPECT_FALSE(radioLight->property("checked").toBool());
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, middleOf(radioLight));
        ASSERT_TRUE(waitUntil([&] { return style->property("currentTheme").toInt() == 1; })) << "Light is chosen";
        int stored = -1;
        QMetaObject::invokeMethod(viewportItem(view), "getOption", Q_RETURN_ARG(int, stored),
                                  Q_ARG(QString, QStringLiteral("theme")), Q_ARG(int, -1));
        EXPECT_EQ(stored, 1);
        ASSERT_TRUE(waitFrames(view, 2));
        const QImage light = view.grabWindow();
        expectColours(light, "light");
        for (const QPoint point : {background, sidebarPanel, optionsPanel})
            EXPECT_GT(channelDistance(light.pixel(point), dark.pixel(point)), 96) << point.x() << "," << point.y();

        // The about page.
        QQuickItem* aboutTab = findItem(qobject_cast<QQuickItem*>(named(view, "tabBar")), "text", QStringLiteral("About"));
        ASSERT_NE(aboutTab, nullptr);
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, middleOf(aboutTab));
        ASSERT_TRUE(waitUntil([&] { return shown(view, "aboutTab"); })) << "the About tab shows its page";
        QObject* version = named(view, "versionRegion");
        EXPECT_EQ(version->property("text").toString(), "Version 1.2.0 (with connect interface 1.0.0)");
        EXPECT_GT(pixelsDrawnBy(view, "versionRegion"), 50);
        auto* aboutText = qobject_cast<QQuickItem*>(named(view, "textRegion"));
        ASSERT_NE(aboutText, nullptr);
        // The words of the Markdown file, its addresses links.
        QFile about(":/Tarvolo/assets/text/about-quennix.md");
        ASSERT_TRUE(about.open(QIODevice::ReadOnly));
        QTextDocument written, onPage;
        written.setMarkdown(QString::fromUtf8(about.readAll()));
        onPage.setHtml(aboutText->property("text").toString());
        EXPECT_GT(written.characterCount(), 1000);
        EXPECT_EQ(onPage.toPlainText(), written.toPlainText());
        EXPECT_GT(pixelsDrawnBy(view, "textRegion"), 2000);
        EXPECT_TRUE(findLink(aboutText).startsWith("https://")) << "no link in the about text";
        ASSERT_TRUE(waitFrames(view, 2));
        expectReadableLinks(view, aboutText, "light");

        // Back to "Dark" on the settings page: the about page's links follow.
        auto* tabBar = qobject_cast<QQuickItem*>(named(view, "tabBar"));
        QQuickItem* settingsTab = findItem(tabBar, "text", QStringLiteral("Settings"));
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, middleOf(settingsTab));
        ASSERT_TRUE(waitUntil([&] { return shown(view, "optionsTab"); })) << "the Settings tab shows its page";
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier,
                          middleOf(qobject_cast<QQuickItem*>(named(view, "radioThemeDark"))));
        ASSERT_TRUE(waitUntil([&] { return style->property("currentTheme").toInt() == 0; })) << "Dark is chosen";
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, middleOf(aboutTab));
        ASSERT_TRUE(waitUntil([&] { return shown(view, "aboutTab"); }));
        ASSERT_TRUE(waitFrames(view, 2));
        expectReadableLinks(view, aboutText, "dark");
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}

// The import hotkey rebound to Ctrl+I in the hotkey editor, with real keys: while the row captures, a
// refused combination (Ctrl+O, held by the import itself) neither ends the capture nor opens the import;
// afterwards Ctrl+I opens the import and Ctrl+O no longer does, also after a restart.
TEST(LooksRoad, ReboundHotkeyOpensTheImportAlsoAfterARestart)
{
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        auto* sidebar = qobject_cast<QQuickItem*>(named(view, "sidebar"));
        ASSERT_TRUE(waitUntil([&] { return sidebar->property("x").toDouble() == 8.0; }));
        QQuickItem* preferencesEntry = findItem(sidebar, "label", QStringLiteral("Preferences"));
        ASSERT_NE(preferencesEntry, nullptr);
        ASSERT_TRUE(clickReally(view, middleOf(preferencesEntry)));
        ASSERT_TRUE(waitUntil([&] { return shown(view, "programOptions"); }));
        QQuickItem* row = findItem(qobject_cast<QQuickItem*>(named(view, "hotkeyContainer")), "target",
                                   QStringLiteral("hkOpenFile"));
        ASSERT_NE(row, nullptr);
        auto* capture = row->findChild<QQuickItem*>("toggleButton");
        ASSERT_NE(capture, nullptr);
        EXPECT_EQ(capture->property("text").toString(), "CTRL + O");
        ASSERT_TRUE(waitFrames(view, 1));
        ASSERT_TRUE(clickReally(view, middleOf(capture)));
        ASSERT_TRUE(waitUntil([&] { return capture->property("checked").toBool() && capture->hasActiveFocus(); }))
            << "a click starts the capture";

        QObject* importDialog = named(view, "fileLoadDialog");
        ASSERT_TRUE(typeComboReally(view, "ctrl", "o"));
        ASSERT_TRUE(waitFrames(view, 2));
        EXPECT_TRUE(capture->property("checked").toBool()) << "a refused combination leaves the row waiting";
        EXPECT_FALSE(importDialog->property("opened").toBool()) << "the capture took the keys";
        ASSERT_TRUE(typeComboReally(view, "ctrl", "i"));
        ASSERT_TRUE(waitUntil([&] { return !capture->property("checked").toBool(); })) << "Ctrl+I ends the capture";
        EXPECT_EQ(capture->property("text").toString(), "CTRL + I");
        int stored = 0;
        QMetaObject::invokeMethod(viewportItem(view), "getOption", Q_RETURN_ARG(int, stored),
                                  Q_ARG(QString, QStringLiteral("hkOpenFile")), Q_ARG(int, 0));
        EXPECT_EQ(stored, int(Qt::ControlModifier) | Qt::Key_I);
        EXPECT_FALSE(importDialog->property("opened").toBool());

        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, middleOf(qobject_cast<QQuickItem*>(named(view, "closeicon"))));
        ASSERT_TRUE(waitUntil([&] { return !shown(view, "programOptions"); }));
        expectImportKeys(view);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
    EXPECT_EQ(runNextStart("LooksRoad.NextStartKeepsTheReboundImportHotkey"), 0) << "the restart keeps Ctrl+I";
}

// Played by ReboundHotkeyOpensTheImportAlsoAfterARestart as the application's next start.
TEST(LooksRoad, NextStartKeepsTheReboundImportHotkey)
{
    if (!isNextStart())
        GTEST_SKIP() << "the restart of ReboundHotkeyOpensTheImportAlsoAfterARestart";
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) { expectImportKeys(view); });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}
