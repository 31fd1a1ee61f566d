/*
 * Exercises the hub between the document and the QML interface, which publishes lists as context
 * properties, takes the outliner's edits and sends out texts and theme changes as signals.
 * Publishing replaces a whole list with new row objects, and the old rows live on until the
 * deferred deletes run. Edits come back either through a slot, which changes the active scene and
 * publishes again, or through a flag written on a row, which goes to the storage. The fixture
 * connects engine, hub and active scene; the last test examines the data objects without it.
 */
#include <Options.h>
#include <ActiveSceneState.h>
#include <Signaling.h>

#include "SceneFixtures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaProperty>
#include <QPointer>
#include <QSignalSpy>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryFile>

#include <memory>

namespace {

// Rows as the user interface holds them: a bound copy of the list, a row kept aside, and an
// Instantiator making one delegate per row.
const char* const outlinerQml = R"(
import QtQml
import QtQml.Models
QtObject {
    property var rows: objectsModel
    property int count: rows.length
    property string firstName: count > 0 ? rows[0].name : ""
    property var held: null
    property Instantiator delegates: Instantiator {
        model: objectsModel
        delegate: QtObject { property string rowName: modelData.name }
    }
    function hold(i) { held = rows[i] }
    function heldName() { return held ? held.name : "gone" }
    function setHeldSelected(value) { held.selected = value }
    function setHidden(i, value) { rows[i].hidden = value }
    function delegateNames() {
        var names = []
        for (var i = 0; i < delegates.count; ++i)
            names.push(delegates.objectAt(i).rowName)
        return names.join(",")
    }
}
)";

// A null receiver means the deferred deletes of all objects in this thread. The tests run no event
// loop that would deliver them, so they choose the moment when replaced rows disappear.
void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class SignalHub : public testing::Test {
protected:
    void SetUp() override
    {
        // The context has to be set before the list is emitted below, since the list is published
        // as one of its properties.
        signaling.setContext(engine.rootContext());
        scene = scenetest::makeScene(3);
        ActiveSceneState::get().setActiveSceneId(scene);
        signaling.emitUpdateObjectsList(SceneStorage::get().getObjectDataList(scene));
    }

    void TearDown() override
    {
        // The QML object goes first because its bindings read objectsModel; otherwise emptying the
        // lists would evaluate them once more.
        qml.reset();
        signaling.emitAllScenesUnloaded();
        signaling.setContext(nullptr);
        ActiveSceneState::get().setActiveSceneId(uuids::uuid());
        SceneStorage::get().discardScene(scene);
        // Comes last so that it also deletes the rows replaced by the empty lists above, while the
        // engine still exists.
        runDeferredDeletes();
    }

    QObject* createQml(const char* text)
    {
        QQmlComponent component(&engine);
        component.setData(text, QUrl());
        // The fixture owns the created object, and a second call destroys the one before. Faulty
        // QML yields null, and the expectation below then prints the component's errors without
        // ending the test.
        qml.reset(component.create());
        EXPECT_TRUE(qml) << component.errorString().toStdString();
        return qml.get();
    }

    // Functions written in QML take and return QVariant when invoked from C++, so both sides are
    // passed as that type. An invalid argument, the default, stands for a function without
    // parameters.
    QString call(const char* function, const QVariant& argument = {})
    {
        QVariant result;
        if (argument.isValid())
            QMetaObject::invokeMethod(qml.get(), function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, argument));
        else
            QMetaObject::invokeMethod(qml.get(), function, Q_RETURN_ARG(QVariant, result));
        return result.toString();
    }

    QList<QObject*> published(const char* name) const
    {
        return engine.rootContext()->contextProperty(name).value<QList<QObject*>>();
    }

    // Published outliner rows in order: name, then s/h for selected and hidden.
    std::string outlinerState() const
    {
        std::string text;
        for (QObject* object : published("objectsModel")) {
            const auto* row = qobject_cast<QmlObjectData*>(object);
            if (!text.empty())
                text.push_back(',');
            text.append(row->getName().toStdString());
            if (row->getSelected())
                text.push_back('s');
            if (row->getHidden())
                text.push_back('h');
        }
        return text;
    }

    QQmlEngine engine;
    std::unique_ptr<QObject> qml;
    uuids::uuid scene;
};

