// The packing job run through the scheduler on small scenes, with a scripted engine that makes progress,
// cancel, skipped objects and failures exact.
#include "DataProcessing.h"
#include "Signaling.h"
#include "Undo.h"
#include "DataProcessingScheduler.h"
#include "ScriptedEngine.h"
#include "TestScene.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace testscene;
using namespace std::chrono_literals;

namespace {

const std::string rho = "\xCF\x81";

// Settings with one record per object of the scene; edit changes a record.
SceneSettings settingsFor(const uuids::uuid& scene,
                          const std::function<void(unsigned, ObjectSettings&)>& edit = {})
{
    // The records are counted from the stored scene, so the scene has to exist before this is
    // called.
    SceneSettings settings(SceneStorage::get().getNumObjects(scene));
    for (unsigned i = 0; i < settings.numObjects(); ++i)
        if (edit)
            edit(i, settings.accessObjectSettings(i));
    return settings;
}

// Fires once, from whichever report first satisfies the condition.
class Latch {
public:
    // Later calls do nothing: exchange returns true for them, and a second set_value would throw.
    void open()
    {
        if (!opened.exchange(true))
            promise.set_value();
    }
    // The limit turns a job that hangs into a failed test. Waiting does not use up the future, so
    // this may be called again.
    bool waitOpen(std::chrono::milliseconds limit = 20s) { return future.wait_for(limit) == std::future_status::ready; }

private:
    std::atomic<bool> opened{false};
    std::promise<void> promise;
    // Initialised from promise, so it has to stay declared after it.
    std::future<void> future = promise.get_future();
};

// The exact text "Packing" marks the start of the work; other info messages, such as the final
// summary, do not count.
bool isPackingStart(const Report& report)
{
    return report.kind == DataCallbackType::MESSAGE_INFO && report.text == "Packing";
}

// Computes the UVs expected after a run of the scripted engine. Values come in threes, of which
// the third stays as it is and the first two become 0.25 + x / 2, so 0 turns into 0.25 and 1 into
// 0.75. The sum is made in double and rounded to float once, since the tests compare for exact
// equality.
std::vector<float> movedByScriptedEngine(const std::vector<float>& uvs)
{
    std::vector<float> moved = uvs;
    for (std::size_t i = 0; i < moved.size(); ++i)
        if (i % 3 != 2)
            moved[i] = static_cast<float>(0.25 + static_cast<double>(uvs[i]) / 2);
    return moved;
}

class PackingJob : public testing::Test {
protected:
    void TearDown() override
    {
        // Ends any job first, so that none is running when the engine is replaced.
        DataProcessingScheduler::shutdown();
        DataProcessing::setPackEngine(PackEngine{});
    }

    // Runs one job to its end with the scripted engine.
    void runJob(JobRecorder& recorder, const uuids::uuid& scene, const SceneSettings& settings,
                const std::vector<unsigned>& ids, const scripted::Script& script,
                std::function<void(const Report&)> extra = {})
    {
        // The engine must be in place before start, because the job may call it at once.
        DataProcessing::setPackEngine(scripted::install(script));
        // The first id doubles as the settings index. Tests that need another index call start
        // themselves.
        DataProcessingScheduler::start(settings, scene, ids.empty() ? 0 : ids.front(), ids,
                                       recorder.callback(std::move(extra)));
        ASSERT_TRUE(recorder.waitForEnd());
    }

    // Starts a job with the scripted engine and returns once it has begun packing.
    void startAndWaitForPacking(JobRecorder& recorder, const uuids::uuid& scene, const std::vector<unsigned>& ids,
                                const scripted::Script& script)
    {
        DataProcessing::setPackEngine(scripted::install(script));
        // The callback captures the fixture, not a local of this function, because reports keep
        // arriving after the function has returned. As the latch opens only once, a test can use
        // this helper for one job.
        DataProcessingScheduler::start(settingsFor(scene), scene, ids.front(), ids,
                                       recorder.callback([this](const Report& report) {
                                           if (isPackingStart(report))
                                               packing.open();
                                       }));
        ASSERT_TRUE(packing.waitOpen());
    }

    // The engine run lasts about calls times pause: 3 calls of 110 ms keep a job busy for roughly
    // a third of a second.
    static scripted::Script slowScript(int calls, std::chrono::milliseconds pause)
    {
        scripted::Script script;
        script.progressCalls = calls;
        script.progressPause = pause;
        return script;
    }

