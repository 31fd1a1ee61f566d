/*
 * Checks the undo and redo history for UV channels across two scenes. A step is recorded before
 * the edit, because it keeps the listed channels as they are at that moment; undoing writes them
 * back and keeps the replaced state for redo. The tests compare full channel states and the
 * notifications sent to the user, which carry severity 1 for a performed step and 3 for a warning.
 * They also cover the byte limits, purging a scene, and recording on one thread while another
 * undoes.
 */
#include <thread>

#include <gtest/gtest.h>

#include <Signaling.h>
#include <UVTools.h>
#include <Undo.h>

#include "SceneFixtures.h"

using scenetest::fillChannel;
using scenetest::makeScene;

namespace {

// Everything undo restores of one channel.
struct ChannelState {
    bool hasData;
    bool modified;
    float tileU;
    float tileV;
    std::vector<float> uvs;
    std::vector<std::uint32_t> indices;
    // Compares floats exactly: undo must bring back the stored values themselves, not recomputed
    // ones.
    bool operator==(const ChannelState&) const = default;
};

using SceneState = std::vector<ChannelState>; // object-major, all channels

SceneState stateOf(const uuids::uuid& scene)
{
    // Entry object * 8 + channel belongs to that channel. No lock is taken here, so call it only
    // while no other thread writes to the scene.
    SceneState state;
    SceneStorage& store = SceneStorage::get();
    for (unsigned o = 0; o < store.getNumObjects(scene); ++o)
        for (UVChannelStorage& ch : store.getMeshStorage(scene, o).uvChannels)
            state.push_back({ch.hasData, ch.modified, ch.tileU, ch.tileV, ch.currentUVs, ch.currentIndices});
    return state;
}

UVChannelStorage& channel(const uuids::uuid& scene, unsigned object, unsigned number)
{
    return SceneStorage::get().getMeshStorage(scene, object).uvChannels[number];
}

// n UVs spread over [0, scale) and one index per corner of a triangle fan of 3 corners.
void fillDistinct(UVChannelStorage& ch, float scale, std::size_t numUVs = 3)
{
    std::vector<float> uvs;
    for (std::size_t i = 0; i < numUVs; ++i) {
        // With scale 1 and three UVs, u is 0, 1/3 and 2/3. Scale changes the values, numUVs the
        // byte size that counts against the limits.
        uvs.push_back(scale * static_cast<float>(i) / static_cast<float>(numUVs));
        uvs.push_back(scale * 0.5f);
        uvs.push_back(0.0f);
    }
    fillChannel(ch, uvs, {0, 1, 2});
}

// Collects the user notifications sent while it lives.
class Notifications {
public:
    Notifications()
    {
        // Without a receiver object the lambda runs directly inside the emit, so the texts are
        // there as soon as the undo call returns.
        connection = QObject::connect(&signaling, &Signaling::userNotification,
                                      [this](int severity, const QVariant& text) {
                                          received.emplace_back(severity, text.toString().toStdString());
                                      });
    }
    // The lambda holds this, so the connection must end before the object does; a later signal
    // would write into a dead vector.
    ~Notifications() { QObject::disconnect(connection); }
    std::vector<std::pair<int, std::string>> received;

private:
    QMetaObject::Connection connection;
};

// Undoes until nothing is left and returns the notification texts, newest step first.
std::vector<std::string> undoAll(Undo& undo)
{
    Notifications notifications;
    // Ends when the history is empty, as the call then returns false.
    while (undo.performUndoStep()) {
    }
    std::vector<std::string> texts;
    for (const auto& [severity, text] : notifications.received)
        texts.push_back(text);
    return texts;
}

// What the packing job does at the end of a run: record the step, then write under each lock.
void packLikeEdit(Undo& undo, const uuids::uuid& scene, const std::vector<std::uint32_t>& objects,
                  std::uint32_t target, float offset)
{
    std::vector<Undo::ChannelPair> pairs;
    for (std::uint32_t o : objects)
        pairs.emplace_back(o, target);
    // Must come before the writes below: recorded later, the step would hold the new data and undo
    // would change nothing.
    undo.addUndoStep(scene, pairs, "Unwrap/Pack");
    for (std::uint32_t o : objects) {
        UVChannelStorage& ch = channel(scene, o, target);
        // Held until the end of this loop pass, so the lists, flags and extent change together for
        // anyone who takes the same lock.
        std::lock_guard lock(ch);
        ch.currentUVs = {offset, 0.25f, 0.0f, offset + 1.5f, 0.75f, 0.0f};
        ch.currentIndices = {0, 1, 1};
        ch.numIndices = 3;
        ch.hasData = true;
        ch.modified = true;
        // Last, so that the extent is taken from the coordinates just written.
        ch.updateTileUsage();
    }
}

class UndoTest : public ::testing::Test {
protected:
    // Channel 0 gets another scale in each object, so a snapshot written to the wrong object
    // shows. Channel 1 is alike in the three objects, and the higher channels stay unfilled.
    void SetUp() override
    {
        a = makeScene(3, "/models/crate.fbx");
        b = makeScene(3, "/models/spider.obj");
        for (const uuids::uuid& scene : {a, b})
            for (unsigned o = 0; o < 3; ++o) {
                fillDistinct(channel(scene, o, 0), 1.0f + static_cast<float>(o));
                fillDistinct(channel(scene, o, 1), 0.5f);
            }
    }
    void TearDown() override
    {
        SceneStorage::get().discardScene(a);
        SceneStorage::get().discardScene(b);
    }
    uuids::uuid a;
    uuids::uuid b;
};

} // namespace

