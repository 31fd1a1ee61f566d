/*
 * Acts on the main window with synthesized Qt events, or with xdotool where a real pointer is
 * needed, and reads the outcome back from QML properties and grabbed pictures. Objects are looked
 * up by name or by a walk over the visible items, and the helpers that click and type build on
 * those lookups. The window reacts while its event loop runs, so longer steps pair each action
 * with a wait that keeps the loop going. The two listeners, for core reports and for QML warnings,
 * see only what happens during their lifetime and must exist before the action they observe.
 */
#include "WindowDriving.h"
#include "WindowFixtures.h"
#include "WindowRun.h"

#include <Signaling.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QJSValue>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QMutex>
#include <QPoint>
#include <QProcess>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickView>
#include <QRect>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>
#include <QVariant>

#include <algorithm>

namespace {

// Qt calls the message handler on whichever thread logs, so each access to the list takes this
// mutex.
QMutex problemsMutex;
// A message handler is a plain function without user data, so the state of QmlProblemWatch lives
// here and not in the object. Only one watch may live at a time: a second would clear the list and
// overwrite previousHandler.
QStringList qmlProblems;
QtMessageHandler previousHandler = nullptr;

// Debug and info messages are passed on but not collected, so a console.log in QML does not count
// as a problem.
void collectQmlProblems(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    if (type != QtDebugMsg && type != QtInfoMsg
        && (category == "qml" || category == "js" || message.contains(".qml") || message.contains("QML"))) {
        // The lock ends with this block, so the previous handler runs without the mutex held.
        QMutexLocker lock(&problemsMutex);
        qmlProblems.append(message);
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

QObject* named(QQuickView& view, const char* name)
{
    // The root object is null when the QML file did not load. The failure recorded below does not
    // stop the test, so callers must still handle null.
    QObject* object = view.rootObject() ? view.rootObject()->findChild<QObject*>(QString::fromLatin1(name)) : nullptr;
    if (!object)
        ADD_FAILURE() << "the main window has no " << name;
    return object;
}

bool shown(QQuickView& view, const char* name)
{
    QObject* object = named(view, name);
    // For an item, the visible property also reads false when one of its parents is hidden.
    return object && object->property("visible").toBool();
}

bool waitUntil(const std::function<bool()>& done, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // time of 0, and one that came true during the last wait still counts.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

void dropFile(QQuickView& view, const QString& path)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPoint middle(view.width() / 2, view.height() / 2);
    // A drop area takes a drop only after it has accepted the drag, hence enter and move come
    // first. sendEvent delivers before it returns, so the events and the mime data can live on the
    // stack.
    QDragEnterEvent enter(middle, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    QDragMoveEvent move(middle, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &move);
    QDropEvent drop(QPointF(middle), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &drop);
}

CoreReports::CoreReports()
{
    // With the receiver as context, a signal emitted on a load thread is queued to the thread the
    // receiver was created in, so the vectors are filled there without a lock. The receiver is the
    // last member and thus destroyed first, which cuts the connections before the vectors go.
    QObject::connect(&signaling, &Signaling::fileLoadCompleted, &receiver,
                     [this](const QVariant& success, const QVariant& path, const QVariant& sceneId) {
                         loads.push_back({success.toBool(), path.toString(), sceneId.toString()});
                     });
    QObject::connect(&signaling, &Signaling::userNotification, &receiver,
                     [this](int severity, const QVariant& message) {
                         notifications.emplace_back(severity, message.toString());
                     });
    QObject::connect(&signaling, &Signaling::switchSceneCompleted, &receiver,
                     [this](const QVariant& sceneId) { switches.push_back(sceneId.toString()); });
}

QString dropAndLoad(QQuickView& view, const QString& path)
{
    // Listening starts before the drop, because the load may report before the wait begins.
    CoreReports reports;
    dropFile(view, path);
    if (!waitUntil([&] { return !reports.loads.empty(); }, 30000)) {
        ADD_FAILURE() << "no load report for " << path.toStdString();
        return {};
    }
    // The first report is taken for this drop, so no other load may be under way when the function
    // is called.
    const CoreReports::Load load = reports.loads.front();
    if (!load.success) {
        ADD_FAILURE() << "load of " << path.toStdString() << " failed: "
                      << (reports.notifications.empty() ? std::string()
                                                         : reports.notifications.front().second.toStdString());
        return {};
    }
    // The whole list is searched, since the switch may have arrived before this wait and need not
    // be the only one. When it does not come, the test fails but the id of the loaded scene is
    // still returned.
    if (!waitUntil([&] { return std::find(reports.switches.begin(), reports.switches.end(), load.sceneId) !=
                                reports.switches.end(); },
                   10000))
        ADD_FAILURE() << "the window did not switch to " << path.toStdString();
    return load.sceneId;
}

void typeKey(QQuickView& view, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!view.isActive()) {
        view.requestActivate();
        // A window that does not become active fails the test, but the key is sent all the same.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    }
    QTest::keyClick(&view, key, modifiers);
}

void typeText(QQuickView& view, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(&view, c.toLatin1());
}

bool typePathIntoFileDialog(QQuickView& view, const QString& path)
{
    QTest::keyClick(&view, Qt::Key_L, Qt::ControlModifier);
    // The focus is read right after the key, without a wait. The class is checked by name because
    // Qt's text input type is not public.
    QQuickItem* field = view.activeFocusItem();
    if (!field || !field->inherits("QQuickTextInput")) {
        ADD_FAILURE() << "Ctrl+L opens no location field in the file dialog";
        return false;
    }
    // Selecting all first makes the typed path replace the old one instead of extending it.
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    typeText(view, path);
    EXPECT_EQ(field->property("text").toString(), path);
    QTest::keyClick(&view, Qt::Key_Return);
    return true;
}

namespace {

QQuickItem* buttonReadingUnder(QQuickItem* under, const QString& text)
{
    return findItem(under, [&](QQuickItem* item) {
        return item->inherits("QQuickAbstractButton") && item->property("text").toString() == text;
    });
}

} // namespace

QQuickItem* fileDialogButton(QQuickView& view, const QString& label)
{
    QObject* dialog = openInWindowFileDialog(view);
    // Only what lies beneath the open dialog is searched, so a button with the same label
    // elsewhere in the window is not taken.
    return dialog ? buttonReadingUnder(dialog->property("contentItem").value<QQuickItem*>(), label) : nullptr;
}

bool hotkeyOpens(QQuickView& view, QObject* dialog, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    typeKey(view, key, modifiers);
    // A popup's opened property turns true only after its enter transition; the extra frame then
    // puts that state on screen. The key is typed even when the dialog is null, and the result is
    // then false.
    return dialog && waitUntil([&] { return dialog->property("opened").toBool(); }) && waitFrames(view, 1);
}

int pixelsDrawnBy(QQuickView& view, const char* name)
{
    return pixelsDrawnBy(view, named(view, name));
}

// Compares a picture with the item to one without it. Whatever else changes between the two grabs
// is counted as well, so the rest of the window should be at rest. A result of 0 can also mean
// that no frame came or that the window changed size.
int pixelsDrawnBy(QQuickView& view, QObject* item, const QRect& area)
{
    if (!item || !waitFrames(view, 1))
        return 0;
    const QImage with = view.grabWindow();
    item->setProperty("visible", false);
    const bool drawn = waitFrames(view, 1);
    const QImage without = view.grabWindow();
    // Shown again before the checks below, so that an early return cannot leave the item hidden.
    // It ends up visible whatever it was before.
    item->setProperty("visible", true);
    if (!drawn || with.size() != without.size())
        return 0;
    return changedPixels(with, without, area);
}

bool playPointer(const QStringList& chain, int milliseconds)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        ADD_FAILURE() << "xdotool is not installed";
        return false;
    }
    // Started, not executed: the application must keep answering the X server while the pointer moves.
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), chain);
    if (!xdotool.waitForStarted(5000))
        return false;
    if (!waitUntil([&] { return xdotool.state() == QProcess::NotRunning; }, milliseconds)) {
        // The process is killed and given a second to end, so that the QProcess is not destroyed
        // while it still runs.
        xdotool.kill();
        xdotool.waitForFinished(1000);
        return false;
    }
    // A crash may leave any exit code, so the exit status is checked too.
    return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

QStringList screenPoint(QQuickView& view, const QPoint& windowPoint)
{
    const QPoint global = view.mapToGlobal(windowPoint);
    return {QString::number(global.x()), QString::number(global.y())};
}

QmlProblemWatch::QmlProblemWatch()
{
    QMutexLocker lock(&problemsMutex);
    // Cleared before the handler is installed, so problems from an earlier watch do not count for
    // this one.
    qmlProblems.clear();
    previousHandler = qInstallMessageHandler(collectQmlProblems);
}

QmlProblemWatch::~QmlProblemWatch()
{
    qInstallMessageHandler(previousHandler);
}

std::string QmlProblemWatch::report() const
{
    QMutexLocker lock(&problemsMutex);
    return qmlProblems.join("\n").toStdString();
}

bool QmlProblemWatch::clean() const
{
    QMutexLocker lock(&problemsMutex);
    return qmlProblems.isEmpty();
}

bool dragWithPointer(QQuickView& view, const QPoint& from, const QPoint& to)
{
    // The whole drag is one xdotool command, timed by its own sleeps: 0.3 + 0.1 + 24 * 0.04 + 0.1
    // + 0.3 + 0.2 is about 2 seconds, well within playPointer's default limit.
    QStringList chain = QStringList{"mousemove"} + screenPoint(view, from);
    chain << "sleep" << "0.3" << "mousedown" << "1" << "sleep" << "0.1";
    const int steps = 24;
    for (int step = 1; step <= steps; ++step) {
        // Multiplied before dividing, because each QPoint result is rounded to whole pixels. For a
        // distance of 10, step 12 gives 120 / 24 = 5, while 10 / 24 would round to 0 and the
        // pointer would stay put. Step 24 lands exactly on the target.
        const QPoint at = from + (to - from) * step / steps;
        chain << "mousemove" << screenPoint(view, at) << "sleep" << "0.04";
    }
    // A last nudge on the target, so that the drop area sees the pointer settle inside it.
    chain << "mousemove" << screenPoint(view, to + QPoint(1, 0)) << "sleep" << "0.1";
    chain << "mousemove" << screenPoint(view, to) << "sleep" << "0.3" << "mouseup" << "1" << "sleep" << "0.2";
    return playPointer(chain);
}

QQuickItem* findItem(QQuickItem* under, const std::function<bool(QQuickItem*)>& matches)
{
    // A hidden item ends the search of its whole branch. The walk goes depth first and tests a
    // parent before its children, so an outer match hides an inner one.
    if (!under || !under->isVisible())
        return nullptr;
    if (matches(under))
        return under;
    for (QQuickItem* child : under->childItems())
        if (QQuickItem* hit = findItem(child, matches))
            return hit;
    return nullptr;
}

QQuickItem* findItem(QQuickItem* under, const char* property, const QVariant& value)
{
    // An item without the property yields an invalid QVariant, which does not equal the value
    // sought, so it is passed over.
    return findItem(under, [&](QQuickItem* item) { return item->property(property) == value; });
}

QPoint middleOf(QQuickItem* item)
{
    // A null item gives (0, 0), the window's corner, so callers check the item before they click
    // on it.
    return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint() : QPoint();
}

QRect areaOf(const QQuickItem* item)
{
    // Rounded outward to whole pixels: from 10.4 to 15.4 becomes 10 to 16. The item must not be
    // null here.
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

void clickItem(QQuickView& view, QQuickItem* item, Qt::MouseButton button)
{
    QTest::mouseClick(&view, button, Qt::NoModifier, middleOf(item));
}

std::vector<QQuickItem*> quitDialogs(QQuickView& view)
{
    std::vector<QQuickItem*> dialogs;
    for (QQuickItem* child : view.rootObject()->childItems())
        if (child->metaObject()->indexOfMethod("returnControl()") >= 0)
            dialogs.push_back(child);
    return dialogs;
}

QQuickItem* buttonReading(QQuickView& view, const QString& text)
{
    // Starts at the content item and not at the root object, because popups are drawn in an
    // overlay outside the root.
    return buttonReadingUnder(view.contentItem(), text);
}

QQuickItem* fileNameField(QQuickView& view)
{
    return findItem(view.contentItem(), "objectName", QStringLiteral("fileDialogNameField"));
}

void typeFileName(QQuickView& view, const QString& text)
{
    QQuickItem* nameField = fileNameField(view);
    // The assertion returns from this function only; the calling test goes on unless it checks for
    // the failure.
    ASSERT_NE(nameField, nullptr) << "the file dialog has a file name field";
    typeKey(view, Qt::Key_A, Qt::ControlModifier);
    // The keys go to whatever has the focus, not to nameField itself; the comparison below shows
    // whether that was the same field.
    typeText(view, text);
    EXPECT_EQ(nameField->property("text").toString().toStdString(), text.toStdString())
        << "the typed name reached the name field";
}

QObject* openInWindowFileDialog(QQuickView& view)
{
    // Several dialogs share this name, so the visible one is picked. They are sought as QObjects
    // because a popup is not an item.
    const auto dialogs = view.rootObject()->findChildren<QObject*>(QStringLiteral("inWindowFileDialog"));
    for (QObject* dialog : dialogs)
        if (dialog->property("visible").toBool())
            return dialog;
    return nullptr;
}

QQuickItem* fileDialogFormatBox(QQuickView& view)
{
    return findItem(view.contentItem(), "objectName", QStringLiteral("fileDialogFormatBox"));
}

QString shownFormat(QQuickView& view)
{
    QQuickItem* box = fileDialogFormatBox(view);
    return box ? box->property("displayText").toString() : QString();
}

QQuickItem* openFormatList(QQuickView& view)
{
    // findItem skips hidden items, so a closed list gives null; pickFormatWithPointer relies on
    // that to see it close.
    return findItem(view.contentItem(), "objectName", QStringLiteral("fileDialogFormatList"));
}

QStringList listedFiles(QQuickView& view)
{
    QStringList names;
    QQuickItem* list = findItem(view.contentItem(), "objectName", QStringLiteral("fileDialogList"));
    // An empty result stands for no dialog, a listing still running or an empty folder alike, so
    // callers that expect names have to wait for them.
    if (!list || list->property("listing").toBool())
        return names;
    // Every row, also those scrolled out of sight: the list's rows hold the names.
    auto* rows = list->property("contentItem").value<QQuickItem*>();
    for (QQuickItem* row : rows ? rows->childItems() : QList<QQuickItem*>())
        if (row->objectName() == "fileDialogRow" && row->isVisible())
            names.append(row->property("fileName").toString());
    names.sort();
    return names;
}

QStringList folderBarSteps(QQuickView& view)
{
    QStringList steps;
    QQuickItem* bar = findItem(view.contentItem(), "objectName", QStringLiteral("fileDialogFolderBar"));
    QList<QQuickItem*> pending{bar};
    std::vector<QQuickItem*> found;
    // Walks all descendants level by level, hidden ones included, unlike findItem. Without a bar
    // the list holds one null entry, which the test of bar keeps from being used.
    while (bar && !pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == "fileDialogFolderStep")
            found.push_back(item);
        pending += item->childItems();
    }
    // The order in the item tree need not be the order on screen, so the steps are sorted by their
    // left edge.
    std::sort(found.begin(), found.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({0, 0}).x() < b->mapToScene({0, 0}).x(); });
    for (QQuickItem* step : found)
        steps.append(step->property("text").toString());
    return steps;
}