    Latch packing;
};

TEST_F(PackingJob, ReportsInOrderAndWritesTheTargetChannelsOfTheChosenObjects)
{
    const auto scene = makeScene({{"Cube", 2}, {"Plane", 1}, {"Cone", 3, 0.1f}}, 2, 2.0);
    // Cube gets channel 1, Plane 2 and Cone 3. Plane is not among the chosen objects, so its
    // channel 2 has to stay untouched.
    const auto settings = settingsFor(scene, [](unsigned i, ObjectSettings& s) { s.targetMapChannel = i + 1; });
    const auto before = readAllChannels(scene);

    // The pause is longer than the 101 ms during which further progress calls are answered without
    // a closer look, so more than one of them leads to a report.
    auto script = slowScript(3, 110ms);
    // The second value is a position in the run, not an object number of the scene: position 1 is
    // Cone, because the run holds objects 0 and 2. Positions -1 and 7 belong to no object, so no
    // name is put before the text, and the first report is not expected among the warnings.
    script.statusReports = {{3, -1, "Preparing charts"},
                            {1, 0, "Chart is tiny"},
                            {1, 1, "Chart is tiny"},
                            {1, 7, "Object position past the run"}};
    JobRecorder recorder(scene);
    runJob(recorder, scene, settings, {0, 2}, script);

    const auto reports = recorder.reports();
    // Guards the accesses to the front, the back and the last but one report below.
    ASSERT_GE(reports.size(), 4u);
    EXPECT_TRUE(isPackingStart(reports.front()));
    EXPECT_EQ(reports.front().progress, 0.0);
    EXPECT_EQ(recorder.textsOf(DataCallbackType::MESSAGE_WARNING),
              (std::vector<std::string>{"Cube: Chart is tiny", "Cone: Chart is tiny", "Object position past the run"}));

    const auto progress = recorder.reportsOf(DataCallbackType::PROGRESS_UPDATE);
    ASSERT_GE(progress.size(), 2u);
    // Strictly greater: a repeated value would fail as well as a falling one.
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i].progress, progress[i - 1].progress);

    const auto completions = recorder.reportsOf(DataCallbackType::COMPLETE_SUCCESS);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_TRUE(recorder.reportsOf(DataCallbackType::COMPLETE_FAILURE).empty());
    const std::string& summary = completions[0].text;
    // Searching backwards from position 0 can only find the prefix at the very start. The time
    // that ends the summary differs from run to run, so only its unit is checked.
    EXPECT_EQ(summary.rfind("50.000%  |  6.17px/m  |  ", 0), 0u) << summary;
    EXPECT_EQ(summary.back(), 's');
    // The summary arrives twice, first with the completion and then as the last info message.
    EXPECT_EQ(reports.back().kind, DataCallbackType::MESSAGE_INFO);
    EXPECT_EQ(reports.back().text, summary);
    EXPECT_EQ(reports[reports.size() - 2].kind, DataCallbackType::COMPLETE_SUCCESS);

    // Cube's channel 1 and Cone's channel 3 hold the packed UVs; nothing else changed.
    const auto after = readAllChannels(scene);
    for (unsigned object = 0; object < 3; ++object)
        for (unsigned channel = 0; channel < 8; ++channel) {
            // Eight channels per object lie one after another, so Cone's channel 3 is slot 2 * 8 +
            // 3 = 19.
            const auto slot = object * 8 + channel;
            const bool written = (object == 0 && channel == 1) || (object == 2 && channel == 3);
            if (!written) {
                EXPECT_EQ(after[slot], before[slot]) << object << "/" << channel;
                continue;
            }
            // Channel 0 is the source here, and the snapshot taken before the run still holds it
            // as the engine received it.
            const auto& source = before[object * 8];
            EXPECT_TRUE(after[slot].hasData);
            EXPECT_TRUE(after[slot].modified);
            EXPECT_EQ(cornerUVs(after[slot]), movedByScriptedEngine(cornerUVs(source)));
            // The tile values follow the same 0.25 + x / 2 as the UVs: Cube's 2/3 becomes 0.5833
            // and Cone's 0.85 becomes 0.675.
            EXPECT_FLOAT_EQ(after[slot].tileU, object == 0 ? 0.25f + 1.0f / 3 : 0.25f + 0.85f / 2);
            EXPECT_FLOAT_EQ(after[slot].tileV, object == 0 ? 0.5f : 0.55f);
        }
    UVChannelStorage& written = SceneStorage::get().getMeshStorage(scene, 0).uvChannels[1];
    // Two polygons of four corners give 8 indices. The written channel has one vertex per corner,
    // while the engine was given 6 shared ones, as checked below.
    EXPECT_EQ(written.numIndices, 8u);
    EXPECT_EQ(written.numVertices, 8u);

    // The engine got the welded objects: one position per strip corner, the UVs already shared.
    const auto calls = scripted::calls();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].objects.size(), 2u);
    // A strip of n four-cornered polygons has 2 * (n + 1) positions: 6 for Cube with two polygons,
    // 8 for Cone with three.
    EXPECT_EQ(calls[0].objects[0].numGeoVertices, 6u);
    EXPECT_EQ(calls[0].objects[0].numGeoIndices, 8u);
    EXPECT_EQ(calls[0].objects[0].numUVVertices, 6u);
    EXPECT_EQ(calls[0].objects[1].numGeoVertices, 8u);
    EXPECT_EQ(calls[0].objects[1].numUVVertices, 8u);

    // The list of objects outlives the job, whereas the index goes back to 0xFFFFFFFF once nothing
    // runs.
    EXPECT_EQ(DataProcessingScheduler::getProcessedObjects(), (std::vector<unsigned>{0, 2}));
    EXPECT_EQ(DataProcessingScheduler::getProcessingIndex(), 0xFFFFFFFFu);
    EXPECT_FALSE(DataProcessingScheduler::isRunning());
}