TEST_F(SignalHub, PublishingLeavesTheRowsTheQmlHoldsIntactUntilTheEventLoopDeletesThem)
{
    createQml(outlinerQml);
    ASSERT_EQ(qml->property("count").toInt(), 3);
    EXPECT_EQ(call("delegateNames"), "A0,A1,A2");
    call("hold", 0);
    const QList<QObject*> before = published("objectsModel");
    // A QPointer turns null when its object is destroyed, so the deletion can be observed without
    // touching freed memory.
    const QPointer<QObject> oldRow = before[0];

    // A0 moves to the end: the first row of the new list is A1, and the row the QML kept still says A0.
    signaling.moveOutlinerItem(0, -1);
    EXPECT_EQ(qml->property("firstName").toString(), "A1");
    EXPECT_EQ(call("delegateNames"), "A1,A2,A0");
    EXPECT_EQ(call("heldName"), "A0");
    // Comparing addresses is meaningful because the old rows are still alive, so no new row can
    // have taken the place of one in memory.
    for (QObject* row : published("objectsModel"))
        EXPECT_FALSE(before.contains(row)) << "a new list is made of new rows";

    // A shorter list, then a longer one: the kept row lives on until the deferred deletes run.
    signaling.emitUpdateObjectsList({QmlObjectData(0, -1, 0, "only", "0", "0", false, false, false)});
    EXPECT_EQ(qml->property("count").toInt(), 1);
    signaling.emitUpdateObjectsList(std::vector<QmlObjectData>(40));
    EXPECT_EQ(qml->property("count").toInt(), 40);
    EXPECT_EQ(call("heldName"), "A0");
    ASSERT_TRUE(oldRow);
    runDeferredDeletes();
    // The row survived three publishing calls and goes with the deferred deletes. The QML variable
    // holding it then reads as null, so heldName() answers "gone".
    EXPECT_FALSE(oldRow);
    EXPECT_EQ(call("heldName"), "gone");
    EXPECT_EQ(qml->property("count").toInt(), 40);
}

TEST_F(SignalHub, RowFlagWritesReachTheDocumentAndStaleRowsChangeNothing)
{
    createQml(outlinerQml);
    SceneStorage& store = SceneStorage::get();
    QMetaObject::invokeMethod(qml.get(), "setHidden", Q_ARG(QVariant, 1), Q_ARG(QVariant, true));
    // The visibility list is the inverse of the hidden flags: hiding row 1 of three gives 1, 0, 1.
    EXPECT_EQ(store.getObjectVisibilityList(scene), (std::vector<std::uint8_t>{1, 0, 1}));

    // Row 2 kept from a scene of three objects, written while a scene of one object is active.
    call("hold", 2);
    const uuids::uuid small = scenetest::makeScene(1);
    ActiveSceneState::get().setActiveSceneId(small);
    // Object number 2 does not exist in the scene of one object, so the write must be dropped
    // there. It must not reach the scene the row came from either, which the second list shows.
    call("setHeldSelected", true);
    EXPECT_EQ(store.getObjectSelectionList(small, false), (std::vector<std::uint8_t>{0}));
    EXPECT_EQ(store.getObjectSelectionList(scene, false), (std::vector<std::uint8_t>{0, 0, 0}));
    // The fixture's scene becomes active again before the small one is discarded, so the active id
    // does not name a scene that is gone.
    ActiveSceneState::get().setActiveSceneId(scene);
    store.discardScene(small);
}