TEST_F(UndoTest, ScriptedEditsAcrossTwoScenesUndoAndRedoExactly)
{
    Undo undo;
    // Holds the start and then the state after each edit, for both scenes, so entry i is what must
    // be there after i edits.
    std::vector<std::pair<SceneState, SceneState>> states{{stateOf(a), stateOf(b)}};
    const auto snapshot = [&] { states.emplace_back(stateOf(a), stateOf(b)); };

    undo.addUndoStep(a, {{0, 2}, {1, 2}}, "Copy UV from channel 0 to 2");
    UVTools::copyUV(a, 0, 2, {0, 1});
    snapshot();
    // A swap changes both channels, so both are listed for each object; a missing pair would leave
    // one channel unrestored.
    undo.addUndoStep(b, {{0, 0}, {0, 1}, {2, 0}, {2, 1}}, "Swap UV channels 0 and 1");
    UVTools::swapUV(b, 0, 1, {0, 2});
    snapshot();
    packLikeEdit(undo, a, {0, 1, 2}, 3, 0.25f);
    snapshot();
    // The removal works on the whole scene, so each of the three objects needs its own pair.
    undo.addUndoStep(a, {{0, 0}, {1, 0}, {2, 0}}, "Remove map channel 0");
    SceneStorage::get().discardUVChannel(a, 0);
    snapshot();
    packLikeEdit(undo, b, {1}, 0, 2.0f);
    snapshot();
    // An edit without effect would let the undo checks below pass without proving anything.
    for (std::size_t i = 1; i < states.size(); ++i)
        ASSERT_NE(states[i], states[i - 1]) << "edit " << i << " changed nothing";

    Notifications notifications;
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(undo.performUndoStep());
        // The scene the step does not belong to is compared as well, since it must stay as it was.
        EXPECT_EQ(stateOf(a), states[i - 1].first) << "undo to state " << i - 1;
        EXPECT_EQ(stateOf(b), states[i - 1].second) << "undo to state " << i - 1;
    }
    EXPECT_FALSE(undo.performUndoStep());
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(undo.performRedoStep());
        EXPECT_EQ(stateOf(a), states[i].first) << "redo to state " << i;
        EXPECT_EQ(stateOf(b), states[i].second) << "redo to state " << i;
    }
    EXPECT_FALSE(undo.performRedoStep());
    // Five undos and five redos: the two calls that returned false sent nothing. Entry 4 is the
    // last undo and entry 5 the first redo, both for the first edit.
    ASSERT_EQ(notifications.received.size(), 10u);
    EXPECT_EQ(notifications.received[0], (std::pair<int, std::string>{1, "UNDO: Unwrap/Pack"}));
    EXPECT_EQ(notifications.received[4], (std::pair<int, std::string>{1, "UNDO: Copy UV from channel 0 to 2"}));
    EXPECT_EQ(notifications.received[5], (std::pair<int, std::string>{1, "REDO: Copy UV from channel 0 to 2"}));
}