TEST_F(PackingJob, HandsTheEngineOptionsFromTheSettingsIndexWithOneDensityScale)
{
    // The engine's density is the setting times the unit scale: 100 * 2 = 200. A scale of 1e-9
    // yields 0.01, which means it was raised to 0.0001. Tile counts are cut to 8 bits, so 257
    // (0x101) arrives as 1 and 256 (0x100) as 0.
    const struct {
        const char* label;
        double unitScale;
        bool useDensity;
        std::uint32_t tiles;
        double engineDensity;
        std::int8_t engineTiles;
    } cases[] = {
        {"density off", 2.0, false, 1, 0.0, 1},
        {"scale 2", 2.0, true, 2, 200.0, 2},
        {"scale 0 counts as 1", 0.0, true, 1, 100.0, 1},
        {"tiny scale is clamped", 1e-9, true, 1, 0.01, 1},
        {"tile count keeps its low byte", 1.0, false, 257, 0.0, 1},
        {"tile count 256 reads as 0", 1.0, false, 256, 0.0, 0},
    };
    for (const auto& c : cases) {
        const auto scene = makeScene({{"A", 1}, {"B", 1}}, 2, c.unitScale);
        const auto settings = settingsFor(scene, [&](unsigned i, ObjectSettings& s) {
            if (i != 1)
                return; // the pack options come from the record at the settings index only
            s.useDensity = c.useDensity;
            s.density = 100.0;
            s.tilesX = s.tilesY = c.tiles;
            s.width = 2048;
            s.height = 512;
            s.padding = 4.5;
            s.packMode = 1;
            s.rotation = 3;
            s.combine = false;
            s.preRotate = false;
            s.fullRotation = true;
            s.rescale = false;
        });
        JobRecorder recorder(scene);
        DataProcessing::setPackEngine(scripted::install({}));
        // Started directly because the settings index is 1 while the first object is 0; runJob
        // would take both from the list.
        DataProcessingScheduler::start(settings, scene, 1, {0, 1}, recorder.callback());
        ASSERT_TRUE(recorder.waitForEnd()) << c.label;

        const auto calls = scripted::calls();
        // Installing a script starts a new record of calls, so the count is 1 for each case and
        // does not add up over the loop.
        ASSERT_EQ(calls.size(), 1u) << c.label;
        const auto& options = calls[0].options;
        EXPECT_DOUBLE_EQ(options.density, c.engineDensity) << c.label;
        EXPECT_EQ(options.tilesX, c.engineTiles) << c.label;
        EXPECT_EQ(options.tilesY, c.engineTiles) << c.label;
        EXPECT_EQ(options.width, 2048u);
        EXPECT_EQ(options.height, 512u);
        EXPECT_EQ(options.padding, 4.5);
        EXPECT_EQ(options.packMode, 1);
        EXPECT_EQ(options.rotation, 3);
        EXPECT_FALSE(options.combine);
        EXPECT_FALSE(options.preRotate);
        EXPECT_TRUE(options.fullRotation);
        EXPECT_FALSE(options.rescale);
        EXPECT_NE(options.progressCallback, nullptr);
        EXPECT_NE(options.statusCallback, nullptr);
    }
}

