/*
 * Passes calls from the application core to QML as signals and context properties, and outliner
 * edits to the scene storage. Lists go through publish, which copies the rows into new objects and
 * puts them under a fixed property name. The slots that edit the outliner hand the active scene's
 * id to SceneStorage and publish the object list it returns, so the display follows the stored
 * state. Progress and notification texts pass through rewriteForUser before they are emitted.
 */
#include "Signaling.h"

#include "Options.h"

#include <ErrorMessageParser.h>
#include <ActiveSceneState.h>
#include <SceneStorage.h>

#include <QList>
#include <QQmlContext>
#include <QQmlEngine>

#include <cstring>
#include <filesystem>
#include <system_error>

Signaling signaling;

Signaling::~Signaling() = default;

template <typename Row>
void Signaling::publish(std::vector<std::unique_ptr<Row>>& rows, const std::vector<Row>& list, const char* name)
{
    // The user interface may still hold the rows it was given: the new list is made of new rows, and
    // the old ones are deleted by the event loop only after the user interface has the new list.
    std::vector<std::unique_ptr<Row>> fresh;
    // The member vector passed as rows owns the objects; model only carries plain pointers to them
    // for QML.
    fresh.reserve(list.size());
    QList<QObject*> model;
    model.reserve(static_cast<qsizetype>(list.size()));
    for (const Row& row : list) {
        fresh.push_back(std::make_unique<Row>(row));
        // The unique_ptr stays the only owner: with CppOwnership the QML garbage collector leaves
        // the row alone, which rules out a double delete.
        QQmlEngine::setObjectOwnership(fresh.back().get(), QQmlEngine::CppOwnership);
        model.append(fresh.back().get());
    }
    // Without a context the rows are still stored but QML is told nothing, and setContext does not
    // publish them later, so the context has to be set before the first list.
    if (context)
        context->setContextProperty(QString::fromLatin1(name), QVariant::fromValue(model));
    // release() comes first because the assignment below destroys the old unique_ptrs, which would
    // delete the rows at once. After this loop they hold null and deleteLater alone frees the
    // objects.
    for (std::unique_ptr<Row>& old : rows)
        old.release()->deleteLater();
    // Moving the vector leaves the rows at their heap addresses, so the pointers already given to
    // QML stay valid.
    rows = std::move(fresh);
}

void Signaling::emitUpdateMatcapsModel(const std::vector<QmlMatcapData>& list)
{
    publish(matcaps, list, "matcapsModel");
}

void Signaling::emitUpdateObjectsList(const std::vector<QmlObjectData>& list)
{
    publish(objects, list, "objectsModel");
}

void Signaling::emitUpdateScenesList(const std::vector<QmlSceneData>& list)
{
    publish(scenes, list, "scenesModel");
}

QString Signaling::rewriteForUser(std::string text) const
{
    // The active scene is looked up at the time of the call, so a later scene switch does not
    // alter the text.
    return rewriteForUser(ActiveSceneState::get().getActiveSceneId(), std::move(text));
}

QString Signaling::rewriteForUser(const uuids::uuid& scene, std::string text) const
{
    ErrorMessageParser::parse(scene, text);
    // The length is measured up to the first NUL: "ab\0cd" becomes "ab", where size() would carry
    // the NUL and the rest into the QString.
    return QString::fromUtf8(text.c_str(), static_cast<qsizetype>(std::strlen(text.c_str())));
}

void Signaling::emitFileLoadCompleted(bool success, const QString& path, const QString& sceneId)
{
    emit fileLoadCompleted(QVariant(success), QVariant(path), QVariant(sceneId));
}

void Signaling::emitSwitchSceneCompleted(const QString& sceneId)
{
    emit switchSceneCompleted(QVariant(sceneId));
}

void Signaling::emitAllScenesUnloaded()
{
    // Both models are emptied before the signal, so a handler of allScenesUnloaded running on the
    // GUI thread already finds no rows.
    emitUpdateScenesList({});
    emitUpdateObjectsList({});
    emit allScenesUnloaded();
}

void Signaling::emitProgressUpdate(unsigned int type, double progress, std::string statusText)
{
    emitProgressUpdate(ActiveSceneState::get().getActiveSceneId(), type, progress, std::move(statusText));
}