TEST_F(UndoTest, UndoActsOnTheNamedSceneAndReportsTheChangedOne)
{
    Undo undo;
    const SceneState aBefore = stateOf(a);
    undo.addUndoStep(a, {{1, 0}, {1, 1}}, "Swap UV channels 0 and 1");
    UVTools::swapUV(a, 0, 1, {1});
    const SceneState aAfter = stateOf(a);
    const SceneState bBefore = stateOf(b);
    undo.addUndoStep(b, {{0, 2}}, "Copy UV from channel 1 to 2");
    UVTools::copyUV(b, 1, 2, {0});
    const SceneState bAfter = stateOf(b);

    // The shown scene is a: its own newest step is undone, b's newer step stays.
    std::vector<std::uint32_t> objects{99};
    // The 99 in both lists must be gone afterwards: the call replaces the content and does not
    // append to it.
    std::vector<std::uint32_t> channels{99};
    ASSERT_TRUE(undo.performUndoStep(a, objects, channels));
    EXPECT_EQ(stateOf(a), aBefore);
    EXPECT_EQ(stateOf(b), bAfter);
    EXPECT_EQ(objects, std::vector<std::uint32_t>{1});
    EXPECT_EQ(channels, (std::vector<std::uint32_t>{0, 1}));
    // There is still a step of b, but a call that names a must not fall back to it.
    EXPECT_FALSE(undo.performUndoStep(a, objects, channels));

    // Without a named scene the newest step of any scene is undone, and its scene is reported.
    ASSERT_TRUE(undo.performRedoStep(a, objects, channels));
    EXPECT_EQ(stateOf(a), aAfter);
    // The redo put a's step back on top of the history, above b's, so a is undone first here and b
    // second.
    const std::optional<uuids::uuid> changed = undo.performUndoStep(objects, channels);
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(*changed, a);
    EXPECT_EQ(undo.performUndoStep(objects, channels), b);
    EXPECT_EQ(stateOf(b), bBefore);
    EXPECT_EQ(objects, std::vector<std::uint32_t>{0});
    EXPECT_EQ(channels, std::vector<std::uint32_t>{2});

    // With nothing left to undo, the caller's list is not even cleared.
    objects = {7};
    EXPECT_FALSE(undo.performUndoStep(objects, channels).has_value());
    EXPECT_EQ(objects, std::vector<std::uint32_t>{7});
}

// The window names the scene on display: a step of another scene says which scene it changed, by the
// name of its file (which ends the path its Stash tile shows); the shown scene's own steps do not.
TEST_F(UndoTest, StepOfAnotherSceneThanTheShownOneNamesItsScene)
{
    struct Case {
        bool showsA; // else b
        std::vector<std::string> texts; // undo, undo, redo, redo
    };
    const std::vector<Case> cases{
        {true,
         {"UNDO: Unwrap/Pack in spider.obj", "UNDO: Copy UV from channel 0 to 2",
          "REDO: Copy UV from channel 0 to 2", "REDO: Unwrap/Pack in spider.obj"}},
        {false,
         {"UNDO: Unwrap/Pack", "UNDO: Copy UV from channel 0 to 2 in crate.fbx",
          "REDO: Copy UV from channel 0 to 2 in crate.fbx", "REDO: Unwrap/Pack"}},
    };
    for (const Case& c : cases) {
        // A new history for each case. The scenes keep what the previous case wrote, which does no
        // harm, as only returned scenes and texts are compared.
        Undo undo;
        undo.addUndoStep(a, {{0, 2}}, "Copy UV from channel 0 to 2");
        packLikeEdit(undo, b, {1}, 0, 2.0f);
        const uuids::uuid shown = c.showsA ? a : b;
        std::vector<std::uint32_t> objects, channels;
        Notifications notifications;
        // The pack step of b is the newest, so the undos go b, a and the redos a, b. The shown
        // scene affects only the text, not which step is taken.
        EXPECT_EQ(undo.performUndoStep(objects, channels, shown), b);
        EXPECT_EQ(undo.performUndoStep(objects, channels, shown), a);
        EXPECT_EQ(undo.performRedoStep(objects, channels, shown), a);
        EXPECT_EQ(undo.performRedoStep(objects, channels, shown), b);
        std::vector<std::string> texts;
        for (const auto& [severity, text] : notifications.received)
            texts.push_back(text);
        EXPECT_EQ(texts, c.texts) << (c.showsA ? "a" : "b") << " shown";
    }
}