// The user turns the scene unit back and forth while a job runs: the job packs and reports in the unit of
// its start, and no read of the unit races the changes.
TEST_F(PackingJob, UnitChangedDuringARunLeavesTheRunInItsStartingUnit)
{
    const auto scene = makeScene({{"A", 2}, {"B", 1}}, 2, 2.0);
    const auto settings = settingsFor(scene, [](unsigned, ObjectSettings& s) {
        s.useDensity = true;
        s.density = 100.0;
    });
    JobRecorder recorder(scene);
    DataProcessing::setPackEngine(scripted::install(slowScript(3, 110ms)));
    DataProcessingScheduler::start(settings, scene, 0, {0, 1}, recorder.callback());
    // Atomic because this thread sets it while the other one reads it on every turn.
    std::atomic<bool> ended{false};
    std::thread user([&] {
        for (int i = 0; !ended; ++i) {
            // Neither unit has index 2, the one the scene starts with, so a unit read too late
            // would show up in the density: 50 with the scale 0.5, 254 with 2.54.
            const SceneContainer::SceneUnit unit = i % 2 ? SceneContainer::SceneUnit{1, 0.5}
                                                         : SceneContainer::SceneUnit{4, 2.54};
            SceneStorage::get().setSceneUnit(scene, unit);
            std::this_thread::sleep_for(1ms);
        }
    });
    // The result is kept and asserted only after the join. An assertion that returned earlier
    // would destroy a joinable thread, which ends the whole program.
    const bool endedInTime = recorder.waitForEnd();
    ended = true;
    user.join();
    ASSERT_TRUE(endedInTime);

    const auto calls = scripted::calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_DOUBLE_EQ(calls[0].options.density, 200.0) << "100 per metre at 2 model units per metre";
    const auto completions = recorder.reportsOf(DataCallbackType::COMPLETE_SUCCESS);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].text.rfind("50.000%  |  6.17px/m  |  ", 0), 0u) << completions[0].text;
    // The scene keeps the user's last unit for the next run.
    const auto unit = SceneStorage::get().getSceneUnit(scene);
    ASSERT_TRUE(unit.has_value());
    // Which of the two units came last depends on timing, so the check only rules out the starting
    // one.
    EXPECT_NE(unit->index, 2);
}

TEST_F(PackingJob, KeepObjectsHandAllPolygonsOverAsLocked)
{
    const auto scene = makeScene({{"Keep", 3}, {"Pack", 2}, {"Pinned", 2}});
    // Pinned has one polygon locked beforehand, to show that an object's own list is passed on as
    // it is.
    SceneStorage::get().getMeshStorage(scene, 2).lockedPolygons = {1};
    // Mode 3 makes Keep hand over all three of its polygons as locked, although its own list was
    // not filled. The other two use mode 2, which adds nothing.
    const auto settings = settingsFor(scene, [](unsigned i, ObjectSettings& s) { s.unwrapMode = i == 0 ? 3 : 2; });
    JobRecorder recorder(scene);
    runJob(recorder, scene, settings, {0, 1, 2}, {});

    const auto calls = scripted::calls();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].objects.size(), 3u);
    EXPECT_EQ(calls[0].objects[0].lockedPolygons, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_TRUE(calls[0].objects[1].lockedPolygons.empty());
    EXPECT_EQ(calls[0].objects[2].lockedPolygons, (std::vector<std::uint32_t>{1}));
}

