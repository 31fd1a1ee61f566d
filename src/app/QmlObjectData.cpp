/*
 * Holds one outliner row and passes its three flags on to the document. Descriptive fields go
 * through assignChanged and notify only on a real change, while the flag setters look up the
 * object by the row's id in the active scene and write there too. The lookup is repeated on each
 * write, so a row follows whichever scene is active at that moment.
 */
#include "QmlObjectData.h"

#include <ActiveSceneState.h>
#include <SceneStorage.h>

namespace {

// The row's flags mirror the document; an id that names no object of the active scene (a stale row,
// no active scene) changes only the row, never the store's "no object" record.
MeshDataStorage* objectOfActiveScene(int id)
{
    const uuids::uuid& scene = ActiveSceneState::get().getActiveSceneId();
    SceneStorage& store = SceneStorage::get();
    // The sign is tested before the cast, because -1, the id of a default row, would turn into
    // 4294967295.
    if (id < 0 || static_cast<unsigned>(id) >= store.getNumObjects(scene))
        return nullptr;
    // Points into the store; the flag setters use it at once and no row keeps it.
    return &store.getMeshStorage(scene, static_cast<unsigned>(id));
}

// Stores `value` and says whether the field changed, so that a setter notifies only then.
template <typename T>
bool assignChanged(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

QmlObjectData::QmlObjectData(int id, int groupId, int sortIndex, QString name, QString source,
                             QString target, bool selected, bool hidden, bool groupFiltered)
    : id(id), groupId(groupId), sortIndex(sortIndex), name(std::move(name)), source(std::move(source)),
      target(std::move(target)), selected(selected), hidden(hidden), groupFiltered(groupFiltered)
{
}

// The QObject base starts fresh, without the source's parent or connections.
QmlObjectData::QmlObjectData(const QmlObjectData& other) : QObject()
{
    copyFields(other);
}

QmlObjectData& QmlObjectData::operator=(const QmlObjectData& other)
{
    if (this != &other)
        copyFields(other);
    return *this;
}

// Shared by the copy constructor and the assignment, so a new field must be added here or copies
// lose it. It emits no signals.
void QmlObjectData::copyFields(const QmlObjectData& other)
{
    id = other.id;
    groupId = other.groupId;
    sortIndex = other.sortIndex;
    name = other.name;
    source = other.source;
    target = other.target;
    selected = other.selected;
    hidden = other.hidden;
    groupFiltered = other.groupFiltered;
}

// Later flag writes go to the object with the new id; flags already written to the old one stay
// there.
void QmlObjectData::setId(int value)
{
    if (assignChanged(id, value))
        emit idChanged();
}

void QmlObjectData::setGroupId(int value)
{
    if (assignChanged(groupId, value))
        emit groupIdChanged();
}

void QmlObjectData::setSortIndex(int value)
{
    if (assignChanged(sortIndex, value))
        emit sortIndexChanged();
}

void QmlObjectData::setName(const QString& value)
{
    if (assignChanged(name, value))
        emit nameChanged();
}

void QmlObjectData::setSource(const QString& value)
{
    if (assignChanged(source, value))
        emit sourceChanged();
}

void QmlObjectData::setTarget(const QString& value)
{
    if (assignChanged(target, value))
        emit targetChanged();
}

// The object is written even if the row already held this value, which brings a differing object
// back in line.
void QmlObjectData::setSelected(bool value)
{
    selected = value;
    if (MeshDataStorage* object = objectOfActiveScene(id))
        object->selected = value;
}

void QmlObjectData::setHidden(bool value)
{
    hidden = value;
    if (MeshDataStorage* object = objectOfActiveScene(id))
        object->hidden = value;
}

void QmlObjectData::setGroupFiltered(bool value)
{
    groupFiltered = value;
    if (MeshDataStorage* object = objectOfActiveScene(id))
        object->groupFiltered = value;
}