TEST_F(SignalHub, OutlinerSlotsEditTheActiveSceneAndPublish)
{
    const QList<QObject*> initial = published("objectsModel");
    signaling.moveOutlinerItem(1, 1);
    signaling.groupOutlinerItem(2, 2);
    // Each publishing call creates new rows, so finding the same pointers proves that none took
    // place.
    EXPECT_EQ(published("objectsModel"), initial) << "equal ids publish nothing";

    // Gives selectModified(3) below exactly one match, object 1.
    SceneStorage::get().getMeshStorage(scene, 1).uvChannels[3].modified = true;
    struct Step {
        std::function<void()> action;
        std::string state;
    };
    // Each step starts from the state the previous one left. shiftSelect(2, 1) takes the range
    // although its ends are given backwards. hideUnselected adds A0 to the rows already hidden,
    // and unhideAll leaves the selection alone. selectModified replaces the selection, so A0 loses
    // its flag to A1, and sorting brings A0 back to the front after the move.
    const Step steps[] = {
        {[] { signaling.shiftSelect(2, 1); }, "A0,A1s,A2s"},
        {[] { signaling.hideSelected(); }, "A0,A1sh,A2sh"},
        {[] { signaling.hideUnselected(); }, "A0h,A1sh,A2sh"},
        {[] { signaling.unhideAll(); }, "A0,A1s,A2s"},
        {[] { signaling.invertSelection(); }, "A0s,A1,A2"},
        {[] { signaling.selectModified(3); }, "A0,A1s,A2"},
        {[] { signaling.moveOutlinerItem(0, -1); }, "A1s,A2,A0"},
        {[] { signaling.sortOutlinerItems(); }, "A0,A1s,A2"},
    };
    for (const Step& step : steps) {
        step.action();
        EXPECT_EQ(outlinerState(), step.state);
    }
    // A group member follows its parent in the outliner order.
    signaling.groupOutlinerItem(2, 0);
    EXPECT_EQ(outlinerState(), "A0,A2,A1s");
    // Position 1 now holds A2, whose groupId is the object number of its parent, 0.
    EXPECT_EQ(published("objectsModel")[1]->property("groupId").toInt(), 0);

    // Without an active scene the slots publish an empty list.
    ActiveSceneState::get().setActiveSceneId(uuids::uuid());
    signaling.invertSelection();
    EXPECT_TRUE(published("objectsModel").isEmpty());
}

TEST_F(SignalHub, AllScenesUnloadedArrivesAfterBothListsAreEmpty)
{
    signaling.emitUpdateScenesList({QmlSceneData(QString::fromStdString(uuids::to_string(scene)), "test", true)});
    ASSERT_EQ(published("scenesModel").size(), 1);
    EXPECT_EQ(published("scenesModel")[0]->property("name").toString(), "test");
    // The expectations inside the lambda would be skipped silently if the signal never came, so
    // the flag is checked at the end.
    bool seen = false;
    const auto connection = QObject::connect(&signaling, &Signaling::allScenesUnloaded, [&] {
        seen = true;
        EXPECT_TRUE(published("scenesModel").isEmpty());
        EXPECT_TRUE(published("objectsModel").isEmpty());
    });
    signaling.emitAllScenesUnloaded();
    // TearDown emits the same signal again, when the captured local no longer exists, so the
    // connection must end here.
    QObject::disconnect(connection);
    EXPECT_TRUE(seen);
}

TEST_F(SignalHub, TextsAreRewrittenForTheActiveOrTheJobsSceneAndCutAtTheFirstNul)
{
    QStringList texts;
    QList<int> codes;
    const auto progress = QObject::connect(&signaling, &Signaling::progressUpdate,
                                           [&](int type, const QVariant& value, const QVariant& text) {
                                               codes << type;
                                               EXPECT_DOUBLE_EQ(value.toDouble(), 0.25);
                                               texts << text.toString();
                                           });
    const auto notification = QObject::connect(&signaling, &Signaling::userNotification,
                                               [&](int severity, const QVariant& text) {
                                                   codes << severity;
                                                   texts << text.toString();
                                               });
    // A job's reports name the objects of the job's scene, also while another one is shown.
    const uuids::uuid packed = scenetest::makeScene(2);
    SceneStorage::get().getMeshStorage(packed, 1).name = "Packed1";
    // The explicit length carries the NUL into the string: 19 characters of text, the NUL and the
    // five of " tail" make 25. Without it the string would already end at the NUL, and the cut
    // would go untested.
    signaling.emitProgressUpdate(4, 0.25, std::string("Object 1: too small\0 tail", 25));
    signaling.emitUserNotification(0, "Object 2: failed");
    signaling.emitProgressUpdate(packed, 5, 0.25, "Object 1: too small");
    QObject::disconnect(progress);
    QObject::disconnect(notification);
    SceneStorage::get().discardScene(packed);
    // The codes are listed in order of emission: progress type 4, severity 0, then progress type 5
    // for the other scene.
    EXPECT_EQ(codes, QList<int>({4, 0, 5}));
    EXPECT_EQ(texts, QStringList({"A1: too small", "A2: failed", "Packed1: too small"}));
}

