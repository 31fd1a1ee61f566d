/*
 * Drives the outliner's ordering, grouping, selection and hiding through SceneStorage and compares
 * the resulting rows and flags. An object's place is held in two fields: sortIndex, its position
 * in the list, and groupId, which is -1 or the id of the group's parent, the parent carrying its
 * own id. The fixture makes a fresh scene of five objects per test; setState writes those fields
 * directly, the store's calls change them, and order, groups and idsOf read them back. A
 * randomized test checks after each step that the two fields still agree.
 */
#include <map>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include <QmlObjectData.h>
#include <Settings.h>

#include "SceneFixtures.h"

namespace {

class Outliner : public ::testing::Test {
protected:
    void SetUp() override { scene = scenetest::makeScene(5); }
    // The store is a singleton, so the scene would outlive the test; TearDown runs even after a
    // fatal assertion in the test body.
    void TearDown() override { store().discardScene(scene); }

    static SceneStorage& store() { return SceneStorage::get(); }
    MeshDataStorage& object(unsigned i) { return store().getMeshStorage(scene, i); }

    // The object ids in outliner order, as the rows show them.
    static std::vector<int> idsOf(const std::vector<QmlObjectData>& rows)
    {
        std::vector<int> ids;
        for (const QmlObjectData& row : rows)
            ids.push_back(row.getId());
        return ids;
    }
    std::vector<int> order() { return idsOf(store().getObjectDataList(scene)); }
    std::vector<int> groups()
    {
        std::vector<int> result;
        for (unsigned i = 0; i < store().getNumObjects(scene); ++i)
            result.push_back(object(i).groupId);
        return result;
    }
    // Sets the order (ids from first to last) and the group ids by object index.
    void setState(const std::vector<int>& ids, const std::vector<int>& groupIds)
    {
        // Writes the fields directly, so a test can also build orders that break the group rules.
        // {0, 3, 1, 4, 2} puts object 3 at position 1; a list left empty leaves its field as it
        // was.
        for (std::size_t p = 0; p < ids.size(); ++p)
            object(static_cast<unsigned>(ids[p])).sortIndex = static_cast<int>(p);
        for (std::size_t i = 0; i < groupIds.size(); ++i)
            object(static_cast<unsigned>(i)).groupId = groupIds[i];
    }

    uuids::uuid scene;
};

} // namespace