// A warning about the step names its scene the same way.
TEST_F(UndoTest, WarningAboutAStepOfAnotherSceneNamesItsScene)
{
    // Recorded while channel 5 was empty; undone while it holds 120 bytes, more than the redo budget.
    Undo undo(100, 100);
    undo.addUndoStep(a, {{0, 5}}, "Remove map channel 5");
    // Nine UVs of three floats and three indices at 4 bytes each: 108 + 12 = 120. The redo entry
    // must hold this current state, not the empty one that was recorded.
    fillDistinct(channel(a, 0, 5), 1.0f, 9);
    Notifications notifications;
    std::vector<std::uint32_t> objects, channels;
    ASSERT_EQ(undo.performUndoStep(objects, channels, b), a);
    // The warning comes first and the undo itself is still carried out and reported.
    ASSERT_EQ(notifications.received.size(), 2u);
    EXPECT_EQ(notifications.received[0],
              (std::pair<int, std::string>{3, "REDO: the step Remove map channel 5 in crate.fbx needs 120 bytes, "
                                              "more than the limit of 100 bytes, and is not kept. This change cannot be "
                                              "redone."}));
    EXPECT_EQ(notifications.received[1].second, "UNDO: Remove map channel 5 in crate.fbx");
}

TEST_F(UndoTest, ListsAreSortedWithoutRepeats)
{
    Undo undo;
    // Both objects and both channels occur twice and out of order; each must be reported once, in
    // ascending order.
    undo.addUndoStep(a, {{2, 4}, {0, 1}, {2, 1}, {0, 4}}, "Swap UV channels 1 and 4");
    std::vector<std::uint32_t> objects;
    std::vector<std::uint32_t> channels;
    ASSERT_TRUE(undo.performUndoStep(objects, channels));
    EXPECT_EQ(objects, (std::vector<std::uint32_t>{0, 2}));
    EXPECT_EQ(channels, (std::vector<std::uint32_t>{1, 4}));
}

TEST_F(UndoTest, NewStepClearsRedoAndEmptyStepsAreOrdinary)
{
    Undo undo;
    undo.addUndoStep(a, {{0, 2}}, "Copy UV from channel 0 to 2");
    UVTools::copyUV(a, 0, 2, {0});
    ASSERT_TRUE(undo.performUndoStep());
    EXPECT_EQ(undo.redoCount(), 1u);
    // A step without pairs drops the redo history too. The undone copy was redoable until here.
    undo.addUndoStep(a, {}, "Copy UV from channel 1 to 3");
    EXPECT_EQ(undo.redoCount(), 0u);
    EXPECT_FALSE(undo.performRedoStep());

    const SceneState before = stateOf(a);
    Notifications notifications;
    ASSERT_TRUE(undo.performUndoStep());
    EXPECT_EQ(stateOf(a), before);
    // Nothing was written, yet the step moved to the redo history like one with content.
    EXPECT_EQ(undo.redoCount(), 1u);
    ASSERT_EQ(notifications.received.size(), 1u);
    EXPECT_EQ(notifications.received[0].second, "UNDO: Copy UV from channel 1 to 3");
}

