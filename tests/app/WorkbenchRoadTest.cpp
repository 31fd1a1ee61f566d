// The workbench's roads through the real application under a virtual X display (label gl): the Stash of
// two loaded scenes, the first-run slides over two starts, the quit dialog's "QUIT", the unit dialog, and the
// sidebar's file dialogs and the view-mode toggle.
#include "WindowDriving.h"
#include "WindowFixtures.h"
#include "WindowRun.h"

#include <GeneratedImageCache.h>
#include <RendererStorage.h>
#include <Signaling.h>
#include <ViewportFrame.h>
#include <view/ViewmodeHandler.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJSValue>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

QString activeSceneId()
{
    return QString::fromStdString(uuids::to_string(getRendererStorage().getActiveSceneId()));
}

// The stored "firstRun"; nothing when the file or the member is missing.
std::optional<int> storedFirstRun()
{
    QFile file(preferencesPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject options = QJsonDocument::fromJson(file.readAll()).object();
    if (!options.contains("firstRun"))
        return std::nullopt;
    return options.value("firstRun").toInt();
}

// The views' width: they end where the channel list begins.
int viewsWidth(QQuickView& view)
{
    return view.width() - named(view, "uvChannelList")->property("width").toInt();
}

// How far a picture drawn with `Image.PreserveAspectCrop` into `area` of the grab is from `picture`, as
// the mean channel distance over a grid of points of the area (less its name bar and trash icon).
double distanceToPicture(const QImage& grab, const QRectF& area, const QImage& picture)
{
    const double scale = std::max(area.width() / picture.width(), area.height() / picture.height());
    double sum = 0;
    int points = 0;
    for (int row = 1; row <= 9; ++row)
        for (int column = 1; column <= 7; ++column) {
            const QPointF inArea(area.width() * column / 8, (area.height() - 48) * row / 10);
            const QPointF inPicture = QPointF(picture.width() / 2.0, picture.height() / 2.0)
                                      + (inArea - QPointF(area.width() / 2, area.height() / 2)) / scale;
            const QPoint onGrab = (area.topLeft() + inArea).toPoint();
            sum += channelDistance(grab.pixel(onGrab), picture.pixel(inPicture.toPoint()));
            ++points;
        }
    return sum / points;
}

// The Stash's tiles, made anew at each opening.
QVariantList sceneElements(QObject& dashboard)
{
    QVariant elements = dashboard.property("sceneElements");
    if (elements.canConvert<QJSValue>())
        elements = elements.value<QJSValue>().toVariant();
    return elements.toList();
}

} // namespace