TEST_F(Outliner, MovingObjectsAndNoOpMoves)
{
    // A moved object lands in front of its target, so 4 onto 1 goes between 0 and 1; target -1
    // means the end of the list.
    EXPECT_EQ(idsOf(store().sortMoveObject(scene, 4, 1)), (std::vector<int>{0, 4, 1, 2, 3}));
    EXPECT_EQ(idsOf(store().sortMoveObject(scene, 0, -1)), (std::vector<int>{4, 1, 2, 3, 0}));

    store().sortDefault(scene);
    EXPECT_EQ(idsOf(store().sortMoveObject(scene, 2, 3)), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(idsOf(store().sortMoveObject(scene, 2, 2)), (std::vector<int>{0, 1, 2, 3, 4}));
    // Arguments out of range change nothing and still return the list.
    for (auto [objectId, targetId] : {std::pair{-1, 0}, {5, 0}, {0, -2}, {0, 5}})
        EXPECT_EQ(idsOf(store().sortMoveObject(scene, objectId, targetId)), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(store().sortMoveObject(scenetest::newId(), 0, 1).empty());
}

TEST_F(Outliner, GroupingAndMovingGroups)
{
    // Grouping makes the target the parent: objects 1 and 4 both get group id 1, and 4 moves to
    // the place behind 1.
    EXPECT_EQ(idsOf(store().sortGroupObject(scene, 4, 1)), (std::vector<int>{0, 1, 4, 2, 3}));
    EXPECT_EQ(groups(), (std::vector<int>{-1, 1, -1, -1, 1}));
    EXPECT_EQ(idsOf(store().sortGroupObject(scene, 3, 1)), (std::vector<int>{0, 1, 4, 3, 2}));
    EXPECT_EQ(groups(), (std::vector<int>{-1, 1, -1, 1, 1}));

    // The parent takes its whole block along.
    EXPECT_EQ(idsOf(store().sortMoveObject(scene, 1, 0)), (std::vector<int>{1, 4, 3, 0, 2}));
    EXPECT_EQ(groups(), (std::vector<int>{-1, 1, -1, 1, 1}));
}

TEST_F(Outliner, MembersLeavingAndStaying)
{
    setState({0, 1, 4, 3, 2}, {-1, 1, -1, 1, 1});
    // Object 4 leaves the block and so loses its group id; 1 and 3 remain a group. Once 3 has left
    // too, the parent would be alone, and its own id is cleared as well.
    EXPECT_EQ(idsOf(store().sortMoveObject(scene, 4, -1)), (std::vector<int>{0, 1, 3, 2, 4}));
    EXPECT_EQ(groups(), (std::vector<int>{-1, 1, -1, 1, -1}));
    store().sortMoveObject(scene, 3, -1);
    EXPECT_EQ(groups(), (std::vector<int>{-1, -1, -1, -1, -1}));

    setState({0, 1, 4, 3, 2}, {-1, 1, -1, 1, 1});
    // In front of 4 is still inside the block 1, 4, 3, so the member is reordered and keeps its
    // group.
    EXPECT_EQ(idsOf(store().sortMoveObject(scene, 3, 4)), (std::vector<int>{0, 1, 3, 4, 2}));
    EXPECT_EQ(object(3).groupId, 1);

    setState({0, 1, 4, 3, 2}, {-1, 1, -1, 1, 1});
    // In front of the parent is outside the block, so the same object leaves the group here.
    EXPECT_EQ(idsOf(store().sortMoveObject(scene, 3, 1)), (std::vector<int>{0, 3, 1, 4, 2}));
    EXPECT_EQ(groups(), (std::vector<int>{-1, 1, -1, -1, 1}));
}

TEST_F(Outliner, DefaultOrderKeepsGroupsAtTheirParent)
{
    setState({0, 3, 1, 4, 2}, {-1, 1, -1, 1, 1});
    EXPECT_EQ(idsOf(store().sortDefault(scene)), (std::vector<int>{0, 1, 3, 4, 2}));

    setState({0, 3, 1, 4, 2}, {-1, 3, -1, 3, -1});
    // Member 1 has a lower id than its parent 3 and still follows it, which leaves 0 and 2 in
    // front.
    EXPECT_EQ(idsOf(store().sortDefault(scene)), (std::vector<int>{0, 2, 3, 1, 4}));
    EXPECT_EQ(groups(), (std::vector<int>{-1, 3, -1, 3, -1}));
}

TEST_F(Outliner, DropsBetweenMembersLandAfterTheGroup)
{
    // Group 1 = A1, A4, A3. An outsider dropped onto A4 (between A1 and A4) must not split it.
    setState({0, 1, 4, 3, 2}, {-1, 1, -1, 1, 1});
    EXPECT_EQ(idsOf(store().sortMoveObject(scene, 0, 4)), (std::vector<int>{1, 4, 3, 0, 2}));
    EXPECT_EQ(object(0).groupId, -1);

    // A whole group dropped inside another group lands after that group as well.
    setState({0, 2, 1, 4, 3}, {0, 1, 0, -1, 1});  // group 0 = A0, A2; group 1 = A1, A4
    EXPECT_EQ(idsOf(store().sortMoveObject(scene, 0, 4)), (std::vector<int>{1, 4, 0, 2, 3}));

    // A member of one group dropped between members of another leaves its group and the block.
    setState({0, 2, 1, 4, 3}, {0, 1, 0, 1, 1});  // group 0 = A0, A2; group 1 = A1, A4, A3
    EXPECT_EQ(idsOf(store().sortMoveObject(scene, 2, 3)), (std::vector<int>{0, 1, 4, 3, 2}));
    // Group 0 was A0 and A2; without A2 its parent is alone, so its group id becomes -1.
    EXPECT_EQ(groups(), (std::vector<int>{-1, 1, -1, 1, 1}));

    // The next move of the parent still carries exactly its own block.
    EXPECT_EQ(idsOf(store().sortMoveObject(scene, 1, 0)), (std::vector<int>{1, 4, 3, 0, 2}));
}

TEST_F(Outliner, GroupingRefusesParentsAndJoinsTheGroupOfAMember)
{
    setState({0, 1, 4, 2, 3}, {-1, 1, -1, -1, 1});  // group 1 = A1, A4
    // Dropping onto a member joins that member's group, at the end of its block.
    EXPECT_EQ(idsOf(store().sortGroupObject(scene, 2, 4)), (std::vector<int>{0, 1, 4, 2, 3}));
    EXPECT_EQ(groups(), (std::vector<int>{-1, 1, 1, -1, 1}));
    // A parent is not made a member, and nothing groups with itself.
    EXPECT_EQ(idsOf(store().sortGroupObject(scene, 1, 0)), (std::vector<int>{0, 1, 4, 2, 3}));
    EXPECT_EQ(idsOf(store().sortGroupObject(scene, 3, 3)), (std::vector<int>{0, 1, 4, 2, 3}));
    EXPECT_EQ(groups(), (std::vector<int>{-1, 1, 1, -1, 1}));
    // Moving a member into another group dissolves a group left with its parent alone.
    store().sortGroupObject(scene, 0, 3);
    // The call before made 3 the parent of 0; when 0 goes on to group 1, 3 is left alone.
    store().sortGroupObject(scene, 0, 1);
    EXPECT_EQ(object(3).groupId, -1);
}

TEST_F(Outliner, StaleIndicesChangeNothing)
{
    object(0).selected = true;
    for (auto [a, b] : {std::pair{9u, 1u}, {1u, 9u}, {~0u, 0u}})
        store().adjustShiftSelection(scene, a, b);
    EXPECT_EQ(store().getObjectSelectionList(scene, false), (std::vector<std::uint8_t>{1, 0, 0, 0, 0}));

    // A block reaching past the order is not cut.
    SceneStorage::moveObjects(3, 0, 4, store().getUVStorage(scene));
    SceneStorage::moveObjects(0, 3, 0, store().getUVStorage(scene));
    SceneStorage::moveObjects(7, 0, 1, store().getUVStorage(scene));
    EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3, 4}));

    // A damaged order still lists every object exactly once.
    object(2).sortIndex = 99;
    object(3).sortIndex = 0;
    const std::vector<int> ids = order();
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(Outliner, Selection)
{
    // The order is reversed, so object 3 stands at position 1 and object 1 at position 3; the
    // range takes in 3, 2 and 1 from either end.
    setState({4, 3, 2, 1, 0}, {});
    store().adjustShiftSelection(scene, 3, 1);
    const auto forward = store().getObjectSelectionList(scene, false);
    store().adjustShiftSelection(scene, 1, 3);
    EXPECT_EQ(store().getObjectSelectionList(scene, false), forward);
    EXPECT_EQ(forward, (std::vector<std::uint8_t>{0, 1, 1, 1, 0}));
    // The range follows positions, not ids.
    store().adjustShiftSelection(scene, 4, 2);
    EXPECT_EQ(store().getObjectSelectionList(scene, false), (std::vector<std::uint8_t>{0, 0, 1, 1, 1}));

    store().invertObjectSelection(scene);
    EXPECT_EQ(store().getObjectSelectionList(scene, false), (std::vector<std::uint8_t>{1, 1, 0, 0, 0}));

    store().adjustObjectSelection(scene, 3, true);
    EXPECT_EQ(store().getObjectSelectionList(scene, false), (std::vector<std::uint8_t>{1, 1, 0, 1, 0}));
    // True added object 3 to the selection. False on object 0, itself already selected, clears the
    // whole selection instead of keeping 0.
    store().adjustObjectSelection(scene, 0, false);
    EXPECT_EQ(store().getObjectSelectionList(scene, false), (std::vector<std::uint8_t>{0, 0, 0, 0, 0}));
    store().adjustObjectSelection(scene, 0, false);
    store().adjustObjectSelection(scene, ~0u, false);
    EXPECT_EQ(store().getObjectSelectionList(scene, false), (std::vector<std::uint8_t>{0, 0, 0, 0, 0}));
}

