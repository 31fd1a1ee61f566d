// The outliner's operations on the scene store: order, groups, selection and hiding.
//
// A group g is its parent (id g, groupId g) followed by its members (groupId g) as one block of
// the order. Every operation keeps the blocks contiguous, also for drops the outliner sends with
// stale or awkward ids, since a broken block would make later moves cut the wrong objects.

#include <algorithm>
#include <deque>
#include <map>
#include <numeric>

#include <QmlObjectData.h>

#include "SceneStorage.h"
#include "Settings.h"

namespace {

// The largest unsigned value stands for "none" in index results. Many functions below also use an
// object's id directly as its index into the list, so they rely on the two being equal.
constexpr unsigned noObject = ~0u;

// Object indices sorted by position. Ties (which a consistent scene never has) fall back to the
// index, so even a damaged order yields every object exactly once.
std::vector<std::size_t> orderOf(const SceneUVDataStorage& list)
{
    // order[p] is the index of the object at position p: the sort indices 2, 0, 1 give the order
    // 1, 2, 0.
    std::vector<std::size_t> order(list.numMeshes());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return list[a].sortIndex < list[b].sortIndex; });
    return order;
}

std::vector<std::size_t> positionsOf(const std::vector<std::size_t>& order)
{
    // The inverse of orderOf, giving the position of each object index: the order 1, 2, 0 becomes
    // the positions 2, 0, 1.
    std::vector<std::size_t> positions(order.size());
    for (std::size_t p = 0; p < order.size(); ++p)
        positions[order[p]] = p;
    return positions;
}

void renumber(SceneUVDataStorage& list, const std::vector<std::size_t>& order)
{
    // Writes gapless sort indices from 0, which also removes ties. The order must hold every
    // object index once, since an object left out would keep its old number.
    for (std::size_t p = 0; p < order.size(); ++p)
        list[order[p]].sortIndex = static_cast<std::int32_t>(p);
}

// The index of the object whose id is objectId, or noObject.
unsigned indexOfId(const SceneUVDataStorage& list, int objectId)
{
    // A record without an object has the id -1, so a negative id must not be searched for.
    if (objectId < 0)
        return noObject;
    for (std::size_t i = 0; i < list.numMeshes(); ++i)
        if (list[i].id == objectId)
            return static_cast<unsigned>(i);
    return noObject;
}

bool validIndex(const SceneUVDataStorage& list, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < list.numMeshes();
}

unsigned countGroup(const SceneUVDataStorage& list, int groupId)
{
    // The parent counts too, because it carries its own id as group id. Passing -1 would count the
    // ungrouped objects, so callers rule that out first.
    unsigned count = 0;
    for (std::size_t i = 0; i < list.numMeshes(); ++i)
        if (list[i].groupId == groupId)
            ++count;
    return count;
}

// Dissolves group groupId when no more than its parent carries its id.
void dissolveIfParentAlone(SceneUVDataStorage& list, int groupId)
{
    // This also turns away -1, so callers may pass the group id of an ungrouped object.
    if (!validIndex(list, groupId))
        return;
    MeshDataStorage& parent = list[static_cast<std::size_t>(groupId)];
    // The first test keeps an object that is no group parent from losing its own membership.
    if (parent.groupId == groupId && countGroup(list, groupId) <= 1)
        parent.groupId = -1;
}

bool isMemberOfOtherGroup(const MeshDataStorage& object)
{
    // True for a member that is not its group's parent. Whether that group differs from the moved
    // object's is for the caller to compare.
    return object.groupId != -1 && object.groupId != object.id;
}

QmlObjectData makeRow(const MeshDataStorage& object, const ObjectSettings& settings)
{
    return QmlObjectData(object.id, object.groupId, object.sortIndex, QString::fromUtf8(object.name),
                         QString::number(settings.sourceMapChannel), QString::number(settings.targetMapChannel),
                         object.selected, object.hidden, object.groupFiltered);
}

} // namespace