TEST_F(UndoTest, PairsWithoutObjectOrChannelAreSkipped)
{
    Undo undo;
    const uuids::uuid absent = scenetest::newId();
    // Object 7 and channel 9 do not exist, so only the pair of object 1 can be recorded. The step
    // itself is still added and can be undone.
    undo.addUndoStep(a, {{7, 0}, {0, 9}, {1, 0}}, "Copy UV from channel 2 to 0");
    undo.addUndoStep(absent, {{0, 0}}, "Remove map channel 0");
    ASSERT_TRUE(undo.performUndoStep());
    ASSERT_TRUE(undo.performUndoStep());
    // Neither recording nor undoing may create channels in the record that is returned for a
    // missing object.
    EXPECT_TRUE(SceneStorage::get().getMeshStorage(absent, 0).uvChannels.empty());
    EXPECT_TRUE(SceneStorage::get().getMeshStorage(a, 7).uvChannels.empty());

    // A snapshot whose object is gone by the time it is applied is skipped as well.
    undo.addUndoStep(a, {{2, 0}}, "Remove map channel 0");
    // Leaves objects 0 and 1, so the snapshot of object 2 no longer has a target.
    SceneStorage::get().getUVStorage(a).setNumMeshes(2);
    std::vector<std::uint32_t> objects, channels;
    EXPECT_TRUE(undo.performUndoStep(objects, channels));
    // The list names the object the step was recorded for, although nothing could be written to
    // it.
    EXPECT_EQ(objects, std::vector<std::uint32_t>{2});
}

TEST_F(UndoTest, PurgeKeepsTheOrderOfOtherScenes)
{
    Undo undo;
    undo.addUndoStep(a, {{0, 0}}, "a1");
    undo.addUndoStep(b, {{0, 0}}, "b1");
    undo.addUndoStep(a, {{0, 1}}, "a2");
    undo.addUndoStep(b, {{0, 1}}, "b2");
    // An unknown scene has no steps, so the count stays at 4.
    undo.purgeScene(scenetest::newId());
    EXPECT_EQ(undo.undoCount(), 4u);
    undo.purgeScene(a);
    EXPECT_EQ(undo.undoCount(), 2u);

    EXPECT_EQ(undoAll(undo), (std::vector<std::string>{"UNDO: b2", "UNDO: b1"}));
    // The undos above moved both steps of b to the redo history, and the purge has to reach them
    // there as well.
    undo.purgeScene(b);
    EXPECT_EQ(undo.redoCount(), 0u);
}

TEST_F(UndoTest, HistoryAtTheLimitKeepsItsStepsAndOneByteMoreDropsTheOldest)
{
    // Channel 0 holds 3 UVs (9 floats) and 3 indices: 48 bytes; object 1's gets one index more: 52.
    channel(a, 1, 0).currentIndices.push_back(0);
    // The two steps need 48 + 52 = 100 bytes, so the limit itself still counts as allowed.
    Undo undo(100, 100);
    undo.addUndoStep(a, {{0, 0}}, "first");
    undo.addUndoStep(a, {{1, 0}}, "second");
    EXPECT_EQ(undo.undoCount(), 2u);  // exactly 100 bytes

    undo.addUndoStep(a, {{2, 0}}, "third");  // 148 bytes: the oldest goes, 100 remain
    EXPECT_EQ(undo.undoCount(), 2u);
    // Dropping the first step leaves 52 + 48 bytes, and the redo history can take both without a
    // warning.
    EXPECT_EQ(undoAll(undo), (std::vector<std::string>{"UNDO: third", "UNDO: second"}));
}