void Signaling::emitProgressUpdate(const uuids::uuid& scene, unsigned int type, double progress,
                                   std::string statusText)
{
    // The text is rewritten in the calling thread, so a queued signal carries the finished text.
    const QString text = rewriteForUser(scene, std::move(statusText));
    emit progressUpdate(static_cast<int>(type), QVariant(progress), QVariant(text));
}

void Signaling::emitUserNotification(int severity, std::string message)
{
    const QString text = rewriteForUser(std::move(message));
    emit userNotification(severity, QVariant(text));
}

void Signaling::emitUpdateUVIcons() { emit updateUVIcons(); }
void Signaling::emitUpdateThumbnails() { emit updateThumbnails(); }
void Signaling::emitObjectSelectionChanged() { emit objectSelectionChanged(); }
void Signaling::emitRequestMapChannelChange(int channel) { emit requestMapChange(channel); }
void Signaling::emitRequestShowBackdrop(bool show) { emit requestShowBackdrop(show); }
void Signaling::emitShowFileOpenDialog() { emit showFileOpenDialog(); }
void Signaling::emitShowFileSaveDialog() { emit showFileSaveDialog(); }
void Signaling::emitViewmodeChanged(bool isGeoMode) { emit viewModeChanged(isGeoMode); }
void Signaling::emitToggleDashboard() { emit toggleDashboard(); }
void Signaling::emitToggleOutliner() { emit toggleOutliner(); }
void Signaling::emitUpdateMatcapsMenu() { emit updateMatcapsMenu(); }

void Signaling::emitSwitchTheme()
{
    // Theme 0 stands in when the option has no value.
    emit switchTheme(Options::get().getOption("theme").value_or(0));
}

QVariant Signaling::fileExists(const QString& path)
{
    std::error_code error;
    // The error_code overload does not throw; a query that fails, for instance for lack of access,
    // is reported as false. A directory counts as existing too.
    const bool exists = std::filesystem::exists(std::filesystem::path(path.toStdString()), error);
    return QVariant(exists && !error);
}

void Signaling::moveOutlinerItem(int objectId, int targetId)
{
    // An item dropped on itself changes nothing and publishes nothing.
    if (objectId != targetId)
        emitUpdateObjectsList(SceneStorage::get().sortMoveObject(ActiveSceneState::get().getActiveSceneId(), objectId, targetId));
}

void Signaling::groupOutlinerItem(int objectId, int parentId)
{
    if (objectId != parentId)
        emitUpdateObjectsList(SceneStorage::get().sortGroupObject(ActiveSceneState::get().getActiveSceneId(), objectId, parentId));
}

void Signaling::sortOutlinerItems()
{
    emitUpdateObjectsList(SceneStorage::get().sortDefault(ActiveSceneState::get().getActiveSceneId()));
}

void Signaling::invertSelection()
{
    emitUpdateObjectsList(SceneStorage::get().invertObjectSelection(ActiveSceneState::get().getActiveSceneId()));
}

void Signaling::shiftSelect(int objectId, int shiftPartnerId)
{
    emitUpdateObjectsList(SceneStorage::get().adjustShiftSelection(ActiveSceneState::get().getActiveSceneId(),
                                                                   static_cast<unsigned>(objectId),
                                                                   static_cast<unsigned>(shiftPartnerId)));
}

void Signaling::selectModified(int channel)
{
    emitUpdateObjectsList(
        SceneStorage::get().selectByModification(ActiveSceneState::get().getActiveSceneId(), static_cast<unsigned>(channel)));
}

void Signaling::hideSelected()
{
    // One storage call serves three slots, told apart by its two flags: true, false here; false,
    // false in hideUnselected; false, true in unhideAll.
    emitUpdateObjectsList(SceneStorage::get().hideSelected(ActiveSceneState::get().getActiveSceneId(), true, false));
}

void Signaling::hideUnselected()
{
    emitUpdateObjectsList(SceneStorage::get().hideSelected(ActiveSceneState::get().getActiveSceneId(), false, false));
}

void Signaling::unhideAll()
{
    emitUpdateObjectsList(SceneStorage::get().hideSelected(ActiveSceneState::get().getActiveSceneId(), false, true));
}