TEST_F(PackingJob, CancelWritesNothingAndTheNextRunIsUnaffected)
{
    const auto scene = makeScene({{"Cube", 2}, {"Plane", 1}});
    const auto settings = settingsFor(scene, [](unsigned, ObjectSettings& s) { s.targetMapChannel = 1; });
    const auto before = readAllChannels(scene);
    const auto undoSteps = Undo::get().undoCount();

    // Cancel at the first progress report: the engine's calls within the next 101 ms are answered
    // without looking at the request, the first one after them cancels.
    const auto slow = slowScript(60, 10ms);
    std::chrono::steady_clock::time_point cancelAsked;
    JobRecorder cancelled(scene);
    runJob(cancelled, scene, settings, {0, 1}, slow, [&](const Report& report) {
        // A default time point means that no stop was asked yet, so the request is made once and
        // its time is not overwritten by a later report.
        if (report.kind == DataCallbackType::PROGRESS_UPDATE && cancelAsked == decltype(cancelAsked){}) {
            cancelAsked = std::chrono::steady_clock::now();
            DataProcessingScheduler::stop();
        }
    });
    EXPECT_EQ(cancelled.textsOf(DataCallbackType::COMPLETE_FAILURE), std::vector<std::string>{"Packing canceled"});
    EXPECT_EQ(cancelled.reports().back().text, "Packing canceled");
    // Only the report that triggered the stop; none may follow it.
    EXPECT_EQ(cancelled.reportsOf(DataCallbackType::PROGRESS_UPDATE).size(), 1u);
    const auto call = scripted::calls().at(0);
    // Must be a real call number, as -1 stands for a run that was not cancelled. The request came
    // out of a progress report, so it cannot have been seen before that.
    ASSERT_GT(call.cancelledAtCall, 0);
    EXPECT_GE(call.cancelTime - cancelAsked, 101ms);
    EXPECT_EQ(readAllChannels(scene), before);
    // A cancelled run must not leave an undo step behind that would restore nothing.
    EXPECT_EQ(Undo::get().undoCount(), undoSteps);

    // A stop while nothing runs is ignored, so the next run goes through.
    DataProcessingScheduler::stop();
    JobRecorder next(scene);
    runJob(next, scene, settings, {0, 1}, slowScript(2, 110ms));
    EXPECT_EQ(next.reportsOf(DataCallbackType::COMPLETE_SUCCESS).size(), 1u);
    // Compared with the snapshot from before the cancelled run, so this also shows that the source
    // UVs came through it unchanged.
    EXPECT_EQ(cornerUVs(readChannel(scene, 0, 1)), movedByScriptedEngine(cornerUVs(before[0])));
}

TEST_F(PackingJob, StopAfterTheLastProgressCallDoesNotReachTheNextRun)
{
    const auto scene = makeScene({{"Cube", 1}});
    const auto settings = settingsFor(scene);

    // The completion arrives while the job still counts as running: a stop then is too late for it and
    // must not cancel the job after it.
    JobRecorder first(scene);
    // The stop is called from within the job's own callback, so it must return without waiting for
    // the job to end.
    runJob(first, scene, settings, {0}, {}, [](const Report& report) {
        if (report.kind == DataCallbackType::COMPLETE_SUCCESS)
            DataProcessingScheduler::stop();
    });
    EXPECT_EQ(first.reportsOf(DataCallbackType::COMPLETE_SUCCESS).size(), 1u);

    JobRecorder second(scene);
    // The pauses give the second job several chances to notice a request left over from the first;
    // without them it could finish before looking.
    runJob(second, scene, settings, {0}, slowScript(3, 110ms));
    EXPECT_EQ(second.reportsOf(DataCallbackType::COMPLETE_SUCCESS).size(), 1u);
    EXPECT_EQ(scripted::calls().at(0).cancelledAtCall, -1);
}

TEST_F(PackingJob, StartWhileAJobRunsIsIgnored)
{
    const auto scene = makeScene({{"Cube", 1}, {"Plane", 1}});
    const auto settings = settingsFor(scene);
    JobRecorder running(scene);
    // Returns while the engine still has about 330 ms of work, so the second start meets a running
    // job.
    startAndWaitForPacking(running, scene, {0}, slowScript(3, 110ms));

    std::atomic<int> secondReports{0};
    // Other objects and another callback, so that any effect of the ignored start would be visible
    // in the checks below.
    DataProcessingScheduler::start(settings, scene, 1, {1},
                                   [&](DataCallbackType, double, const std::string&) { ++secondReports; });
    EXPECT_TRUE(DataProcessingScheduler::isRunning());
    EXPECT_EQ(DataProcessingScheduler::getProcessedObjects(), std::vector<unsigned>{0});

    ASSERT_TRUE(running.waitForEnd());
    // Checked after the first job has ended, so a second one that had merely been queued behind it
    // would have had time to report.
    EXPECT_EQ(secondReports, 0);
    EXPECT_EQ(scripted::calls().size(), 1u);
    EXPECT_EQ(running.reportsOf(DataCallbackType::COMPLETE_SUCCESS).size(), 1u);
    EXPECT_FALSE(readChannel(scene, 1, 0).modified);
}

