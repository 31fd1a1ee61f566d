#include "DataProcessingScheduler.h"

#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "DataProcessing.h"
#include "SceneStorage.h"
#include "Undo.h"

namespace {

struct SchedulerState {
    std::mutex isRunningMutex; // guards the test-and-set of the running flag, the job's facts and the thread
    std::atomic<bool> isCurrentlyRunning{false};
    std::atomic<bool> cancelRequested{false};
    std::atomic<unsigned> processingIndex{DataProcessingScheduler::mapThroughProcessedObjects};
    std::vector<unsigned> processedObjects;
    uuids::uuid runningScene;
    std::optional<SceneContainer::SceneUnit> processedUnit; // of runningScene, taken at the start
    std::thread worker;

    // A job still running when the process ends is cancelled and joined here at the latest.
    ~SchedulerState()
    {
        cancelRequested = true;
        if (worker.joinable())
            worker.join();
    }
};

SchedulerState& state()
{
    // The stores a job works on are made first, so they outlive the state that joins the job at exit.
    SceneStorage::get();
    Undo::get();
    static SchedulerState instance;
    return instance;
}

// The completion pair for a job that could not run to its end. A receiver that throws here cannot be
// told anything more, and the thread must still clear its flags.
void reportFailure(const DataCallback& callback, const std::string& text) noexcept
{
    if (!callback)
        return;
    try {
        callback(DataCallbackType::COMPLETE_FAILURE, 1.0, text);
        callback(DataCallbackType::MESSAGE_INFO, 1.0, text);
    } catch (...) {
    }
}

// Waits for a job thread taken out of the state; the job's own thread cannot wait for itself and puts
// the handle back instead.
void joinOutsideLock(std::thread worker)
{
    if (!worker.joinable())
        return;
    if (worker.get_id() == std::this_thread::get_id()) {
        SchedulerState& s = state();
        std::lock_guard lock(s.isRunningMutex);
        s.worker = std::move(worker);
        return;
    }
    worker.join();
}

} // namespace

void DataProcessingScheduler::start(const SceneSettings& settings, const uuids::uuid& sceneId,
                                    unsigned settingsIndex, const std::vector<unsigned>& objectIds,
                                    DataCallback callback)
{
    SchedulerState& s = state();
    // Taken before the scheduler's lock: the store's lock never nests inside it.
    const std::optional<SceneContainer::SceneUnit> unit = SceneStorage::get().getSceneUnit(sceneId);
    std::lock_guard lock(s.isRunningMutex);
    if (s.isCurrentlyRunning)
        return;
    // The previous job has sent everything and cleared the flag; its thread is at most returning.
    if (s.worker.joinable())
        s.worker.join();
    s.isCurrentlyRunning = true;
    s.cancelRequested = false;
    s.processedObjects = objectIds;
    s.runningScene = sceneId;
    s.processedUnit = unit;
    try {
        s.worker = std::thread(&DataProcessingScheduler::processingThread, settings, sceneId, settingsIndex,
                               objectIds, callback, std::ref(s.cancelRequested));
    } catch (const std::exception& error) {
        s.isCurrentlyRunning = false;
        reportFailure(callback, std::string("Packing failed: the processing thread could not start: ") +
                                    error.what());
    }
}

void DataProcessingScheduler::stop()
{
    SchedulerState& s = state();
    std::lock_guard lock(s.isRunningMutex);
    if (s.isCurrentlyRunning)
        s.cancelRequested = true;
}

bool DataProcessingScheduler::isRunning()
{
    return state().isCurrentlyRunning;
}

std::vector<unsigned> DataProcessingScheduler::getProcessedObjects()
{
    SchedulerState& s = state();
    std::lock_guard lock(s.isRunningMutex);
    return s.processedObjects;
}

std::optional<SceneContainer::SceneUnit> DataProcessingScheduler::getProcessedSceneUnit(const uuids::uuid& sceneId)
{
    SchedulerState& s = state();
    std::lock_guard lock(s.isRunningMutex);
    if (s.runningScene != sceneId)
        return std::nullopt;
    return s.processedUnit;
}

void DataProcessingScheduler::setProcessingIndex(unsigned index)
{
    state().processingIndex = index;
}

unsigned DataProcessingScheduler::getProcessingIndex()
{
    return state().processingIndex;
}

void DataProcessingScheduler::releaseScene(const uuids::uuid& sceneId)
{
    SchedulerState& s = state();
    std::thread worker;
    {
        std::lock_guard lock(s.isRunningMutex);
        if (!s.isCurrentlyRunning || s.runningScene != sceneId)
            return;
        s.cancelRequested = true;
        worker = std::move(s.worker);
    }
    joinOutsideLock(std::move(worker));
}

void DataProcessingScheduler::shutdown()
{
    SchedulerState& s = state();
    std::thread worker;
    {
        std::lock_guard lock(s.isRunningMutex);
        if (s.isCurrentlyRunning)
            s.cancelRequested = true;
        worker = std::move(s.worker);
    }
    joinOutsideLock(std::move(worker));
}

void DataProcessingScheduler::processingThread(SceneSettings settings, uuids::uuid sceneId, unsigned settingsIndex,
                                               std::vector<unsigned> objectIds, DataCallback callback,
                                               std::atomic<bool>& cancel)
{
    try {
        DataProcessing job(settings);
        DataProcessing::setProgressCallback(callback);
        job.run(sceneId, settingsIndex, objectIds, cancel);
    } catch (const std::exception& error) {
        reportFailure(callback, std::string("Packing failed: ") + error.what());
    } catch (...) {
        reportFailure(callback, "Packing failed");
    }
    SchedulerState& s = state();
    std::lock_guard lock(s.isRunningMutex);
    s.isCurrentlyRunning = false;
    s.cancelRequested = false;
}