bool pickFormatWithPointer(QQuickView& view, const QString& label)
{
    QQuickItem* box = fileDialogFormatBox(view);
    if (!box)
        return false;
    clickItem(view, box);
    QQuickItem* entry = nullptr;
    // List and entry are looked up anew at each try, so the click below uses the entry found by
    // the last one.
    const bool listed = waitUntil([&] {
        QQuickItem* list = openFormatList(view);
        entry = list ? findItem(list, [&](QQuickItem* item) {
            return item->objectName() == "fileDialogFormatEntry" && item->property("text").toString() == label;
        })
                     : nullptr;
        // The list has opened fully: its entries no longer move.
        return entry && list->window() && waitFrames(view, 2);
    });
    if (!listed)
        return false;
    clickItem(view, entry);
    // The pick counts only once the list has closed again.
    return waitUntil([&] { return !openFormatList(view); });
}

namespace {

bool coveredBy(QQuickItem* item, QQuickView& view, QPoint point)
{
    // The viewport is left out with all its children, since it is the view that a panel would
    // cover.
    if (!item->isVisible() || item == viewportItem(view))
        return false;
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // An item that spans the whole window is not a panel itself; only its children are tested.
    // Others are widened by 12 pixels for the shadow: a panel with its corner at (100, 100) also
    // covers (90, 95).
    if (!area.contains(QRectF(QPointF(0, 0), QSizeF(view.size()))) && area.adjusted(-12, -12, 12, 12).contains(point))
        return true;
    // Some panels are sized by their children only.
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(),
                       [&](QQuickItem* child) { return coveredBy(child, view, point); });
}

} // namespace