TEST_F(PackingJob, EngineFailureIsReportedWithItsTextAndWritesNothing)
{
    // The engine's text is put after "Packing failed: ". When it is empty, the colon is dropped
    // too, so the message does not end in a dangling separator.
    const struct {
        std::int32_t result;
        std::string engineText;
        std::string reported;
    } cases[] = {
        {2, "Data analysis failed. Bad topology data in polygon 3", "Packing failed: Data analysis failed. Bad topology data in polygon 3"},
        {1, "Provided options are invalid: The provided tiles grid is smaller than 1*1.",
         "Packing failed: Provided options are invalid: The provided tiles grid is smaller than 1*1."},
        {1, "", "Packing failed"},
    };
    for (const auto& c : cases) {
        // Each case gets its own scene, which keeps the snapshots independent of one another.
        const auto scene = makeScene({{"Cube", 2}});
        const auto before = readAllChannels(scene);
        const auto undoSteps = Undo::get().undoCount();
        scripted::Script failing;
        failing.result = c.result;
        failing.errorText = c.engineText;
        JobRecorder recorder(scene);
        runJob(recorder, scene, settingsFor(scene), {0}, failing);
        EXPECT_EQ(recorder.textsOf(DataCallbackType::COMPLETE_FAILURE), std::vector<std::string>{c.reported});
        EXPECT_TRUE(recorder.reportsOf(DataCallbackType::COMPLETE_SUCCESS).empty());
        EXPECT_EQ(readAllChannels(scene), before);
        EXPECT_EQ(Undo::get().undoCount(), undoSteps);
    }
}

TEST_F(PackingJob, ObjectsTheEngineSkipsKeepTheirChannelsAndAreReported)
{
    const auto scene = makeScene({{"Cube", 2}, {"Plane", 1}, {"Cone", 1}});
    const auto settings = settingsFor(scene, [](unsigned, ObjectSettings& s) { s.targetMapChannel = 4; });
    const auto before = readAllChannels(scene);
    scripted::Script skipping;
    // Position 1 is Plane, whose name is expected in front of the engine's text.
    skipping.statusReports = {{1, 1, "Invalid geoIndices input data was encountered. "}};
    skipping.skippedObjects = {1};
    JobRecorder recorder(scene);
    runJob(recorder, scene, settings, {0, 1, 2}, skipping);

    // A skipped object does not fail the run; the others are still written.
    EXPECT_EQ(recorder.reportsOf(DataCallbackType::COMPLETE_SUCCESS).size(), 1u);
    // The order matters: the engine's reason comes first, then the job's own note about the
    // channel.
    EXPECT_EQ(recorder.textsOf(DataCallbackType::MESSAGE_WARNING),
              (std::vector<std::string>{"Plane: Invalid geoIndices input data was encountered. ",
                                        "Plane: not packed, its target UV channel is left unchanged"}));
    EXPECT_EQ(readChannel(scene, 1, 4), before[1 * 8 + 4]);
    EXPECT_TRUE(readChannel(scene, 0, 4).hasData);
    EXPECT_TRUE(readChannel(scene, 2, 4).hasData);
}

