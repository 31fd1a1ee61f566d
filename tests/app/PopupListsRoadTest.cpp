// The open lists of the preferences on the real main window (label gl): in the dark theme, in the light
// one and after a switch each way through the preferences' own theme buttons, every entry of "Navigation
// style" and "Quick export format" reads on a list as dark or light as the theme, and is shown whole.
#include "WindowDriving.h"
#include "WindowFixtures.h"
#include "WindowRun.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <algorithm>
#include <string>

namespace popup_lists_road {

// The list of an open combo box (the view of its popup); null while the popup is not open.
QQuickItem* openListOf(QQuickItem* box)
{
    auto* popup = box->property("popup").value<QObject*>();
    if (!popup || !popup->property("opened").toBool())
        return nullptr;
    return popup->property("contentItem").value<QQuickItem*>();
}

// Clicks the box's face as a user opens its list; the list once it has opened and is drawn.
QQuickItem* openList(QQuickView& view, QQuickItem* box)
{
    clickItem(view, box);
    QQuickItem* list = nullptr;
    if (!waitUntil([&] { return (list = openListOf(box)) != nullptr; }) || !waitFrames(view, 2))
        return nullptr;
    return list;
}

// The entries the list shows, top to bottom.
std::vector<QQuickItem*> entriesOf(QQuickItem* list)
{
    std::vector<QQuickItem*> entries;
    auto* rows = list->property("contentItem").value<QQuickItem*>();
    for (QQuickItem* row : rows ? rows->childItems() : QList<QQuickItem*>())
        if (row->isVisible() && row->property("text").isValid())
            entries.push_back(row);
    std::sort(entries.begin(), entries.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    return entries;
}

// Every name of the open list, as the window shows it: whole (neither elided nor cut by the list or the
// window), its ink in the text's colour, which stands at 4.5 to 1 or more from the entry's background,
// the current entry and the one under the pointer included. The list is dark in the dark theme and light
// in the light one.
void expectReadableWholeNames(QQuickView& view, QQuickItem* box, QQuickItem* list, bool darkTheme,
                              const std::string& what)
{
    const QImage picture = view.grabWindow();
    const QRect listArea = areaOf(list);
    EXPECT_TRUE(QRect(QPoint(0, 0), view.size()).contains(listArea)) << what << ": the list leaves the window";
    const std::vector<QQuickItem*> entries = entriesOf(list);
    EXPECT_EQ(int(entries.size()), box->property("count").toInt()) << what << ": every name is listed";
    for (QQuickItem* entry : entries) {
        auto* name = entry->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(name, nullptr);
        const std::string label = what + ", \"" + name->property("text").toString().toStdString() + "\"";
        const double inkWidth = name->property("contentWidth").toDouble();
        EXPECT_FALSE(name->property("truncated").toBool()) << label << " is elided";
        EXPECT_LE(inkWidth, name->width() + 0.5) << label << " is wider than its place";
        const QRect inkArea = name->mapRectToScene(QRectF(0, 0, inkWidth, name->height())).toAlignedRect();
        EXPECT_TRUE(listArea.contains(inkArea)) << label << " is cut by the list";

        // The background in the entry's left padding, beside the name.
        const QRect entryArea = areaOf(entry);
        const QRgb background = picture.pixel(entryArea.left() + 4, entryArea.center().y());
        EXPECT_EQ(qGray(background) < 128, darkTheme)
            << label << std::hex << ": the list's background " << background;
        const QRgb textColour = name->property("color").value<QColor>().rgb();
        QRgb ink = background;
        for (int y = inkArea.top(); y <= inkArea.bottom(); ++y)
            for (int x = inkArea.left(); x <= inkArea.right(); ++x)
                if (channelDistance(picture.pixel(x, y), background) > channelDistance(ink, background))
                    ink = picture.pixel(x, y);
        EXPECT_LE(channelDistance(ink, textColour), 40)
            << label << std::hex << ": ink " << ink << ", the text's colour " << textColour;
        EXPECT_GE(contrastRatio(textColour, background), 4.5)
            << label << std::hex << ": " << textColour << " on " << background;
    }
}

// Closes the list as a user does who keeps the current choice: a click on the current entry.
void chooseTheCurrentEntry(QQuickView& view, QQuickItem* box, QQuickItem* list)
{
    const int current = box->property("currentIndex").toInt();
    const std::vector<QQuickItem*> entries = entriesOf(list);
    ASSERT_LT(current, int(entries.size()));
    clickItem(view, entries[current]);
    auto* popup = box->property("popup").value<QObject*>();
    ASSERT_TRUE(waitUntil([&] { return !popup->property("visible").toBool(); })) << "the list closes";
}

} // namespace popup_lists_road

TEST(PopupListsRoad, PreferencesListsReadInEitherThemeAndShowWholeNames)
{
    using namespace popup_lists_road;
    QmlProblemWatch watch;
    const int result = runWindow([&](QQuickView& view) {
        auto* sidebar = qobject_cast<QQuickItem*>(named(view, "sidebar"));
        ASSERT_TRUE(waitUntil([&] { return sidebar->property("x").toDouble() == 8.0; }));
        clickItem(view, findItem(sidebar, "label", QStringLiteral("Preferences")));
        ASSERT_TRUE(waitUntil([&] { return shown(view, "programOptions"); })) << "the sidebar opens the preferences";
        ASSERT_TRUE(waitFrames(view, 2));

        struct Step {
            const char* theme;
            const char* button; // clicked first; none at the start
            bool dark;
        };
        for (const Step& step : {Step{"dark at the start", nullptr, true}, Step{"light", "radioThemeLight", false},
                                 Step{"dark again", "radioThemeDark", true}}) {
            if (step.button) {
                const QRgb before = themeColour(view, "textColor");
                clickItem(view, qobject_cast<QQuickItem*>(named(view, step.button)));
                ASSERT_TRUE(waitUntil([&] { return themeColour(view, "textColor") != before; }))
                    << step.theme << ": the theme switches";
            }
            for (const char* boxName : {"navOptions", "formatOptions"}) {
                const std::string what = std::string(step.theme) + ", " + boxName;
                auto* box = qobject_cast<QQuickItem*>(named(view, boxName));
                ASSERT_NE(box, nullptr);
                QQuickItem* list = openList(view, box);
                ASSERT_NE(list, nullptr) << what << ": a click opens the list";
                expectReadableWholeNames(view, box, list, step.dark, what);
                chooseTheCurrentEntry(view, box, list);
            }
        }
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(watch.clean()) << watch.report();
}