bool coveredByAPanel(QQuickView& view, const QPoint& point)
{
    return coveredBy(view.rootObject(), view, point);
}

QRgb themeColour(QQuickView& view, const char* name)
{
    // Evaluated in the root's context, where the name Style must resolve.
    QQmlExpression expression(qmlContext(view.rootObject()), view.rootObject(), QString("Style.") + name);
    const QVariant colour = expression.evaluate();
    // A missing property evaluates to undefined without an error, so the type is checked as well.
    // The 0 returned on failure differs from a real black, which rgb() gives with full alpha as
    // 0xff000000.
    if (expression.hasError() || !colour.canConvert<QColor>()) {
        ADD_FAILURE() << "the theme has no colour " << name;
        return 0;
    }
    return colour.value<QColor>().rgb();
}

std::vector<std::pair<int, QString>> panelMessages(QQuickView& view)
{
    std::vector<std::pair<int, QString>> messages;
    auto* panel = qobject_cast<QQuickItem*>(named(view, "message_panel"));
    if (!panel)
        return messages;
    std::vector<QQuickItem*> elements;
    // Only message elements have a severity property; other children of the panel yield an invalid
    // value and are skipped.
    for (QQuickItem* child : panel->childItems())
        if (child->property("severity").isValid())
            elements.push_back(child);
    // Sorted from the top by targetY, because the order of the children is not relied on.
    std::sort(elements.begin(), elements.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->property("targetY").toInt() < b->property("targetY").toInt(); });
    for (QQuickItem* element : elements)
        messages.emplace_back(element->property("severity").toInt(), element->property("message").toString());
    return messages;
}