std::vector<QmlObjectData> SceneStorage::getObjectDataList(const uuids::uuid& id)
{
    SceneContainer* scene = findScene(id);
    if (!scene)
        return {};
    const SceneSettings& settings = Settings::get().accessSceneSettings(id);
    std::vector<QmlObjectData> rows;
    rows.reserve(scene->meshes.numMeshes());
    // Rows follow the outliner order, but the settings are looked up by object index, which a move
    // does not change.
    for (std::size_t index : orderOf(scene->meshes))
        rows.push_back(makeRow(scene->meshes[index], settings.readObjectSettings(index)));
    return rows;
}

// Cuts count consecutive positions, starting at the object, and puts them in front of the target,
// or at the end for -1. It does not look at groups: the caller must pass the size of the whole
// block when a group parent moves. An id that is not found leaves the order alone.
void SceneStorage::moveObjects(int objectId, int targetId, unsigned count, SceneUVDataStorage& list)
{
    const std::size_t n = list.numMeshes();
    if (n == 0 || count == 0)
        return;
    const unsigned objectIndex = indexOfId(list, objectId);
    const unsigned targetIndex = targetId == -1 ? noObject : indexOfId(list, targetId);
    if (objectIndex == noObject || (targetId != -1 && targetIndex == noObject))
        return;

    std::vector<std::size_t> order = orderOf(list);
    const std::vector<std::size_t> positions = positionsOf(order);
    const std::size_t from = positions[objectIndex];
    const std::size_t to = targetIndex == noObject ? n : positions[targetIndex];
    // A block that would reach past the end means that count does not fit the order, so nothing is
    // cut.
    if (from + count > n)
        return;
    // The target lies in the block or right behind it, so the block is already in place. Past this
    // test, a target behind the block is more than count positions after from.
    if (from <= to && to <= from + count)
        return;

    std::vector<std::size_t> block(order.begin() + static_cast<std::ptrdiff_t>(from),
                                   order.begin() + static_cast<std::ptrdiff_t>(from + count));
    order.erase(order.begin() + static_cast<std::ptrdiff_t>(from),
                order.begin() + static_cast<std::ptrdiff_t>(from + count));
    // Cutting the block shifts everything behind it forward by count. In A B C D E, moving B C in
    // front of E has from 1 and to 4; after the cut A D E remains, and inserting at 4 - 2 = 2
    // gives A D B C E.
    const std::size_t insertAt = to > from ? to - count : to;
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(insertAt), block.begin(), block.end());
    renumber(list, order);
}

// Decides the membership before the object is moved. It stays in the group only when dropped in
// front of another member; in front of the parent it would land outside the block, and with the
// target -1 it goes to the end of the list, so in both cases it leaves.
void SceneStorage::ungroupOnMove(const uuids::uuid& id, MeshDataStorage& object, int targetId)
{
    SceneUVDataStorage& list = getUVStorage(id);
    const int group = object.groupId;
    bool staysInGroup = false;
    if (validIndex(list, targetId)) {
        const MeshDataStorage& target = list[static_cast<std::size_t>(targetId)];
        staysInGroup = target.groupId == group && target.id != group;
    }
    if (!staysInGroup)
        object.groupId = -1;
    // Must follow the reset above, so that the count no longer includes an object that has left.
    if (group != -1)
        dissolveIfParentAlone(list, group);
}

// Returns the index of the object that follows the group's last position, from which callers read
// the id. A group at the very end gives noObject, which they turn into the target -1, "append".
unsigned SceneStorage::getIdOfFirstPastGroup(SceneUVDataStorage& list, int groupId)
{
    const std::size_t n = list.numMeshes();
    if (n < 1)
        return noObject;
    const std::vector<std::size_t> order = orderOf(list);
    const std::vector<std::size_t> positions = positionsOf(order);
    bool found = false;
    std::size_t last = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The second test includes the parent by its index, even if it does not carry the group
        // id.
        if (list[i].groupId == groupId || static_cast<int>(i) == groupId) {
            last = std::max(last, positions[i]);
            found = true;
        }
    }
    if (!found || last + 1 >= n)
        return noObject;
    return static_cast<unsigned>(order[last + 1]);
}

void SceneStorage::ungroupIfEmtpy(const uuids::uuid& id, int groupId)
{
    if (groupId == -1)
        return;
    dissolveIfParentAlone(getUVStorage(id), groupId);
}

