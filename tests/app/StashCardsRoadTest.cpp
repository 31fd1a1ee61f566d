// The Stash of five loaded scenes on the real main window (label gl), with the display's real pointer, in
// the default window, one as wide as the screen and a smaller one: the Close button covers no card's trash
// icon (each lights up under the pointer, scrolled into sight where the window is too low for all cards),
// and a click on the fourth card's trash icon unloads that scene.
#include "WindowDriving.h"
#include "WindowFixtures.h"
#include "WindowRun.h"

#include <GeneratedImageCache.h>
#include <RendererStorage.h>
#include <Signaling.h>

#include <gtest/gtest.h>

#include <QJSValue>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace stash_cards_road {

// The ids of the loaded scenes, in load order.
std::vector<std::string> loadedScenes()
{
    return getRendererStorage().getSceneIdStrings();
}

// Drops the model on the window and waits, as a user looks at the new scene, until its channel icons and
// its thumbnail for the Stash are drawn (a list or a card that asks before finds none): the scene's id,
// empty when the load failed.
QString loadAndLookAt(QQuickView& view, const QString& path)
{
    QSignalSpy iconsShown(&signaling, &Signaling::updateUVIcons);
    const QString scene = dropAndLoad(view, path);
    if (scene.isEmpty())
        return scene;
    const uuids::uuid id = uuids::uuid::from_string(scene.toStdString()).value();
    const bool drawn = waitUntil([&] { return waitFrames(view, 1) && !iconsShown.isEmpty(); }, 30000) &&
                       waitUntil([&] {
                           return waitFrames(view, 1) && !GeneratedImageCache::get().getImage(id, "icon").isNull();
                       }, 30000);
    EXPECT_TRUE(drawn) << "the icons and the thumbnail of " << path.toStdString();
    return scene;
}

// The Stash's cards, in load order (made anew at each opening).
std::vector<QQuickItem*> cardsOf(QObject& dashboard)
{
    QVariant elements = dashboard.property("sceneElements");
    if (elements.canConvert<QJSValue>())
        elements = elements.value<QJSValue>().toVariant();
    std::vector<QQuickItem*> cards;
    for (const QVariant& element : elements.toList())
        cards.push_back(qobject_cast<QQuickItem*>(element.value<QObject*>()));
    return cards;
}

// A card's trash icon; null when it has none.
QQuickItem* trashOf(QQuickItem* card)
{
    return findItem(card, [](QQuickItem* item) { return item->property("source").toString().contains("delete"); });
}

// The area that shows the cards: the Stash's flickable.
QQuickItem* cardsViewOf(QQuickItem* dashboard)
{
    return findItem(dashboard, [](QQuickItem* item) { return item->property("contentY").isValid(); });
}

// Turns the real wheel over the cards until the item lies wholly in sight; false when it never does.
bool scrollIntoSight(QQuickView& view, QQuickItem* cardsView, QQuickItem* item)
{
    const QRect inSight = areaOf(cardsView);
    const QPoint over = inSight.center();
    for (int turn = 0; turn < 40; ++turn) {
        const QRect area = areaOf(item);
        if (inSight.contains(area))
            return true;
        const char* direction = area.top() < inSight.top() ? "4" : "5";
        if (!playPointer(QStringList{"mousemove"} + screenPoint(view, over) + QStringList{"click", direction}) ||
            !waitFrames(view, 2))
            return false;
        // The flick settles before the next look.
        waitUntil([&] { return !cardsView->property("moving").toBool(); }, 3000);
    }
    return false;
}