// Two models dropped on the window; the sidebar's "Stash" shows a tile for each, with its own thumbnail,
// also when an earlier opening came before that thumbnail was taken. A click on the other tile makes
// that scene the active one and the views show its model.
TEST(WorkbenchRoad, StashShowsTheScenesByTheirThumbnailsAndSwitchesToTheClickedOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString cubePath = writeModelFile(folder, "cube.obj", cubeObj);
    const QString plankPath = writeModelFile(folder, "plank.obj", scaledCube(3, 0.1, 0.1));
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        QObject* sidebar = named(view, "sidebar");
        ASSERT_NE(sidebar, nullptr);
        ASSERT_TRUE(waitUntil([&] { return sidebar->property("x").toDouble() == 8.0; })) << "the sidebar slid in";
        QSignalSpy iconsShown(&signaling, &Signaling::updateUVIcons);
        const QString cube = dropAndLoad(view, cubePath);
        // The user looks at the cube's channel icons before the next drop. (They are announced only with
        // a later frame of the window: without one, they would reach the list after the next scene is
        // active, which asks for that scene's icons before they are drawn.)
        ASSERT_TRUE(waitUntil([&] { return waitFrames(view, 1) && !iconsShown.isEmpty(); }, 30000));
        // The Stash's hotkey arrives just as the plank's load completes, before the frame that takes its
        // thumbnail: its tile has no picture yet, and a later opening must not keep that empty one.
        QObject* dashboard = named(view, "dashboard");
        int pictureStatusBeforeThumbnail = -1;
        auto openEarly = [&](const QVariant&, const QVariant&, const QVariant& scene) {
            emit signaling.toggleDashboard();
            for (const QVariant& element : sceneElements(*dashboard)) {
                auto* tile = qobject_cast<QQuickItem*>(element.value<QObject*>());
                const QUrl source("image://generatedImage/" + scene.toString() + "/icon");
                if (QQuickItem* picture = findItem(tile, "source", source))
                    pictureStatusBeforeThumbnail = picture->property("status").toInt();
            }
        };
        const QMetaObject::Connection early = QObject::connect(&signaling, &Signaling::fileLoadCompleted, openEarly);
        const QString plank = dropAndLoad(view, plankPath);
        QObject::disconnect(early);
        ASSERT_FALSE(cube.isEmpty() || plank.isEmpty());
        // Image.Error: the provider had no picture for it yet.
        EXPECT_EQ(pictureStatusBeforeThumbnail, 3) << "the plank's tile before its thumbnail was taken";
        emit signaling.toggleDashboard();
        ASSERT_TRUE(waitUntil([&] { return !dashboard->property("visible").toBool(); }, 15000));
        ASSERT_EQ(activeSceneId(), plank) << "the last load is the active scene";
        GeneratedImageCache& cache = GeneratedImageCache::get();
        ASSERT_TRUE(waitUntil([&] {
            waitFrames(view, 1);
            return !cache.getImage(uuids::uuid::from_string(plank.toStdString()).value(), "icon").isNull();
        }, 30000)) << "the plank's thumbnail is taken";

        // Above the middle only the cube covers the views; the theme's background is even, so the views'
        // top edge shows the colour there without a model.
        const int middleX = viewsWidth(view) / 2;
        const QPoint middle(middleX, view.height() / 2);
        const QPoint aboveMiddle(middleX, view.height() / 2 - 100);
        QImage grab = view.grabWindow();
        QRgb background = grab.pixel(middleX, 8);
        EXPECT_GT(channelDistance(grab.pixel(middle), background), 24) << "the plank crosses the middle";
        EXPECT_LE(channelDistance(grab.pixel(aboveMiddle), background), 8) << "nothing above the plank";

        QQuickItem* stashEntry = findItem(qobject_cast<QQuickItem*>(sidebar), "label", QStringLiteral("Stash"));
        ASSERT_NE(stashEntry, nullptr);
        clickItem(view, stashEntry);
        ASSERT_TRUE(waitUntil([&] { return dashboard->property("opacity").toDouble() == 1.0; }, 15000))
            << "the Stash fades in";

        // One tile per scene, the active one marked, each showing its scene's thumbnail.
        std::vector<QQuickItem*> tiles;
        for (const QVariant& tile : sceneElements(*dashboard))
            tiles.push_back(qobject_cast<QQuickItem*>(tile.value<QObject*>()));
        ASSERT_EQ(tiles.size(), 2u);
        ASSERT_TRUE(waitFrames(view, 1));
        grab = view.grabWindow();
        QQuickItem* cubeTile = nullptr;
        QQuickItem* plankTile = nullptr;
        for (QQuickItem* tile : tiles) {
            ASSERT_NE(tile, nullptr);
            const QString scene = tile->property("uuid").toString();
            (scene == cube ? cubeTile : plankTile) = tile;
            EXPECT_EQ(tile->property("active").toBool(), scene == plank) << scene.toStdString();
            const QUrl source("image://generatedImage/" + scene + "/icon");
            QQuickItem* picture = findItem(tile, "source", source);
            ASSERT_NE(picture, nullptr) << "the tile of " << scene.toStdString() << " has its thumbnail";
            const QRectF area = picture->mapRectToScene(QRectF(0, 0, picture->width(), picture->height()));
            const QImage own = cache.getImage(uuids::uuid::from_string(scene.toStdString()).value(), "icon");
            const QImage other =
                cache.getImage(uuids::uuid::from_string((scene == cube ? plank : cube).toStdString()).value(), "icon");
            const double toOwn = distanceToPicture(grab, area, own);
            const double toOther = distanceToPicture(grab, area, other);
            EXPECT_LT(toOwn, 12) << "the tile of " << scene.toStdString() << " draws its thumbnail";
            EXPECT_GT(toOther, toOwn + 8) << "the thumbnails of the two models differ";
        }
        ASSERT_TRUE(cubeTile && plankTile);

        clickItem(view, cubeTile);
        ASSERT_TRUE(waitUntil([&] { return !dashboard->property("visible").toBool(); }, 15000)) << "the Stash closes";
        EXPECT_EQ(activeSceneId(), cube) << "the clicked tile's scene is the active one";
        EXPECT_TRUE(sceneElements(*dashboard).isEmpty());

        ASSERT_TRUE(waitFrames(view, 2));
        grab = view.grabWindow();
        background = grab.pixel(middleX, 8);
        EXPECT_GT(channelDistance(grab.pixel(middle), background), 24) << "the cube covers the middle";
        EXPECT_GT(channelDistance(grab.pixel(aboveMiddle), background), 24) << "and above it";
    });
    EXPECT_EQ(result, 0);
    // Qt reports the empty picture of the tile opened before its thumbnail; nothing else.
    for (const QString& problem : QString::fromStdString(watch.report()).split('\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(problem.contains("DashboardElement.qml") && problem.contains("Failed to get image from provider"))
            << problem.toStdString();
}

namespace {

// The shown slide title of that text (the first slide's by default); null when there is none.
QQuickItem* onboardingTitle(QQuickView& view, const QString& title = QStringLiteral("Welcome New User"))
{
    return findItem(view.rootObject(), "text", title);
}

// Whether the grab shows the slide graphic (546 x 324, drawn unscaled) of that file at the item's place.
bool showsSlide(QQuickView& view, const QString& file)
{
    const QImage slide(":/Tarvolo/assets/ui-graphics/" + file);
    QQuickItem* image = findItem(view.rootObject(), [&](QQuickItem* item) {
        return item->property("source").toUrl().path().endsWith("/assets/ui-graphics/" + file);
    });
    if (slide.isNull() || !image || !waitFrames(view, 1))
        return false;
    const QImage grab = view.grabWindow();
    const QPointF origin = image->mapToScene(QPointF(0, 0));
    return distanceToPicture(grab, QRectF(origin, QSizeF(546, 324)), slide) < 12;
}

} // namespace

// The first start (preferences saying "firstRun" 1) shows the five slides over the window; "next" walks
// through them and "close" on the last stores the seen state at once, and the window's hotkeys act right
// after. The next start, a new process on the same configuration folder, shows none.
TEST(WorkbenchRoad, FirstStartShowsTheSlidesAndTheNextStartDoesNot)
{
    if (isNextStart()) {
        ASSERT_EQ(storedFirstRun(), 0);
        const int result = runWindow([](QQuickView& view) {
            ASSERT_TRUE(waitFrames(view, 2));
            EXPECT_EQ(onboardingTitle(view), nullptr) << "no slides at the next start";
            EXPECT_FALSE(showsSlide(view, "Onboarding_Slide_01.png"));
            EXPECT_TRUE(shown(view, "initLogo"));
        });
        EXPECT_EQ(result, 0);
        return;
    }

    writePreferences(R"({"updateCheck":0,"firstRun":1})");
    QmlProblemWatch watch;
    const int result = runWindow([](QQuickView& view) {
        ASSERT_FALSE(view.rootObject()->property("hasUnwrapper").toBool()) << "the packing edition's slides";
        ASSERT_NE(onboardingTitle(view), nullptr) << "the first start shows the slides";
        EXPECT_TRUE(showsSlide(view, "Onboarding_Slide_01.png"));
        QQuickItem* back = findItem(view.rootObject(), "text", QStringLiteral("back"));
        ASSERT_NE(back, nullptr);
        EXPECT_FALSE(back->isEnabled());

        const QStringList titles{"Import your 3D model", "Click the [ Pack ] button", "Preview the UV map",
                                 "Congratulations!"};
        for (const QString& title : titles) {
            QQuickItem* next = findItem(view.rootObject(), "text", QStringLiteral("next"));
            ASSERT_NE(next, nullptr) << "before " << title.toStdString();
            clickItem(view, next);
            EXPECT_NE(onboardingTitle(view, title), nullptr) << title.toStdString();
        }
        EXPECT_TRUE(showsSlide(view, "Onboarding_Slide_05.png"));
        EXPECT_EQ(storedFirstRun(), 1) << "nothing stored before the end";
        QQuickItem* close = findItem(view.rootObject(), "text", QStringLiteral("close"));
        ASSERT_NE(close, nullptr) << "the last slide's button closes";
        clickItem(view, close);
        EXPECT_TRUE(waitUntil([&] { return onboardingTitle(view, "Congratulations!") == nullptr; }));
        EXPECT_EQ(storedFirstRun(), 0) << "the seen state is stored at once";
        EXPECT_FALSE(showsSlide(view, "Onboarding_Slide_05.png"));

        // The window's keys act at once after the slides: Escape asks to quit; after "Cancel" O shows the
        // outliner.
        typeKey(view, Qt::Key_Escape);
        const std::vector<QQuickItem*> dialogs = quitDialogs(view);
        ASSERT_EQ(dialogs.size(), 1u) << "Escape right after the slides opens the quit dialog";
        QQuickItem* cancel = findItem(dialogs.front(), "text", QStringLiteral("Cancel"));
        ASSERT_NE(cancel, nullptr);
        ASSERT_TRUE(waitUntil([&] { return dialogs.front()->opacity() == 1.0; }, 15000));
        clickItem(view, cancel);
        EXPECT_TRUE(waitUntil([&] { return quitDialogs(view).empty(); }));
        EXPECT_FALSE(shown(view, "objectOutliner"));
        typeKey(view, Qt::Key_O);
        EXPECT_TRUE(waitUntil([&] { return shown(view, "objectOutliner"); })) << "O acts right after the quit dialog";
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();

    EXPECT_EQ(runNextStart("WorkbenchRoad.FirstStartShowsTheSlidesAndTheNextStartDoesNot"), 0)
        << "the next start shows no slides";
}

// Escape opens the quit dialog even above the first-run slides; it takes the window's Space, and its
// "QUIT" ends the application with 0 (nothing else quits it here) without storing the slides as seen.
TEST(WorkbenchRoad, EscapeThenQuitEndsTheApplicationWithZero)
{
    writePreferences(R"({"updateCheck":0,"firstRun":1})");
    QmlProblemWatch watch;
    int quitRequests = -1;
    const int result = runWindowUntilItQuits([&](QQuickView& view) {
        ASSERT_NE(onboardingTitle(view), nullptr) << "the slides are shown";
        QObject* toggle = named(view, "viewmodeInterface");
        ASSERT_TRUE(toggle->property("isGeoMode").toBool());
        typeKey(view, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return !toggle->property("isGeoMode").toBool(); })) << "Space reaches the views";

        typeKey(view, Qt::Key_Escape);
        const std::vector<QQuickItem*> dialogs = quitDialogs(view);
        QQuickItem* dialog = dialogs.empty() ? nullptr : dialogs.front();
        ASSERT_NE(dialog, nullptr) << "Escape opens the quit dialog";
        ASSERT_TRUE(waitUntil([&] { return dialog->opacity() == 1.0; }, 15000));
        QQuickItem* quit = findItem(dialog, "text", QStringLiteral("QUIT"));
        ASSERT_NE(quit, nullptr);
        // Its panel lies above the slides: hiding the dialog changes nearly every pixel of the panel.
        QQuickItem* panel = quit->parentItem();
        const QRect panelArea = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height())).toRect();
        EXPECT_GT(pixelsDrawnBy(view, dialog, panelArea), panelArea.width() * panelArea.height() * 9 / 10);

        typeKey(view, Qt::Key_Space);
        QTest::qWait(100);
        EXPECT_FALSE(toggle->property("isGeoMode").toBool()) << "Space does not reach the views behind the dialog";

        QSignalSpy quitSpy(view.engine(), &QQmlEngine::quit);
        clickItem(view, quit);
        quitRequests = quitSpy.count();
        // Returning without a quit of the script's own: the application ends by the click alone.
    });
    EXPECT_EQ(quitRequests, 1) << "QUIT asks the engine to quit once";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(storedFirstRun(), 1) << "quitting is no \"close\" of the slides";
    EXPECT_TRUE(watch.clean()) << watch.report();
}

