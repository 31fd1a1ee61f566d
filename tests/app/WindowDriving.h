#pragma once

#include <QObject>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QPoint;
class QQuickItem;
class QQuickView;
class QVariant;

// Driving the real main window as a user would, for the window tests.

// The named object of the main QML file; a test failure when there is none.
QObject* named(QQuickView& view, const char* name);

// Whether the named object exists and is visible.
bool shown(QQuickView& view, const char* name);

// Runs the event loop until `done` holds; false when it doesn't within the time.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 5000);

// Drags a file from outside the application onto the middle of the window and drops it there.
void dropFile(QQuickView& view, const QString& path);

// What the core reports, as the main thread receives it while this lives. Load threads emit directly: a
// signal spy would be filled from their thread, and its wait misses a report that comes before the wait
// begins.
struct CoreReports {
    struct Load {
        bool success;
        QString path;
        QString sceneId;
    };
    CoreReports();
    std::vector<Load> loads;
    std::vector<std::pair<int, QString>> notifications;
    std::vector<QString> switches; // scene ids the window switched to
    QObject receiver;
};

// Drops the file on the window as a file manager does and waits until the window has switched to the new
// scene: its id, empty (and a test failure naming the core's message) when the load failed.
QString dropAndLoad(QQuickView& view, const QString& path);

// Types a key into the window, making it the active one first (another test's window on the same display
// may have taken that).
void typeKey(QQuickView& view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Types the text into the window, character by character, as a user types it into the focused field.
void typeText(QQuickView& view, const QString& text);

// In the open file dialog: Ctrl+L for its location field, the path typed over what it holds, Return. False
// when the dialog offers no location field.
bool typePathIntoFileDialog(QQuickView& view, const QString& path);

// The button of the window's open file dialog that reads `label`; null when no dialog shows one.
QQuickItem* fileDialogButton(QQuickView& view, const QString& label);

// Types the hotkey and waits until the dialog it opens is on screen, one frame drawn.
bool hotkeyOpens(QQuickView& view, QObject* dialog, Qt::Key key, Qt::KeyboardModifiers modifiers);

// How many pixels the picture changes when the named panel is hidden for a frame: none means that the
// panel shows nothing.
int pixelsDrawnBy(QQuickView& view, const char* name);
// The same for any item, counting only within `area` of the picture when one is given.
int pixelsDrawnBy(QQuickView& view, QObject* item, const QRect& area = {});

// Real pointer input through the X server (xdotool), for what synthesized events cannot drive: hover and
// platform drags. `chain` is one xdotool command chain ("mousemove", "100", "200", "mousedown", "1", ...);
// the event loop runs while it plays, so a drag started by it proceeds. False when xdotool is missing or
// fails.
bool playPointer(const QStringList& chain, int milliseconds = 15000);

// Screen coordinates of a point of the window, as xdotool's mousemove takes them.
QStringList screenPoint(QQuickView& view, const QPoint& windowPoint);

// Driving the channel tiles and the outliner rows.

// Presses the left button at `from`, moves the real pointer to `to` in small steps (past every drag
// threshold, slowly enough for drop areas to follow) and releases it there; points in the window's
// coordinates. False when the pointer could not play it.
bool dragWithPointer(QQuickView& view, const QPoint& from, const QPoint& to);

// Collects every warning that names a QML file or comes from the QML engine while it lives, and passes
// everything on.
class QmlProblemWatch {
public:
    QmlProblemWatch();
    ~QmlProblemWatch();
    QmlProblemWatch(const QmlProblemWatch&) = delete;
    QmlProblemWatch& operator=(const QmlProblemWatch&) = delete;
    std::string report() const;
    bool clean() const;
};

// Items found by what they show, and clicks on them (for items that have no name of their own).

// The first visible item beneath `under`, `under` included, that matches (whose property holds the
// value); null when none.
QQuickItem* findItem(QQuickItem* under, const std::function<bool(QQuickItem*)>& matches);
QQuickItem* findItem(QQuickItem* under, const char* property, const QVariant& value);

// The middle of an item in window coordinates.
QPoint middleOf(QQuickItem* item);

// The area an item covers, in window coordinates.
QRect areaOf(const QQuickItem* item);

// A synthesized left click (or of `button`) on the middle of the item.
void clickItem(QQuickView& view, QQuickItem* item, Qt::MouseButton button = Qt::LeftButton);

// The window's own file dialogs (drawn where the desktop offers none, as under Xvfb).

// The visible button that reads `text` (a dialog's accept button, a question's answer); null when none.
QQuickItem* buttonReading(QQuickView& view, const QString& text);

// In the open file dialog, which takes the keys in its name field: Ctrl+A selects what the field holds
// and `text` is typed over it, as a user types them straight after the dialog opened (no Return).
void typeFileName(QQuickView& view, const QString& text);

// The open file dialog (the import's or the export's), its name field, its format box and what the box
// shows, and the open list of the box; null or empty when none is shown.
QObject* openInWindowFileDialog(QQuickView& view);
QQuickItem* fileNameField(QQuickView& view);
QQuickItem* fileDialogFormatBox(QQuickView& view);
QString shownFormat(QQuickView& view);
QQuickItem* openFormatList(QQuickView& view);

// The names the open file dialog lists, sorted; empty while it lists its folder.
QStringList listedFiles(QQuickView& view);

// The steps of the open file dialog's folder bar, as they read, from the root.
QStringList folderBarSteps(QQuickView& view);

// Picks a format of the open dialog's box with the pointer, as a user does: a click on the box, a click on
// the entry that reads `label`. False when the list or the entry did not show.
bool pickFormatWithPointer(QQuickView& view, const QString& label);

// The children of the root that run the quit confirmation (made at run time, so found by their function).
std::vector<QQuickItem*> quitDialogs(QQuickView& view);

// Whether a panel (or its shadow) lies over a window point, so that the views do not show there. Items
// that fill the window (drop areas, layout frames) cover only what their visible children cover.
bool coveredByAPanel(QQuickView& view, const QPoint& point);

// A colour of the theme in use (a property of Style); a test failure and black when it has none.
QRgb themeColour(QQuickView& view, const char* name);

// The messages of the message panel, oldest first: (severity, text).
std::vector<std::pair<int, QString>> panelMessages(QQuickView& view);

// Whether the message panel shows the text with the severity.
bool hasMessage(QQuickView& view, int severity, const QString& text);

// Driving scenes and channels.

// Opens the Stash from the sidebar: its tile of the scene once it has faded in; null when it did not open
// or shows no such tile.
QQuickItem* openStashAt(QQuickView& view, const QString& sceneId);

// Opens the Stash from the sidebar and clicks the tile of the scene: false when the Stash did not show
// such a tile or did not close.
bool switchSceneInStash(QQuickView& view, const QString& sceneId);

// The tile of a channel in the channel list; null when the list has none.
QQuickItem* channelTile(QQuickView& view, int channel);

// Clicks the preview of a channel's tile in the channel list, which shows that channel.
void clickChannelTile(QQuickView& view, int channel);

// The channels whose tiles the channel list marks as shown.
std::vector<int> channelsMarkedShown(QQuickView& view);