TEST_F(Outliner, SelectByModificationAndHiding)
{
    object(1).uvChannels[2].modified = true;
    object(3).uvChannels[2].modified = true;
    object(0).selected = true;
    // Channel 8 leaves the old selection in place; channel 2 below replaces it with objects 1 and
    // 3.
    store().selectByModification(scene, 8);
    EXPECT_EQ(store().getObjectSelectionList(scene, false), (std::vector<std::uint8_t>{1, 0, 0, 0, 0}));
    store().selectByModification(scene, 2);
    EXPECT_EQ(store().getObjectSelectionList(scene, false), (std::vector<std::uint8_t>{0, 1, 0, 1, 0}));

    // The first flag picks the side to hide: true hides the selected objects, false the unselected
    // ones. The second flag set to true shows everything again. In the visibility list 1 means
    // visible.
    store().hideSelected(scene, true, false);
    EXPECT_EQ(store().getObjectVisibilityList(scene), (std::vector<std::uint8_t>{1, 0, 1, 0, 1}));
    object(1).selected = false;
    object(3).selected = false;
    object(0).selected = true;
    store().hideSelected(scene, false, false);
    EXPECT_EQ(store().getObjectVisibilityList(scene), (std::vector<std::uint8_t>{1, 0, 0, 0, 0}));
    store().hideSelected(scene, false, true);
    EXPECT_EQ(store().getObjectVisibilityList(scene), (std::vector<std::uint8_t>{1, 1, 1, 1, 1}));

    for (unsigned i = 0; i < 5; ++i)
        object(i).selected = false;
    store().hideSelected(scene, true, false);
    EXPECT_EQ(store().getObjectVisibilityList(scene), (std::vector<std::uint8_t>{1, 1, 1, 1, 1}));
}