namespace {

// A turn of the wheel over a point of the window.
void turnWheel(QQuickView& view, const QPoint& point)
{
    QWheelEvent wheel(QPointF(point), QPointF(view.mapToGlobal(point)), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &wheel);
}

// Pixels that differ between the two pictures outside the area.
int changedPixelsBeside(const QImage& before, const QImage& after, const QRect& area)
{
    return changedPixels(before, after) - changedPixels(before, after, area);
}

} // namespace

// The unit-scale control opens the modal "Unit System" dialog; a unit and a scale chosen there reach the
// scene at once and show on the control and in the pack panel. Behind the dialog the wheel moves nothing;
// once it is closed the wheel zooms the views again.
TEST(WorkbenchRoad, UnitDialogSetsTheSceneUnit)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString cubePath = writeModelFile(folder, "cube.obj", cubeObj);
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        ASSERT_FALSE(dropAndLoad(view, cubePath).isEmpty());
        QObject* renderer = named(view, "renderer");
        auto core = [&](const char* call) {
            QString answer;
            QMetaObject::invokeMethod(renderer, call, Q_RETURN_ARG(QString, answer));
            return answer;
        };
        EXPECT_EQ(core("getSceneUnitString"), "1 cm/unit") << "an import measures in centimetres";
        auto* control = qobject_cast<QQuickItem*>(named(view, "unitScaleInterface"));
        ASSERT_TRUE(control && control->isVisible());
        EXPECT_NE(findItem(control, "text", QStringLiteral("1 cm/unit")), nullptr) << "the control shows the unit";

        clickItem(view, control);
        QQuickItem* title = findItem(view.rootObject(), "text", QStringLiteral("Unit System"));
        ASSERT_NE(title, nullptr) << "a click opens the dialog";
        QQuickItem* dialog = title->parentItem();
        const QRect dialogArea = dialog->mapRectToScene(QRectF(0, 0, dialog->width(), dialog->height())).toRect();
        EXPECT_GT(pixelsDrawnBy(view, dialog, dialogArea), dialogArea.width() * dialogArea.height() / 2)
            << "the dialog is drawn";

        // The wheel turned over the views left of the dialog; the cube reaches out beside the dialog.
        const QPoint beside(dialogArea.left() / 2, view.height() / 2);
        auto pixelsTheWheelChanges = [&] {
            // The picture settles first: the dialog's opening or closing changes pixels for a frame or two.
            QImage before = view.grabWindow();
            for (int frame = 0; frame < 20; ++frame) {
                if (!waitFrames(view, 1))
                    return -1;
                const QImage now = view.grabWindow();
                const bool still = changedPixelsBeside(before, now, dialogArea) == 0;
                before = now;
                if (still)
                    break;
            }
            turnWheel(view, beside);
            if (!waitFrames(view, 2))
                return -1;
            return changedPixelsBeside(before, view.grabWindow(), dialogArea);
        };
        EXPECT_EQ(pixelsTheWheelChanges(), 0) << "the wheel moves nothing behind the dialog";

        QQuickItem* inches = findItem(dialog, "text", QStringLiteral("in"));
        ASSERT_NE(inches, nullptr);
        clickItem(view, inches);
        EXPECT_EQ(core("getSceneUnitType"), "in");
        EXPECT_EQ(core("getSceneUnitString"), "1 in/unit");
        QQuickItem* increase = findItem(dialog, "label", QStringLiteral("+"));
        ASSERT_NE(increase, nullptr);
        clickItem(view, increase);
        EXPECT_EQ(core("getSceneUnitString"), "2 in/unit");
        EXPECT_NE(findItem(control, "text", QStringLiteral("2 in/unit")), nullptr) << "the control follows";
        EXPECT_NE(findItem(qobject_cast<QQuickItem*>(named(view, "unwrapMenu")), "description",
                           QStringLiteral("Pixels per in")),
                  nullptr)
            << "the pack panel names the unit";

        QQuickItem* close = findItem(dialog, "text", QStringLiteral("Close"));
        ASSERT_NE(close, nullptr);
        clickItem(view, close);
        EXPECT_FALSE(title->isVisible()) << "Close hides the dialog";
        EXPECT_GT(pixelsTheWheelChanges(), 100) << "without the dialog the wheel zooms";
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}