TEST_F(UndoTest, StepLargerThanTheBudgetIsRefusedAndTheHistoryKept)
{
    Undo undo(100, 100);
    const SceneState start = stateOf(a);
    // Channel 2 is still empty, so this step costs no bytes and fits beside a later one.
    undo.addUndoStep(a, {{0, 2}}, "Copy UV from channel 0 to 2");
    UVTools::copyUV(a, 0, 2, {0});
    const SceneState afterCopy = stateOf(a);

    // 3 snapshots of 48 bytes: 144 bytes, more than the whole budget.
    Notifications notifications;
    packLikeEdit(undo, a, {0, 1, 2}, 0, 3.0f);
    // The oversized step must be turned away before anything is dropped to make room, or the copy
    // step would be lost for nothing.
    EXPECT_EQ(undo.undoCount(), 1u);
    ASSERT_EQ(notifications.received.size(), 1u);
    EXPECT_EQ(notifications.received[0].first, 3);
    EXPECT_NE(notifications.received[0].second.find("Unwrap/Pack"), std::string::npos);
    EXPECT_NE(stateOf(a), afterCopy);  // the change itself happened

    // The older step is still there and undoes what it recorded.
    ASSERT_TRUE(undo.performUndoStep());
    // Entry 2 is object 0, channel 2 before the copy. The pack edit wrote to channel 0 and has no
    // step, so the whole scene does not return to its start.
    EXPECT_EQ(channel(a, 0, 2).currentUVs, start[0 * 8 + 2].uvs);
    EXPECT_EQ(channel(a, 0, 2).hasData, start[0 * 8 + 2].hasData);
}

TEST_F(UndoTest, RedoStepLargerThanTheBudgetIsRefusedWithAWarning)
{
    // Recorded while channel 5 was empty (0 bytes); undone while it holds 144 bytes.
    Undo undo(100, 100);
    undo.addUndoStep(a, {{0, 5}}, "small");
    fillDistinct(channel(a, 0, 5), 1.0f, 9);
    // Recorded only so that its undo leaves one entry in the redo history, which the refused step
    // must then clear.
    undo.addUndoStep(a, {{1, 5}}, "empty");
    undo.performUndoStep();
    EXPECT_EQ(undo.redoCount(), 1u);

    Notifications notifications;
    ASSERT_TRUE(undo.performUndoStep());
    EXPECT_TRUE(channel(a, 0, 5).currentUVs.empty());
    // Redoing "empty" without "small" before it would apply a change to a state it was not
    // recorded after, so the older redo entry goes too.
    EXPECT_EQ(undo.redoCount(), 0u);  // a redo history with a gap would mix states
    ASSERT_EQ(notifications.received.size(), 2u);
    EXPECT_EQ(notifications.received[0].first, 3);
    EXPECT_EQ(notifications.received[1], (std::pair<int, std::string>{1, "UNDO: small"}));
}

TEST_F(UndoTest, PackingThreadRecordsWhileTheMainThreadUndoes)
{
    Undo undo;
    // The job records only steps of a and writes its channel 4, while the main thread records and
    // undoes only steps of b. Both share one history and one storage.
    std::thread job([&] {
        for (int run = 0; run < 200; ++run)
            packLikeEdit(undo, a, {0, 1, 2}, 4, static_cast<float>(run));
    });
    std::vector<std::uint32_t> objects, channels;
    for (int i = 0; i < 200; ++i) {
        undo.addUndoStep(b, {{1, 1}}, "Remove map channel 1");
        SceneStorage::get().discardUVChannel(b, 1);
        // Names b, so it cannot take one of the job's steps even when that is the newest.
        undo.performUndoStep(b, objects, channels);
        // Touches the scene the job is writing to, but a channel it does not use, so the final
        // check on channel 4 is unaffected.
        SceneStorage::get().discardUVChannel(a, 6);
    }
    // The count is only settled once the job has recorded its last step.
    job.join();
    std::size_t undone = 0;
    while (undo.performUndoStep(a, objects, channels))
        ++undone;
    // Each of the 200 runs must have left exactly one step, none lost or undone by the main
    // thread.
    EXPECT_EQ(undone, 200u);
    // The oldest step was recorded before the first run wrote, so undoing it leaves the channel
    // empty again.
    EXPECT_TRUE(channel(a, 0, 4).currentUVs.empty());
}