TEST_F(Outliner, RowsCarryNamesFlagsAndChannelNumbers)
{
    // The target channel shown in a row comes from the settings, which are kept per scene apart
    // from the store. TearDown discards the scene in the store alone, so the test removes this
    // entry itself at its end.
    Settings::get().initScene(scene, 5);
    Settings::get().accessSceneSettings(scene).accessObjectSettings(2).targetMapChannel = 3;
    object(2).name = "Wheel {0} \xc3\xa4";
    object(2).hidden = true;
    object(2).groupFiltered = true;
    setState({2, 0, 1, 3, 4}, {});

    const std::vector<QmlObjectData> rows = store().getObjectDataList(scene);
    ASSERT_EQ(rows.size(), 5u);
    const QmlObjectData& row = rows[0];
    EXPECT_EQ(row.getId(), 2);
    EXPECT_EQ(row.getSortIndex(), 0);
    EXPECT_EQ(row.getGroupId(), -1);
    EXPECT_EQ(row.getName(), QString::fromUtf8("Wheel {0} \xc3\xa4"));
    EXPECT_EQ(row.getSource(), "0");
    EXPECT_EQ(row.getTarget(), "3");
    EXPECT_TRUE(row.getHidden());
    EXPECT_TRUE(row.getGroupFiltered());
    EXPECT_FALSE(row.getSelected());
    Settings::get().removeScene(scene);
}

namespace {

// The outliner's invariants: positions are a permutation, every group id names a parent, every
// parent has a member, and each group is one block with its parent first.
void expectConsistent(SceneStorage& store, const uuids::uuid& scene)
{
    // Works in two passes: the first fills byPosition and proves the positions sound, and the
    // second relies on that to judge the groups. A failed ASSERT leaves just this helper, so the
    // caller has to ask for fatal failures itself.
    const unsigned n = store.getNumObjects(scene);
    std::vector<int> byPosition(n, -1);
    for (unsigned i = 0; i < n; ++i) {
        const MeshDataStorage& object = store.getMeshStorage(scene, i);
        ASSERT_GE(object.sortIndex, 0);
        ASSERT_LT(object.sortIndex, static_cast<int>(n));
        // n objects in n positions with no position taken twice is a permutation, so after the
        // loop no slot is left at -1.
        ASSERT_EQ(byPosition[static_cast<std::size_t>(object.sortIndex)], -1) << "two objects share a position";
        byPosition[static_cast<std::size_t>(object.sortIndex)] = static_cast<int>(i);
    }
    std::map<int, std::vector<int>> blocks;  // group -> positions of its objects
    for (unsigned i = 0; i < n; ++i) {
        const MeshDataStorage& object = store.getMeshStorage(scene, i);
        if (object.groupId == -1)
            continue;
        ASSERT_GE(object.groupId, 0);
        ASSERT_LT(object.groupId, static_cast<int>(n));
        // A parent is recognised by carrying its own id, so this rejects a group id that points at
        // a member or an ungrouped object.
        ASSERT_EQ(store.getMeshStorage(scene, static_cast<unsigned>(object.groupId)).groupId, object.groupId);
        blocks[object.groupId].push_back(object.sortIndex);
    }
    for (auto& [group, positions] : blocks) {
        std::sort(positions.begin(), positions.end());
        ASSERT_GE(positions.size(), 2u) << "group " << group << " has no member";
        // Positions are distinct by now, so a gap shows as a span larger than the count: 2, 3, 5
        // spans 4 for 3 objects.
        ASSERT_EQ(positions.back() - positions.front() + 1, static_cast<int>(positions.size()))
            << "group " << group << " is split";
        ASSERT_EQ(byPosition[static_cast<std::size_t>(positions.front())], group) << "parent not first";
    }
}

} // namespace

TEST(OutlinerRandomized, GroupsStayContiguousAndPositionsStayAPermutation)
{
    constexpr unsigned n = 12;
    const uuids::uuid scene = scenetest::makeScene(n);
    SceneStorage& store = SceneStorage::get();
    std::mt19937 random(20240611);
    // With 12 objects the range is -2 to 13, so it covers -1, the end of the list as a move
    // target, and bad ids on both sides. In the shift selection negative values become huge
    // unsigned indices.
    std::uniform_int_distribution<int> pick(-2, static_cast<int>(n) + 1);
    std::uniform_int_distribution<int> action(0, 19);
    for (int step = 0; step < 3000; ++step) {
        const int a = pick(random);
        const int b = pick(random);
        const int kind = action(random);
        if (kind < 9)
            store.sortMoveObject(scene, a, b);
        else if (kind < 18)
            store.sortGroupObject(scene, a, b);
        else if (kind == 18)
            store.sortDefault(scene);
        else
            store.adjustShiftSelection(scene, static_cast<unsigned>(a), static_cast<unsigned>(b));
        expectConsistent(store, scene);
        // Later steps would start from a broken order, so the loop stops at the first one and
        // reports the call that led to it.
        if (::testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "after step " << step << " (action " << kind << ", " << a << ", " << b << ")";
            break;
        }
    }
    store.discardScene(scene);
}