bool hasMessage(QQuickView& view, int severity, const QString& text)
{
    const auto messages = panelMessages(view);
    return std::any_of(messages.begin(), messages.end(),
                       [&](const auto& message) { return message.first == severity && message.second == text; });
}

QQuickItem* openStashAt(QQuickView& view, const QString& sceneId)
{
    auto* sidebar = qobject_cast<QQuickItem*>(named(view, "sidebar"));
    QObject* dashboard = named(view, "dashboard");
    QQuickItem* entry = sidebar ? findItem(sidebar, "label", QStringLiteral("Stash")) : nullptr;
    if (!entry || !dashboard)
        return nullptr;
    clickItem(view, entry);
    // Opacity reaches exactly 1.0 only when the fade has ended; clicking or reading tiles earlier
    // would meet a half-open Stash.
    if (!waitUntil([&] { return dashboard->property("opacity").toDouble() == 1.0; }, 15000))
        return nullptr;
    // The tiles are made anew at each opening.
    QVariant tiles = dashboard->property("sceneElements");
    // A JavaScript array held in a QML property can arrive wrapped in a QJSValue, which toList
    // would turn into an empty list, so it is unwrapped first.
    if (tiles.canConvert<QJSValue>())
        tiles = tiles.value<QJSValue>().toVariant();
    for (const QVariant& element : tiles.toList()) {
        auto* tile = qobject_cast<QQuickItem*>(element.value<QObject*>());
        if (tile && tile->property("uuid").toString() == sceneId)
            return tile;
    }
    return nullptr;
}