TEST_F(PackingJob, OneUndoStepRestoresExactlyTheChannelsThatWereWritten)
{
    const auto scene = makeScene({{"Cube", 2}, {"Plane", 1}, {"Cone", 3}});
    const auto settings = settingsFor(scene, [](unsigned i, ObjectSettings& s) {
        s.sourceMapChannel = 0;
        // For Cone the run overwrites the very UVs it reads, so undo can only bring them back from
        // a copy made before the write.
        s.targetMapChannel = i == 2 ? 0 : 5; // Cone packs onto its own source channel
    });
    const auto before = readAllChannels(scene);
    const auto undoSteps = Undo::get().undoCount();
    scripted::Script skipping;
    // Plane is left out by the engine, so it must not turn up in the undo step either.
    skipping.skippedObjects = {1};
    JobRecorder recorder(scene);
    runJob(recorder, scene, settings, {0, 1, 2}, skipping);
    ASSERT_EQ(recorder.reportsOf(DataCallbackType::COMPLETE_SUCCESS).size(), 1u);
    // Makes sure the run changed something; otherwise the comparison after the undo would pass
    // without proving anything.
    ASSERT_NE(readAllChannels(scene), before);
    EXPECT_EQ(Undo::get().undoCount(), undoSteps + 1);

    std::vector<std::string> notifications;
    // Connected without a receiver object, the lambda runs directly in the thread that emits the
    // signal, so the text is already stored when performUndoStep returns.
    const auto connection = QObject::connect(&signaling, &Signaling::userNotification,
                                             [&](int, const QVariant& text) { notifications.push_back(text.toString().toStdString()); });
    std::vector<std::uint32_t> objects;
    std::vector<std::uint32_t> channels;
    ASSERT_TRUE(Undo::get().performUndoStep(scene, objects, channels));
    QObject::disconnect(connection);

    // The two lists are separate sets, not pairs: object 0 was written in channel 5 and object 2
    // in channel 0, yet both lists are in ascending order.
    EXPECT_EQ(objects, (std::vector<std::uint32_t>{0, 2}));
    EXPECT_EQ(channels, (std::vector<std::uint32_t>{0, 5}));
    EXPECT_EQ(notifications, std::vector<std::string>{"UNDO: Unwrap/Pack"});
    EXPECT_EQ(readAllChannels(scene), before);
}

// A channel whose index list does not match the object's corners must never make the weld or the engine
// read past it; such an object is skipped with a reason and keeps its target channel.
TEST_F(PackingJob, InconsistentChannelsAreSkippedWithoutReadingPastTheirArrays)
{
    // Plane has 8 corners. With 7 or 9 indices the count is wrong and the engine gets no index
    // list at all. With an index of 1000, or with no UVs, the count is still 8, so the list is
    // handed over and the object is turned down afterwards. An index past the UVs brings only the
    // note that the object was not packed.
    const struct {
        const char* label;
        std::function<void(UVChannelStorage&)> damage;
        bool engineGetsIndices;
        std::vector<std::string> warnings;
    } cases[] = {
        {"one index short", [](UVChannelStorage& c) { c.currentIndices.pop_back(); }, false,
         {"Plane: No uv data provided for this object.", "Plane: not packed, its target UV channel is left unchanged"}},
        {"one index too many", [](UVChannelStorage& c) { c.currentIndices.push_back(0); }, false,
         {"Plane: No uv data provided for this object.", "Plane: not packed, its target UV channel is left unchanged"}},
        {"index past the UVs", [](UVChannelStorage& c) { c.currentIndices[2] = 1000; }, true,
         {"Plane: not packed, its target UV channel is left unchanged"}},
        {"no UVs", [](UVChannelStorage& c) { c.currentUVs.clear(); }, true,
         {"Plane: No uv data provided for this object.", "Plane: not packed, its target UV channel is left unchanged"}},
    };
    for (const auto& c : cases) {
        // A new scene for each case, because the damage is done to the stored channel itself.
        const auto scene = makeScene({{"Cube", 2}, {"Plane", 2}});
        c.damage(SceneStorage::get().getMeshStorage(scene, 1).uvChannels[0]);
        const auto settings = settingsFor(scene, [](unsigned, ObjectSettings& s) { s.targetMapChannel = 2; });
        JobRecorder recorder(scene);
        runJob(recorder, scene, settings, {0, 1}, {});

        EXPECT_EQ(scripted::calls().at(0).objects.at(1).hasUVIndices, c.engineGetsIndices) << c.label;
        EXPECT_EQ(recorder.textsOf(DataCallbackType::MESSAGE_WARNING), c.warnings) << c.label;
        EXPECT_FALSE(readChannel(scene, 1, 2).hasData) << c.label;
        // The damaged object must not keep the sound one in the same run from being packed.
        EXPECT_TRUE(readChannel(scene, 0, 2).hasData) << c.label;
    }
}

