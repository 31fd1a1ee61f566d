/*
 * Checks what stands between the scene store and Qt: rows with change signals, flag setters that
 * also write into the store, and a signal that carries text. A row has no scene of its own, so its
 * flags go to whatever scene ActiveSceneState names at that moment. The write-through test
 * therefore sets the active scene before it touches a row.
 */
#include <gtest/gtest.h>

#include <QmlObjectData.h>
#include <ActiveSceneState.h>
#include <Signaling.h>

#include "SceneFixtures.h"

TEST(QmlObjectData, DefaultsAndCopies)
{
    const QmlObjectData row;
    EXPECT_EQ(row.getId(), -1);
    EXPECT_EQ(row.getGroupId(), -1);
    EXPECT_EQ(row.getSortIndex(), -1);
    EXPECT_TRUE(row.getName().isEmpty());
    EXPECT_EQ(row.getSource(), "?");
    EXPECT_EQ(row.getTarget(), "?");
    EXPECT_FALSE(row.getSelected());
    EXPECT_FALSE(row.getHidden());
    EXPECT_FALSE(row.getGroupFiltered());

    const QmlObjectData filled(3, 1, 2, "Body", "0", "4", true, true, true);
    const QmlObjectData copy(filled);
    QmlObjectData assigned;
    assigned = filled;
    // The cast adds const so that both list entries have one pointer type; a braced list with
    // mixed pointer types could not be deduced for the loop.
    for (const QmlObjectData* r : {&copy, static_cast<const QmlObjectData*>(&assigned)}) {
        EXPECT_EQ(r->getId(), 3);
        EXPECT_EQ(r->getGroupId(), 1);
        EXPECT_EQ(r->getSortIndex(), 2);
        EXPECT_EQ(r->getName(), "Body");
        EXPECT_EQ(r->getSource(), "0");
        EXPECT_EQ(r->getTarget(), "4");
        EXPECT_TRUE(r->getSelected() && r->getHidden() && r->getGroupFiltered());
    }
}

TEST(QmlObjectData, ChangedValuesNotifyOnce)
{
    QmlObjectData row(0, -1, 0, "Body", "0", "0", false, false, false);
    int names = 0;
    int ids = 0;
    QObject::connect(&row, &QmlObjectData::nameChanged, [&] { ++names; });
    QObject::connect(&row, &QmlObjectData::idChanged, [&] { ++ids; });
    row.setName("Body");
    EXPECT_EQ(names, 0);
    row.setName("Wheel");
    EXPECT_EQ(names, 1);
    row.setId(0);
    row.setId(2);
    EXPECT_EQ(ids, 1);
}

TEST(QmlObjectData, FlagsWriteThroughToTheActiveSceneOnly)
{
    const uuids::uuid scene = scenetest::makeScene(3);
    ActiveSceneState::get().setActiveSceneId(scene);
    SceneStorage& store = SceneStorage::get();

    QmlObjectData row(2, -1, 2, "A2", "0", "0", false, false, false);
    int hiddenSignals = 0;
    QObject::connect(&row, &QmlObjectData::hiddenChanged, [&] { ++hiddenSignals; });
    row.setHidden(true);
    row.setSelected(true);
    row.setGroupFiltered(true);
    EXPECT_TRUE(store.getMeshStorage(scene, 2).hidden);
    EXPECT_TRUE(store.getMeshStorage(scene, 2).selected);
    EXPECT_TRUE(store.getMeshStorage(scene, 2).groupFiltered);
    EXPECT_EQ(hiddenSignals, 0);

    // A stale row only changes itself; nothing reaches other objects or later fallbacks.
    QmlObjectData stale(7, -1, 7, "gone", "0", "0", false, false, false);
    stale.setSelected(true);
    EXPECT_TRUE(stale.getSelected());
    // The one flag set is that of object 2, selected through the live row above; id 7 lies past
    // the three objects.
    EXPECT_EQ(store.getObjectSelectionList(scene, false), (std::vector<std::uint8_t>{0, 0, 1}));
    EXPECT_FALSE(store.getMeshStorage(scene, 7).selected);

    // With the nil id active, the row has no scene to write to, so object 2 keeps the hidden flag
    // from before.
    ActiveSceneState::get().setActiveSceneId(uuids::uuid());
    row.setHidden(false);
    EXPECT_TRUE(store.getMeshStorage(scene, 2).hidden);
    store.discardScene(scene);
}

TEST(Signaling, UserNotificationIsUtf8CutAtTheFirstNul)
{
    std::vector<std::pair<int, QString>> received;
    const auto connection = QObject::connect(&signaling, &Signaling::userNotification,
                                             [&](int severity, const QVariant& message) {
                                                 received.emplace_back(severity, message.toString());
                                             });
    signaling.emitUserNotification(1, "UNDO: Copy UV from channel 0 to 2");
    // The length 14 is 7 bytes of visible text, the NUL and 6 bytes after it; without a length the
    // string would already end at the NUL here. The literal is split before e because e is a hex
    // digit and would be read into the escape.
    signaling.emitUserNotification(0, std::string("Gr\xc3\xb6\xc3\x9f" "e\0hidden", 14));
    // The lambda holds a reference to the local vector, so it must not stay connected to an object
    // that outlives this test.
    QObject::disconnect(connection);

    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].first, 1);
    EXPECT_EQ(received[0].second, "UNDO: Copy UV from channel 0 to 2");
    EXPECT_EQ(received[1].first, 0);
    EXPECT_EQ(received[1].second, QString::fromUtf8("Gr\xc3\xb6\xc3\x9f" "e"));
}
