/*
 * Drives the settings calls on settingsGUI and checks what arrives in the per-object settings, in
 * the JSON summary of the selection and in the object list published to QML. The fixture supplies
 * a scene of three objects as the active one and an engine whose root context receives the
 * published lists. Setters, getters and the summary find their objects through the active scene
 * id, which is why several tests switch it halfway. The hub and the stores are shared by the whole
 * process, so TearDown has to take back what a test leaves there.
 */
#include <ActiveSceneState.h>
#include <SettingsGUI.h>
#include <Signaling.h>

#include "SceneFixtures.h"

#include <Settings.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>

#include <functional>

namespace {

// A scene of three objects with default settings, active and published to a QML context.
class SettingsBridge : public testing::Test {
protected:
    void SetUp() override
    {
        signaling.setContext(engine.rootContext());
        scene = scenetest::makeScene(3);
        // The count must match the scene's three objects, since settings and meshes are looked up
        // by the same object number.
        Settings::get().initScene(scene, 3);
        ActiveSceneState::get().setActiveSceneId(scene);
    }

    void TearDown() override
    {
        // The empty lists are published while the context is still attached. The hub is detached
        // after that, before the engine that owns the context is destroyed with the fixture.
        signaling.emitAllScenesUnloaded();
        signaling.setContext(nullptr);
        ActiveSceneState::get().setActiveSceneId(uuids::uuid());
        Settings::get().removeScene(scene);
        SceneStorage::get().discardScene(scene);
        // No event loop runs between tests, so deletions that were put off are carried out by hand
        // here, while the engine still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Returns a reference into the store, so a test can also write a value past the setters and
    // their range limits.
    ObjectSettings& object(unsigned index) { return Settings::get().accessSceneSettings(scene).accessObjectSettings(index); }
    // Sets the flag directly in the storage, without the hub, so the call itself publishes no
    // list.
    void select(unsigned index) { SceneStorage::get().getMeshStorage(scene, index).selected = true; }

    // Text that fails to parse gives an empty object, whose lookups read as an empty string, 0 or
    // false.
    QJsonObject summary() { return QJsonDocument::fromJson(settingsGUI.getSelectionSettings().toUtf8()).object(); }

    QList<QObject*> publishedObjects() const
    {
        // A missing property or one of another type converts to an empty list, so a test asserts
        // the row count before it indexes rows.
        return engine.rootContext()->contextProperty("objectsModel").value<QList<QObject*>>();
    }

    QQmlEngine engine;
    uuids::uuid scene;
};

TEST_F(SettingsBridge, SettersKeepValuesInRange)
{
    // Getters of int, bool and floating type share one table by converting to double; a bool
    // therefore compares as 1 or 0.
    struct Case {
        const char* label;
        std::function<void()> set;
        std::function<double()> get;
        double expected;
    };
    SettingsGUI& b = settingsGUI;
    // Most getters ask for object 2, the last one, to show that a write without a selection
    // reaches beyond the first object. The unwrap mode is stored two above the number passed in: 0
    // becomes 2 and 1 becomes 3, while 7 is limited and ends at 3 too. Density has no lower limit
    // at zero, so -4.5 passes unchanged.
    const Case cases[] = {
        {"width 0", [&] { b.setWidth(0); }, [&] { return b.getWidth(2); }, 1},
        {"width 40000", [&] { b.setWidth(40000); }, [&] { return b.getWidth(2); }, 32768},
        {"width -5", [&] { b.setWidth(-5); }, [&] { return b.getWidth(2); }, 1},
        {"height 4096", [&] { b.setHeight(4096); }, [&] { return b.getHeight(2); }, 4096},
        {"height 40000", [&] { b.setHeight(40000); }, [&] { return b.getHeight(2); }, 32768},
        {"padding -3", [&] { b.setPadding(-3.0); }, [&] { return b.getPadding(2); }, 0.0},
        {"padding 200", [&] { b.setPadding(200.0); }, [&] { return b.getPadding(2); }, 128.0},
        {"padding 4.5", [&] { b.setPadding(4.5); }, [&] { return b.getPadding(2); }, 4.5},
        {"stretch 1.5", [&] { b.setStretch(1.5); }, [&] { return b.getStretch(2); }, 1.0},
        {"stretch -1", [&] { b.setStretch(-1.0); }, [&] { return b.getStretch(2); }, 0.0},
        {"hard angle 200", [&] { b.setHardAngle(200.0); }, [&] { return b.getHardAngle(2); }, 180.0},
        {"concave -1", [&] { b.setAngleConcave(-1.0); }, [&] { return b.getAngleConcave(2); }, 0.0},
        {"convex 90", [&] { b.setAngleConvex(90.0); }, [&] { return b.getAngleConvex(2); }, 90.0},
        {"rotation -1", [&] { b.setRotation(-1); }, [&] { return b.getRotation(2); }, 0},
        {"rotation 9", [&] { b.setRotation(9); }, [&] { return b.getRotation(2); }, 3},
        {"rotation 2", [&] { b.setRotation(2); }, [&] { return b.getRotation(2); }, 2},
        {"pack mode 5", [&] { b.setPackMode(5); }, [&] { return b.getPackMode(2); }, 1},
        {"pack mode -1", [&] { b.setPackMode(-1); }, [&] { return b.getPackMode(2); }, 0},
        {"unwrap mode 0", [&] { b.setUnwrapMode(0); }, [&] { return b.getUnwrapMode(2); }, 2},
        {"unwrap mode 1", [&] { b.setUnwrapMode(1); }, [&] { return b.getUnwrapMode(2); }, 3},
        {"unwrap mode 7", [&] { b.setUnwrapMode(7); }, [&] { return b.getUnwrapMode(2); }, 3},
        {"density", [&] { b.setDensity(-4.5); }, [&] { return b.getDensity(2); }, -4.5},
        // The engine takes tile counts as signed 8-bit numbers: 128 would arrive as -128.
        {"tiles x 300", [&] { b.setTilesX(300); }, [&] { return b.getTilesX(); }, 127},
        {"tiles x 128", [&] { b.setTilesX(128); }, [&] { return b.getTilesX(); }, 127},
        {"tiles x 0", [&] { b.setTilesX(0); }, [&] { return b.getTilesX(); }, 1},
        {"tiles y 5", [&] { b.setTilesY(5); }, [&] { return b.getTilesY(); }, 5},
        {"tiles y -2", [&] { b.setTilesY(-2); }, [&] { return b.getTilesY(); }, 1},
        {"source 9", [&] { b.setSourceMapChannel(9); }, [&] { return b.getSourceMapChannel(2); }, 7},
        {"source -1", [&] { b.setSourceMapChannel(-1); }, [&] { return b.getSourceMapChannel(2); }, 0},
        {"target 3", [&] { b.setTargetMapChannel(3); }, [&] { return b.getTargetMapChannel(2); }, 3},
        {"keep seams", [&] { b.setKeepSeams(true); }, [&] { return b.getKeepSeams(2); }, 1},
        {"cut holes", [&] { b.setCutHoles(false); }, [&] { return b.getCutHoles(2); }, 0},
        {"use density", [&] { b.setUseDensity(true); }, [&] { return b.getUseDensity(2); }, 1},
        {"full rotation", [&] { b.setFullRotation(true); }, [&] { return b.getFullRotation(2); }, 1},
    };
    for (const Case& c : cases) {
        c.set();
        // Exact comparison works because each expected value, 4.5 included, has an exact binary
        // form.
        EXPECT_EQ(c.get(), c.expected) << c.label;
    }
    // With nothing selected the selection is every object, as is "all".
    for (unsigned i = 0; i < 3; ++i) {
        // The cases share one scene, so the last write of each setter remains: width -5 left 1,
        // tiles x 0 left 1, rotation 2 left 2 and unwrap mode 7 left 3.
        EXPECT_EQ(object(i).width, 1u);
        EXPECT_EQ(object(i).tilesX, 1u);
        EXPECT_EQ(object(i).rotation, 2);
        EXPECT_EQ(object(i).unwrapMode, 3);
    }
}

TEST_F(SettingsBridge, SelectionSettersWriteTheSelectionAndSceneSettersEveryObject)
{
    select(1);
    settingsGUI.setHardAngle(30.0);
    settingsGUI.setCombine(false);
    settingsGUI.setWidth(2048);
    settingsGUI.setTilesY(3);
    settingsGUI.setPadding(8.0);
    for (unsigned i = 0; i < 3; ++i) {
        // Object 1 alone is selected, so 30 lands there while objects 0 and 2 keep the default of
        // 90; combine likewise stays true on those two.
        EXPECT_EQ(object(i).hardAngle, i == 1 ? 30.0 : 90.0) << i;
        EXPECT_EQ(object(i).combine, i != 1) << i;
        // Width, vertical tile count and padding apply to the whole scene, so the selection of
        // object 1 must not narrow them.
        EXPECT_EQ(object(i).width, 2048u) << i;
        EXPECT_EQ(object(i).tilesY, 3u) << i;
        EXPECT_EQ(object(i).padding, 8.0) << i;
    }
}

TEST_F(SettingsBridge, SelectionSummary)
{
    // Nothing selected: every object counts.
    EXPECT_EQ(summary()["objectName"].toString(), "All");

    select(1);
    EXPECT_EQ(summary()["objectName"].toString(), "A1");

    // Two of three selected, differing in one value: the lower index gives the values.
    select(2);
    object(1).hardAngle = 30.0;
    object(2).hardAngle = 60.0;
    // Both selected objects now store 3, and the summary turns that back into 1, the number that
    // was passed in.
    settingsGUI.setUnwrapMode(1);
    const QJsonObject two = summary();
    EXPECT_EQ(two["objectName"].toString(), "Multiple");
    EXPECT_EQ(two["hardAngle"].toDouble(), 30.0);
    EXPECT_EQ(two["unwrapMode"].toInt(), 1);
    EXPECT_FALSE(two["uniqueHardAngle"].toBool());
    int uniqueFlags = 0;
    for (auto member = two.begin(); member != two.end(); ++member) {
        if (!member.key().startsWith("unique") || member.key() == "uniqueHardAngle")
            continue;
        ++uniqueFlags;
        EXPECT_TRUE(member.value().toBool()) << member.key().toStdString();
    }
    // Shows that the loop really met the flags: there are 24, one for each value, less the one
    // skipped above.
    EXPECT_EQ(uniqueFlags, 23);

    // The members keep their documented order.
    const QString text = settingsGUI.getSelectionSettings();
    // QJsonObject sorts its keys, so the written order can be read only from the raw text. The
    // pattern takes quoted words followed by a colon, which leaves out string values such as
    // "Multiple".
    QStringList keys;
    const QRegularExpression key(R"re("(\w+)":)re");
    for (auto match = key.globalMatch(text); match.hasNext();)
        keys << match.next().captured(1);
    EXPECT_EQ(keys.mid(0, 8), QStringList({"objectName", "unwrapMode", "width", "height", "stretch", "hardAngle",
                                           "keepSeams", "cutConcave"}));
    // Index 0 is the name, 1 to 24 are the values and 25 to 48 their flags in the same order. The
    // first flag therefore follows targetMapChannel at index 25, and the total is 49.
    EXPECT_EQ(keys.mid(21, 5), QStringList({"tilesX", "tilesY", "sourceMapChannel", "targetMapChannel",
                                            "uniqueUnwrapMode"}));
    EXPECT_EQ(keys.last(), "uniqueTargetMapChannel");
    EXPECT_EQ(keys.size(), 49);
}

TEST_F(SettingsBridge, SummaryDefaultsWithoutFlaggedObjects)
{
    const uuids::uuid empty = scenetest::makeScene(0);
    Settings::get().initScene(empty, 0);
    // The null id means no active scene and reads as "None"; a scene with zero objects has nothing
    // selected and reads as "All". Both must give the same fallback values.
    const std::pair<uuids::uuid, const char*> cases[] = {{uuids::uuid(), "None"}, {empty, "All"}};
    for (const auto& [active, name] : cases) {
        ActiveSceneState::get().setActiveSceneId(active);
        const QJsonObject values = summary();
        EXPECT_EQ(values["objectName"].toString(), name);
        EXPECT_EQ(values["unwrapMode"].toInt(), 1);
        EXPECT_EQ(values["width"].toInt(), 1024);
        // 0.15 has no exact binary form, so this holds only if the number's text parses back to
        // the same double.
        EXPECT_EQ(values["stretch"].toDouble(), 0.15);
        EXPECT_EQ(values["density"].toDouble(), 0.0);
        EXPECT_EQ(values["rotation"].toInt(), 1);
        EXPECT_TRUE(values["cutHoles"].toBool());
        EXPECT_TRUE(values["uniqueDensity"].toBool());
    }
    // TearDown removes just the fixture's own scene, so this extra one is taken out of both stores
    // here.
    Settings::get().removeScene(empty);
    SceneStorage::get().discardScene(empty);
}

TEST_F(SettingsBridge, ChannelSettersRepublishTheOutliner)
{
    select(0);
    settingsGUI.setSourceMapChannel(5);
    settingsGUI.setTargetMapChannel(6);
    // SetUp makes no publishing call of its own, so these rows show the setters at work. Row 1 is
    // not selected and keeps source 0.
    const QList<QObject*> rows = publishedObjects();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->property("source").toString(), "5");
    EXPECT_EQ(rows[0]->property("target").toString(), "6");
    EXPECT_EQ(rows[1]->property("source").toString(), "0");

    // Without an active scene they still publish, an empty list.
    ActiveSceneState::get().setActiveSceneId(uuids::uuid());
    settingsGUI.setSourceMapChannel(2);
    EXPECT_TRUE(publishedObjects().isEmpty());
}

TEST_F(SettingsBridge, NeutralWithoutAnActiveScene)
{
    ActiveSceneState::get().setActiveSceneId(uuids::uuid());
    SettingsGUI& b = settingsGUI;
    // Object 0 exists in the fixture's scene, so the zeros come from the missing active scene and
    // not from a bad index.
    EXPECT_EQ(b.getWidth(0), 0);
    EXPECT_EQ(b.getUnwrapMode(0), 0);
    EXPECT_EQ(b.getTilesX(), 0);
    EXPECT_EQ(b.getPadding(0), 0.0);
    EXPECT_FALSE(b.getCutHoles(0));
    // These writes have no scene to go to. If they reached the scene that was active before, its
    // objects would differ from default settings in the loop below.
    b.setWidth(7);
    b.setHardAngle(1.0);
    b.setTilesX(9);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(object(i), ObjectSettings{}) << i;
}

} // namespace