TEST_F(SignalHub, SmallNotificationsAndQueries)
{
    Options::get().init();
    // emitSwitchTheme takes no argument and sends the value the option has at that moment, so the
    // option is set before each call.
    Options::get().setOption("theme", 1);
    QList<int> themes;
    const auto connection = QObject::connect(&signaling, &Signaling::switchTheme, [&](int theme) { themes << theme; });
    signaling.emitSwitchTheme();
    Options::get().setOption("theme", 0);
    signaling.emitSwitchTheme();
    QObject::disconnect(connection);
    EXPECT_EQ(themes, QList<int>({1, 0}));

    QTemporaryFile file;
    // A temporary file gets its name and exists on disk once it has been opened, so this must
    // precede the queries.
    ASSERT_TRUE(file.open());
    EXPECT_TRUE(signaling.fileExists(file.fileName()).toBool());
    EXPECT_FALSE(signaling.fileExists(file.fileName() + "-missing").toBool());
    EXPECT_FALSE(signaling.fileExists("").toBool());
}

TEST(QmlDataObjects, PropertiesNotifyOnlyOnChange)
{
    // The six descriptive properties notify once per change; the three flags write through and stay
    // silent (no active scene here, so only the row changes).
    struct Case {
        const char* property;
        QVariant current;
        QVariant changed;
        bool notifies;
    };
    const Case cases[] = {
        {"id", 7, 8, true}, {"groupId", -1, 7, true}, {"sortIndex", 7, 0, true},
        {"name", "Body", "Wheel", true}, {"source", "0", "3", true}, {"target", "1", "4", true},
        {"selected", false, true, false}, {"hidden", false, true, false}, {"groupFiltered", false, true, false},
    };
    for (const Case& c : cases) {
        // A fresh row for each case keeps earlier writes out of the way. Its constructor values
        // must equal the current column, for instance id 7 and source "0", or the first write
        // below would count as a change.
        QmlObjectData row(7, -1, 7, "Body", "0", "1", false, false, false);
        const QMetaProperty property = row.metaObject()->property(row.metaObject()->indexOfProperty(c.property));
        ASSERT_TRUE(property.isWritable()) << c.property;
        ASSERT_TRUE(property.hasNotifySignal()) << c.property;
        EXPECT_EQ(property.notifySignal().name(), QByteArray(c.property) + "Changed");
        QSignalSpy spy(&row, property.notifySignal());
        EXPECT_TRUE(property.write(&row, c.current));
        // Writing the value already held must stay silent, which also means that the count after
        // the second write belongs to that write alone.
        EXPECT_EQ(spy.count(), 0) << c.property;
        EXPECT_TRUE(property.write(&row, c.changed));
        EXPECT_EQ(property.read(&row), c.changed);
        EXPECT_EQ(spy.count(), c.notifies ? 1 : 0) << c.property;
    }

    const QmlSceneData scene("uuid", "name", true);
    // Starting at propertyOffset leaves out objectName, which is inherited from QObject and does
    // have a notify signal.
    for (int i = scene.metaObject()->propertyOffset(); i < scene.metaObject()->propertyCount(); ++i) {
        EXPECT_TRUE(scene.metaObject()->property(i).isWritable());
        EXPECT_FALSE(scene.metaObject()->property(i).hasNotifySignal());
    }
    QmlMatcapData look("qrc:/look.png", "Clay", true);
    for (int i = look.metaObject()->propertyOffset(); i < look.metaObject()->propertyCount(); ++i) {
        const QMetaProperty property = look.metaObject()->property(i);
        // QMetaProperty::write returns false for a property without a setter, so this expects the
        // look's own properties to be read-only.
        EXPECT_FALSE(property.write(&look, QVariant())) << property.name();
    }
    // QObject cannot be copied, so the class needs a copy constructor that carries the fields over
    // itself; all three are checked.
    const QmlMatcapData copy(look);
    EXPECT_EQ(copy.getPath(), "qrc:/look.png");
    EXPECT_EQ(copy.getName(), "Clay");
    EXPECT_TRUE(copy.getIgnoreDisplay());
}

} // namespace