// The real pointer rests on the trash icon's middle and near each of its corners, coming each time from
// the card's middle; true when the icon takes the pointer at all five points (its area under the pointer),
// which an item lying over any part of it would not let happen.
bool trashTakesThePointer(QQuickView& view, QQuickItem* card, QQuickItem* trash)
{
    QQuickItem* area = trash->childItems().value(0);
    if (!area)
        return false;
    const QRect icon = areaOf(trash).adjusted(2, 2, -2, -2);
    for (const QPoint point : {icon.center(), icon.topLeft(), icon.topRight(), icon.bottomLeft(), icon.bottomRight()}) {
        const bool taken = playPointer(QStringList{"mousemove"} + screenPoint(view, middleOf(card))) &&
                           waitUntil([&] { return !area->property("containsMouse").toBool(); }, 3000) &&
                           playPointer(QStringList{"mousemove"} + screenPoint(view, point)) &&
                           waitUntil([&] { return area->property("containsMouse").toBool(); }, 3000);
        if (!taken)
            return false;
    }
    return true;
}

// Resizes the window as a window manager does, at the screen's top left corner.
bool resizeWindow(QQuickView& view, const QSize& size)
{
    const QString window = QString::number(view.winId());
    return playPointer({"windowmove", window, "0", "0", "windowsize", window, QString::number(size.width()),
                        QString::number(size.height())}) &&
           waitUntil([&] { return view.size() == size; }) && waitFrames(view, 2);
}

} // namespace stash_cards_road

TEST(StashCardsRoad, CloseButtonCoversNoTrashIconAndTheFourthCardUnloads)
{
    using namespace stash_cards_road;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        auto* dashboard = qobject_cast<QQuickItem*>(named(view, "dashboard"));
        ASSERT_NE(dashboard, nullptr);
        int models = 0;
        struct Window {
            const char* name;
            QSize size; // none: as the start made it
        };
        // The screen's width puts four cards in the top row, the fourth under the Close button before.
        const Window windows[] = {{"the default window", {}},
                                  {"a window as wide as the screen", {1280, 900}},
                                  {"a smaller window", {800, 600}}};
        for (const Window& window : windows) {
            if (window.size.isValid()) {
                ASSERT_TRUE(resizeWindow(view, window.size)) << window.name;
            }
            while (loadedScenes().size() < 5) {
                ++models;
                const QString path = writeModelFile(folder, QString("model%1.obj").arg(models),
                                                    scaledCube(1.0 + 0.1 * models, 1, 1));
                ASSERT_FALSE(loadAndLookAt(view, path).isEmpty()) << window.name;
            }
            const std::vector<std::string> scenes = loadedScenes();
            ASSERT_NE(openStashAt(view, QString::fromStdString(scenes.front())), nullptr)
                << window.name << ": the Stash opens";
            const std::vector<QQuickItem*> cards = cardsOf(*dashboard);
            ASSERT_EQ(cards.size(), 5u) << window.name;
            QQuickItem* cardsView = cardsViewOf(dashboard);
            ASSERT_NE(cardsView, nullptr);
            for (size_t card = 0; card < cards.size(); ++card) {
                QQuickItem* trash = trashOf(cards[card]);
                ASSERT_NE(trash, nullptr);
                ASSERT_TRUE(scrollIntoSight(view, cardsView, trash)) << window.name << ": card " << card + 1;
                EXPECT_TRUE(trashTakesThePointer(view, cards[card], trash))
                    << window.name << ": the trash icon of card " << card + 1 << " is covered";
            }

            const std::string fourth = cards[3]->property("uuid").toString().toStdString();
            QQuickItem* trash = trashOf(cards[3]);
            ASSERT_TRUE(scrollIntoSight(view, cardsView, trash)) << window.name;
            ASSERT_TRUE(playPointer(QStringList{"mousemove"} + screenPoint(view, middleOf(trash)) +
                                    QStringList{"sleep", "0.1", "click", "1"}))
                << window.name;
            ASSERT_TRUE(waitUntil([&] { return loadedScenes().size() == 4; })) << window.name << ": a scene unloads";
            const std::vector<std::string> left = loadedScenes();
            EXPECT_EQ(std::count(left.begin(), left.end(), fourth), 0) << window.name << ": the fourth card's scene";
            EXPECT_TRUE(waitUntil([&] { return !dashboard->isVisible(); }, 15000))
                << window.name << ": the Stash closes";
        }
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}