TEST_F(PackingJob, RunsThatCannotStartFailWithAReason)
{
    const auto scene = makeScene({{"Cube", 1}, {"Plane", 1}});
    // A fresh id that was never stored, so looking it up finds no scene.
    const auto other = uuids::uuid_system_generator{}();
    // The limits are tried just past their ends: settings index 2 with two objects, and channel 8
    // where the slots run from 0 to 7. In the last row only object 1 is wrong, and the reason has
    // to name it rather than object 0.
    const struct {
        const char* label;
        uuids::uuid scene;
        SceneSettings settings;
        unsigned settingsIndex;
        std::vector<unsigned> ids;
        std::string reason;
    } cases[] = {
        {"no objects", scene, settingsFor(scene), 0, {}, "Packing failed: no objects to pack"},
        {"scene not loaded", other, SceneSettings(2), 0, {0}, "Packing failed: the scene is not loaded"},
        {"settings of another scene", scene, SceneSettings(3), 0, {0}, "Packing failed: the object settings do not match the scene"},
        {"settings index past the objects", scene, settingsFor(scene), 2, {0}, "Packing failed: the object settings do not match the scene"},
        {"object past the scene", scene, settingsFor(scene), 0, {0, 5}, "Packing failed: object 5 is not in the scene"},
        {"channel past the slots", scene,
         settingsFor(scene, [](unsigned i, ObjectSettings& s) { s.targetMapChannel = i == 1 ? 8 : 0; }), 0, {0, 1},
         "Packing failed: object 1 has no UV channel 8"},
    };
    for (const auto& c : cases) {
        DataProcessing::setPackEngine(scripted::install({}));
        JobRecorder recorder(c.scene);
        // Called directly because one case needs a settings index that differs from its first
        // object.
        DataProcessingScheduler::start(c.settings, c.scene, c.settingsIndex, c.ids, recorder.callback());
        ASSERT_TRUE(recorder.waitForEnd()) << c.label;
        const auto reports = recorder.reports();
        // Exactly two reports, the failure and an info message with the same text. A "Packing"
        // message would mean that the job began before its input was checked.
        ASSERT_EQ(reports.size(), 2u) << c.label;
        EXPECT_EQ(reports[0].kind, DataCallbackType::COMPLETE_FAILURE) << c.label;
        EXPECT_EQ(reports[0].text, c.reason) << c.label;
        EXPECT_EQ(reports[0].progress, 1.0);
        EXPECT_EQ(reports[1].kind, DataCallbackType::MESSAGE_INFO);
        EXPECT_EQ(reports[1].text, c.reason);
        // The checks come before the engine, so it must not have been called.
        EXPECT_TRUE(scripted::calls().empty()) << c.label;
    }
}

TEST_F(PackingJob, ReleasingTheSceneOfARunningJobCancelsAndWaitsForIt)
{
    const auto scene = makeScene({{"Cube", 2}});
    const auto otherScene = makeScene({{"Other", 1}});
    JobRecorder recorder(scene);
    // At least 5 seconds of work, so the job cannot end by itself before the calls below.
    startAndWaitForPacking(recorder, scene, {0}, slowScript(500, 10ms));

    DataProcessingScheduler::releaseScene(otherScene);
    EXPECT_TRUE(DataProcessingScheduler::isRunning()) << "a job on another scene goes on";

    // Can be taken while the job runs, because channels are written only after the engine has
    // finished.
    const auto before = readAllChannels(scene);
    DataProcessingScheduler::releaseScene(scene);
    // Checked without waiting for the recorder, since releaseScene may return only once the job
    // has ended.
    EXPECT_FALSE(DataProcessingScheduler::isRunning());
    EXPECT_EQ(recorder.textsOf(DataCallbackType::COMPLETE_FAILURE), std::vector<std::string>{"Packing canceled"});
    EXPECT_EQ(readAllChannels(scene), before);
    // Comes after the release, when no job uses the scene's data any more. A scene that is gone
    // counts as having 0 objects.
    SceneStorage::get().discardScene(scene);
    EXPECT_EQ(SceneStorage::get().getNumObjects(scene), 0u);
}

TEST_F(PackingJob, ShutdownCancelsAndJoinsTheRunningJob)
{
    const auto scene = makeScene({{"Cube", 1}});
    JobRecorder recorder(scene);
    startAndWaitForPacking(recorder, scene, {0}, slowScript(500, 10ms));

    // Must both cancel and wait: the checks that follow read the final state at once, and without
    // the cancel the call would take the full 5 seconds.
    DataProcessingScheduler::shutdown();
    EXPECT_FALSE(DataProcessingScheduler::isRunning());
    EXPECT_EQ(recorder.textsOf(DataCallbackType::COMPLETE_FAILURE), std::vector<std::string>{"Packing canceled"});
    DataProcessingScheduler::shutdown(); // nothing left to wait for
}

} // namespace