bool switchSceneInStash(QQuickView& view, const QString& sceneId)
{
    QQuickItem* tile = openStashAt(view, sceneId);
    if (!tile)
        return false;
    clickItem(view, tile);
    // Not null here: openStashAt returns a tile only when the dashboard exists.
    QObject* dashboard = named(view, "dashboard");
    return waitUntil([&] { return !dashboard->property("visible").toBool(); }, 15000);
}

QQuickItem* channelTile(QQuickView& view, int channel)
{
    QObject* list = named(view, "uvChannelList");
    const QVariantList tiles = list ? list->property("uvChannelItems").toList() : QVariantList();
    // The channel is the position in the list and must not be negative; one past the end gives
    // null.
    return channel < tiles.size() ? qobject_cast<QQuickItem*>(tiles.at(channel).value<QObject*>()) : nullptr;
}

void clickChannelTile(QQuickView& view, int channel)
{
    QQuickItem* tile = channelTile(view, channel);
    QQuickItem* preview = tile ? tile->findChild<QQuickItem*>(QStringLiteral("previewArea")) : nullptr;
    if (!preview) {
        ADD_FAILURE() << "no preview of channel " << channel;
        return;
    }
    // Aimed at the middle of the preview, which need not be the middle of the tile.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, middleOf(preview));
}

std::vector<int> channelsMarkedShown(QQuickView& view)
{
    std::vector<int> shownChannels;
    // Asks for all eight channels, 0 to 7, and passes over those without a tile, so the result is
    // in ascending order.
    for (int channel = 0; channel < 8; ++channel)
        if (QQuickItem* tile = channelTile(view, channel); tile && tile->property("active").toBool())
            shownChannels.push_back(channel);
    return shownChannels;
}