// The sidebar's "Import" and "Export" open their dialogs, the export on the scene's own file; a click on the
// view-mode toggle switches the views as Space does, and a second click brings the 3D view back.
TEST(WorkbenchRoad, SidebarOpensTheFileDialogsAndTheToggleSwitchesTheViews)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString cubePath = writeModelFile(folder, "cube.obj", cubeObj);
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        auto* sidebar = qobject_cast<QQuickItem*>(named(view, "sidebar"));
        ASSERT_NE(sidebar, nullptr);
        ASSERT_TRUE(waitUntil([&] { return sidebar->x() == 8.0; })) << "the sidebar slid in";
        ASSERT_FALSE(dropAndLoad(view, cubePath).isEmpty());

        const std::pair<const char*, const char*> entries[] = {{"Import", "fileLoadDialog"},
                                                               {"Export", "fileSaveDialog"}};
        for (const auto& [label, dialogName] : entries) {
            QQuickItem* entry = findItem(sidebar, "label", QString::fromLatin1(label));
            ASSERT_NE(entry, nullptr) << label;
            QObject* dialog = named(view, dialogName);
            ASSERT_NE(dialog, nullptr);
            clickItem(view, entry);
            ASSERT_TRUE(waitUntil([&] { return dialog->property("opened").toBool(); })) << label << " opens";
            if (QString::fromLatin1(dialogName) == "fileSaveDialog") {
                EXPECT_EQ(dialog->property("selectedFile").toUrl().toLocalFile(), cubePath);
                EXPECT_EQ(fileNameField(view)->property("text").toString(), "cube.obj");
            }
            QQuickItem* cancel = fileDialogButton(view, "Cancel");
            ASSERT_NE(cancel, nullptr);
            ASSERT_TRUE(waitFrames(view, 1));
            clickItem(view, cancel);
            ASSERT_TRUE(waitUntil([&] { return !dialog->property("opened").toBool(); }));
        }

        // The picture of the views at rest after the fade of a switch.
        auto settled = [&](float blend) {
            EXPECT_TRUE(waitUntil([&] { return waitFrames(view, 1) && gl::viewmodeHandler.getBlendFactor() == blend; },
                                  15000))
                << "the fade ends at " << blend;
            EXPECT_TRUE(waitFrames(view, 1));
            return view.grabWindow();
        };
        // Pixels of the views' middle third that differ clearly between two pictures.
        auto differing = [&](const QImage& a, const QImage& b) {
            int count = 0;
            for (int y = a.height() / 3; y < 2 * a.height() / 3; ++y)
                for (int x = a.width() / 3; x < 2 * a.width() / 3; ++x)
                    count += channelDistance(a.pixel(x, y), b.pixel(x, y)) > 24;
            return count;
        };
        auto* toggle = qobject_cast<QQuickItem*>(named(view, "viewmodeInterface"));
        ASSERT_NE(toggle, nullptr);
        ASSERT_TRUE(toggle->property("isGeoMode").toBool());
        const QImage geometry = settled(0.f);
        const int middleArea = (geometry.width() / 3) * (geometry.height() / 3);
        clickItem(view, toggle);
        EXPECT_TRUE(waitUntil([&] { return !toggle->property("isGeoMode").toBool(); })) << "the toggle shows UV";
        const QImage uv = settled(1.f);
        EXPECT_GT(differing(geometry, uv), middleArea / 20) << "the UV view replaces the model";
        clickItem(view, toggle);
        EXPECT_TRUE(waitUntil([&] { return toggle->property("isGeoMode").toBool(); })) << "the toggle shows 3D";
        EXPECT_LT(differing(geometry, settled(0.f)), middleArea / 100) << "the model is back as it was";
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}