// Moves an object, or a whole group when the object is its parent, in front of the target.
// Membership is settled first, then the target is adjusted, and the order changes last. Invalid
// ids change nothing and return the current rows.
std::vector<QmlObjectData> SceneStorage::sortMoveObject(const uuids::uuid& id, int objectId, int targetId)
{
    SceneContainer* scene = findScene(id);
    if (!scene)
        return {};
    SceneUVDataStorage& list = scene->meshes;
    if (!validIndex(list, objectId) || targetId < -1 || targetId >= static_cast<int>(list.numMeshes()))
        return getObjectDataList(id);

    MeshDataStorage& object = list[static_cast<std::size_t>(objectId)];
    unsigned count = 1;
    // A parent takes its members along, which works because they follow it as one block. A single
    // member moves alone and may leave its group here, which the comparison with the target's
    // group below depends on.
    if (object.groupId != -1 && object.groupId == object.id)
        count = countGroup(list, object.groupId);
    else if (object.groupId != -1)
        ungroupOnMove(id, object, targetId);

    // A drop between two members of another group would leave an intruder inside that group's
    // block: such a drop lands right after the block instead.
    if (targetId >= 0) {
        const MeshDataStorage& target = list[static_cast<std::size_t>(targetId)];
        // Dropping in front of another group's parent needs no correction, since that place is
        // still outside the block. If the object itself is the first one past the group, it
        // becomes its own target and moveObjects leaves it there.
        if (isMemberOfOtherGroup(target) && target.groupId != object.groupId) {
            const unsigned past = getIdOfFirstPastGroup(list, target.groupId);
            targetId = past == noObject ? -1 : list[past].id;
        }
    }

    moveObjects(objectId, targetId, count, list);
    return getObjectDataList(id);
}

// Makes the object the last member of the parent's group, creating the group if needed. With the
// ungrouped objects 0 1 2 3, dropping 3 onto 0 gives the order 0 3 1 2.
std::vector<QmlObjectData> SceneStorage::sortGroupObject(const uuids::uuid& id, int objectId, int parentId)
{
    SceneContainer* scene = findScene(id);
    if (!scene)
        return {};
    SceneUVDataStorage& list = scene->meshes;
    if (!validIndex(list, objectId) || !validIndex(list, parentId))
        return getObjectDataList(id);

    // Dropped onto a member: the object joins that member's group (groups are one level deep).
    if (isMemberOfOtherGroup(list[static_cast<std::size_t>(parentId)]))
        parentId = list[static_cast<std::size_t>(parentId)].groupId;
    MeshDataStorage& object = list[static_cast<std::size_t>(objectId)];
    // A group parent cannot become a member, nor can an object group with itself.
    if (!validIndex(list, parentId) || objectId == parentId || (object.groupId != -1 && object.groupId == object.id))
        return getObjectDataList(id);

    // Marks the parent as a group; this changes nothing if it already was one.
    list[static_cast<std::size_t>(parentId)].groupId = parentId;
    // The end of the group must be found before the object takes the group id. Otherwise an object
    // further down would count as the group's last member and would not be moved up to the block.
    const unsigned past = getIdOfFirstPastGroup(list, parentId);
    const int target = past == noObject ? -1 : list[past].id;

    const int oldGroup = object.groupId;
    object.groupId = parentId;
    // Runs once the object carries its new group id, so the old group is counted without it.
    if (oldGroup != -1 && oldGroup != parentId)
        dissolveIfParentAlone(list, oldGroup);

    moveObjects(objectId, target, 1, list);
    return getObjectDataList(id);
}

// Restores the order by id while keeping the groups: the map sorts by the parent's id, or by the
// object's own id when it has no group. With the ids 0 to 3 and object 3 in group 1, the result is
// 0 1 3 2.
std::vector<QmlObjectData> SceneStorage::sortDefault(const uuids::uuid& id)
{
    SceneContainer* scene = findScene(id);
    if (!scene)
        return {};
    SceneUVDataStorage& list = scene->meshes;
    std::map<std::int32_t, std::deque<std::size_t>> byGroup;
    for (std::size_t i = 0; i < list.numMeshes(); ++i) {
        const MeshDataStorage& object = list[i];
        if (object.groupId == -1)
            byGroup[object.id].push_back(i);
        else if (object.groupId == object.id)
            byGroup[object.groupId].push_front(i);
        else
            byGroup[object.groupId].push_back(i);
    }
    std::vector<std::size_t> order;
    order.reserve(list.numMeshes());
    for (const auto& [key, members] : byGroup)
        order.insert(order.end(), members.begin(), members.end());
    renumber(list, order);
    return getObjectDataList(id);
}

