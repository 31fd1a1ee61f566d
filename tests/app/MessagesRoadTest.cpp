// Long messages in the real main window (label gl): messages longer than the message panel is wide show
// whole, wrapped within the panel, their last lines drawn, clear of the pack panel, the tool bar and the
// buttons at the bottom, in the window's default size (dark theme) and in a small window (light theme).
#include "WindowDriving.h"
#include "WindowFixtures.h"
#include "WindowRun.h"

#include <Signaling.h>

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// What a pack says when its charts cannot fit: the issue saw it end as "...raise the text" under the unit
// button.
const char* const kLongMessage =
    "The packed charts of 12 objects do not fit at the chosen resolution and padding: their islands would overlap "
    "in 3 places. Lower the padding, allow rotations or raise the texture size.";

// What the core tells the user in a row: the long one, a path longer than any panel is wide, a warning of
// several sentences and a short note.
const char* const kMessages[] = {
    kLongMessage,
    "Cannot write file. The folder does not exist: /home/artist/projects/"
    "very_long_folder_name_very_long_folder_name_very_long_folder_name/out",
    "glTF numbers UV sets without gaps and keeps no channel names, so channels went out under other indices: channel 3 "
    "as TEXCOORD_2 in 17 objects (\"Rock_01\", \"Rock_02\", \"Rock_03\" and 14 more). Every other channel kept its number.",
    "Scene exported to: /home/artist/rock.glb",
};

// The panel's element that shows the text; null when it has none.
QQuickItem* messageShowing(QQuickView& view, const QString& text)
{
    auto* panel = qobject_cast<QQuickItem*>(named(view, "message_panel"));
    return panel ? findItem(panel, "message", text) : nullptr;
}

// The message's text item: the last child, drawn over its shadow.
QQuickItem* textOf(QQuickItem* message)
{
    const auto children = message->childItems();
    return children.isEmpty() ? nullptr : children.back();
}

// The area of the tool bar at the window's left edge: its own item has no size, its bar is its child.
QRect toolBarArea(QQuickView& view)
{
    auto* sidebar = qobject_cast<QQuickItem*>(named(view, "sidebar"));
    return sidebar->mapRectToScene(sidebar->childrenRect()).toAlignedRect();
}

// One message laid out whole and drawn to its end, where nothing lies over it.
void expectShownWhole(QQuickView& view, QQuickItem* message)
{
    QQuickItem* text = textOf(message);
    ASSERT_NE(text, nullptr);
    SCOPED_TRACE(text->property("text").toString().toStdString());
    ASSERT_EQ(text->property("text").toString(), message->property("message").toString());

    // Wrapped, nothing cut, every line inside the message and the message inside the panel.
    const int lines = text->property("lineCount").toInt();
    const qreal contentHeight = text->property("contentHeight").toReal();
    EXPECT_FALSE(text->property("truncated").toBool());
    EXPECT_LE(text->property("contentWidth").toReal(), text->width());
    EXPECT_LE(text->x() + text->width(), message->width());
    EXPECT_LE(text->y() + contentHeight, message->height()) << lines << " lines";
    auto* panel = qobject_cast<QQuickItem*>(named(view, "message_panel"));
    EXPECT_TRUE(areaOf(panel).contains(areaOf(message))) << "the panel grows with its messages";
    EXPECT_TRUE(QRect(QPoint(0, 0), view.size()).contains(areaOf(message)));

    // Clear of the pack panel, shown where the window puts it, of the buttons at the bottom right and of the
    // tool bar at the left edge, all of which are drawn over the messages.
    for (const char* name : {"unwrapMenu", "unitScaleInterface", "viewmodeInterface"})
        EXPECT_FALSE(areaOf(qobject_cast<QQuickItem*>(named(view, name))).intersects(areaOf(message))) << name;
    EXPECT_FALSE(toolBarArea(view).intersects(areaOf(message))) << "the tool bar";

    // Drawn to the end: the last line shows on screen.
    const QRect area = areaOf(text);
    const int lineHeight = static_cast<int>(std::ceil(contentHeight / lines));
    const QRect lastLine(area.left(), area.top() + (lines - 1) * lineHeight, area.width(), lineHeight);
    EXPECT_GT(pixelsDrawnBy(view, text, lastLine), 20) << "the last line is drawn";
}

// The core tells the user the messages one after the other; once they have risen into place, each shows
// whole, beside the others.
void expectMessagesShownWhole(QQuickView& view)
{
    auto* packPanel = qobject_cast<QQuickItem*>(named(view, "unwrapMenu"));
    EXPECT_EQ(packPanel->x(), view.width() - 496);
    for (const char* text : kMessages)
        signaling.emitUserNotification(3, text);
    std::vector<QQuickItem*> messages;
    for (const char* text : kMessages) {
        messages.push_back(messageShowing(view, text));
        ASSERT_NE(messages.back(), nullptr) << text;
    }
    const auto inPlace = [](QQuickItem* message) {
        return message->y() == message->property("targetY").toReal() && message->opacity() == 1.0;
    };
    // Half-second animations; a loaded machine draws few frames a second.
    if (!waitUntil([&] { return std::all_of(messages.begin(), messages.end(), inPlace); }, 15000)) {
        for (QQuickItem* message : messages)
            ADD_FAILURE() << "y " << message->y() << ", target " << message->property("targetY").toReal() << ", opacity "
                          << message->opacity() << ": " << message->property("message").toString().toStdString();
        FAIL() << "the messages do not rise into place; the panel shows " << panelMessages(view).size();
    }
    ASSERT_TRUE(waitFrames(view, 2));
    EXPECT_GE(textOf(messages.front())->property("lineCount").toInt(), 2) << "the long message wraps";
    for (std::size_t i = 0; i < messages.size(); ++i) {
        expectShownWhole(view, messages[i]);
        if (i > 0) {
            EXPECT_LE(areaOf(messages[i - 1]).bottom(), areaOf(messages[i]).top()) << "the newer one below";
        }
    }
}

// The pack panel is shown by a load, where the window puts it for its size.
void loadCube(QQuickView& view, const QTemporaryDir& folder)
{
    ASSERT_FALSE(dropAndLoad(view, writeModelFile(folder, "cube.obj", cubeObj)).isEmpty());
    ASSERT_TRUE(waitUntil([&] { return shown(view, "unwrapMenu"); }));
}

TEST(MessagesRoad, LongMessagesShowWholeInTheDefaultWindow)
{
    const int result = runWindow([](QQuickView& view) {
        QTemporaryDir folder;
        loadCube(view, folder);
        expectMessagesShownWhole(view);
    });
    EXPECT_EQ(result, 0);
}

// A user who keeps the window small, in the light theme.
TEST(MessagesRoad, LongMessagesShowWholeInASmallWindow)
{
    writePreferences("{\"updateCheck\":0,\"firstRun\":0,\"theme\":1}");
    const int result = runWindow([](QQuickView& view) {
        view.resize(900, 600);
        ASSERT_TRUE(waitUntil([&] { return view.width() == 900 && view.height() == 600; }));
        QTemporaryDir folder;
        loadCube(view, folder);
        expectMessagesShownWhole(view);
    });
    EXPECT_EQ(result, 0);
}

} // namespace