std::vector<QmlObjectData> SceneStorage::invertObjectSelection(const uuids::uuid& id)
{
    SceneContainer* scene = findScene(id);
    if (!scene)
        return {};
    // Hidden and filtered objects are flipped as well.
    for (std::size_t i = 0; i < scene->meshes.numMeshes(); ++i)
        scene->meshes[i].selected = !scene->meshes[i].selected;
    return getObjectDataList(id);
}

std::vector<QmlObjectData> SceneStorage::adjustObjectSelection(const uuids::uuid& id, unsigned index, bool additive)
{
    SceneContainer* scene = findScene(id);
    if (!scene)
        return {};
    SceneUVDataStorage& list = scene->meshes;
    for (std::size_t i = 0; i < list.numMeshes(); ++i) {
        // The named object toggles in both modes, so choosing the only selected object again
        // clears the selection. Without additive, an index past the list deselects everything.
        if (i == index)
            list[i].selected = !list[i].selected;
        else if (!additive)
            list[i].selected = false;
    }
    return getObjectDataList(id);
}

std::vector<QmlObjectData> SceneStorage::adjustShiftSelection(const uuids::uuid& id, unsigned first, unsigned second)
{
    SceneContainer* scene = findScene(id);
    if (!scene)
        return {};
    SceneUVDataStorage& list = scene->meshes;
    // A stale index from the user interface names no object: nothing to select a range from.
    if (first >= list.numMeshes() || second >= list.numMeshes())
        return getObjectDataList(id);
    // The range runs over positions, not indices, so it matches the rows as shown. In the order 2
    // 0 1, the range from 2 to 0 selects those two and leaves out 1.
    const std::vector<std::size_t> positions = positionsOf(orderOf(list));
    // Taking the smaller and the larger position lets the range be drawn upwards or downwards.
    const std::size_t lo = std::min(positions[first], positions[second]);
    const std::size_t hi = std::max(positions[first], positions[second]);
    // Every object is assigned, so the range replaces the earlier selection instead of adding to
    // it.
    for (std::size_t i = 0; i < list.numMeshes(); ++i)
        list[i].selected = positions[i] >= lo && positions[i] <= hi;
    return getObjectDataList(id);
}

std::vector<QmlObjectData> SceneStorage::selectByModification(const uuids::uuid& id, unsigned channel)
{
    SceneContainer* scene = findScene(id);
    if (!scene)
        return {};
    // A channel number past the slots leaves the selection as it is, whereas an object that lacks
    // a valid channel is deselected.
    if (channel < MeshDataStorage::numMapChannels) {
        for (std::size_t i = 0; i < scene->meshes.numMeshes(); ++i) {
            MeshDataStorage& object = scene->meshes[i];
            if (channel >= object.uvChannels.size()) {
                object.selected = false;
                continue;
            }
            UVChannelStorage& ch = object.uvChannels[channel];
            // The flag is read under the channel's lock because a packing job may be writing the
            // channel. The lock is released before the next object's channel is locked.
            std::lock_guard lock(ch);
            object.selected = ch.modified;
        }
    }
    return getObjectDataList(id);
}

std::vector<QmlObjectData> SceneStorage::hideSelected(const uuids::uuid& id, bool state, bool unhideAll)
{
    SceneContainer* scene = findScene(id);
    if (!scene)
        return {};
    for (std::size_t i = 0; i < scene->meshes.numMeshes(); ++i) {
        MeshDataStorage& object = scene->meshes[i];
        // With unhideAll, state and selection do not matter. Otherwise state true hides the
        // selected objects and false hides the unselected ones; objects that are already hidden
        // stay so.
        if (unhideAll)
            object.hidden = false;
        else if (object.selected == state)
            object.hidden = true;
    }
    return getObjectDataList(id);
}
