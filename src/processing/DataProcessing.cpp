/*
 * Carries one packing run from the stored UVs to the written result and turns its events into job
 * callback reports. run() resets the state, executeProcessing() checks, collects, packs and writes
 * back, and the completion pair closes the run. The engine's callbacks are static and get no job
 * object, so callback, entry points and cancel flag are shared through file-level variables.
 * setProgressCallback() therefore has to come before run() if the run is to be heard.
 */
#include "DataProcessing.h"

#include <fmt/format.h>

#include "DataProcessingScheduler.h"
#include "SceneStorage.h"

namespace {

// Process-wide state of the one job that runs at a time; only processing threads touch it, one after
// the other.
DataCallback callback;
PackEngine packEngine;
// Moves only when a progress report is sent, and is not reset between runs, so a new run's first
// progress call can still fall inside the previous run's interval.
std::chrono::steady_clock::time_point lastUpdateTime = std::chrono::steady_clock::now();
// Borrowed from the caller of run() and kept after it returns, so the flag must outlive every
// later progress call.
std::atomic<bool>* cancelRequested = nullptr;

// Progress reports closer together than this are dropped before anything else is looked at.
constexpr std::chrono::nanoseconds progressInterval{101'000'000};

void report(DataCallbackType kind, double progress, const std::string& text)
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (callback)
        callback(kind, progress, text);
}

} // namespace

// Keeps a reference to the settings, so the caller's copy must live as long as the job.
DataProcessing::DataProcessing(SceneSettings& settings)
    : sceneSettings(settings), startTime(std::chrono::steady_clock::now())
{
}

void DataProcessing::setProgressCallback(DataCallback newCallback)
{
    callback = std::move(newCallback);
}

void DataProcessing::setPackEngine(PackEngine engine)
{
    packEngine = engine;
}

const PackEngine& DataProcessing::engine()
{
    return packEngine;
}

void DataProcessing::run(const uuids::uuid& scene, unsigned settingsIndex, const std::vector<unsigned>& objectIds,
                         std::atomic<bool>& cancel)
{
    cancelRequested = &cancel;
    success = false;
    statusText.clear();
    // Taken again here so the seconds in pack()'s summary leave out the time between construction
    // and start, but include collecting the data.
    startTime = std::chrono::steady_clock::now();
    sceneId = scene;

    success = executeProcessing(settingsIndex, objectIds);
    // Reads success and statusText, so it must come last. If executeProcessing() throws, this is
    // skipped and the scheduler's thread reports the failure instead.
    updateProgressCompletion(true);
}

bool DataProcessing::executeProcessing(unsigned settingsIndex, const std::vector<unsigned>& objectIds)
{
    SceneStorage& store = SceneStorage::get();
    SceneUVDataStorage& storage = store.getUVStorage(sceneId);
    // Checked before any data is copied; the reason becomes the text of the failure report.
    if (auto reason = checkPreconditions(storage, settingsIndex, objectIds)) {
        statusText = std::move(*reason);
        return false;
    }
    // The unit the scheduler took at the start; a job run on its own takes the scene's unit now.
    auto unit = DataProcessingScheduler::getProcessedSceneUnit(sceneId);
    if (!unit)
        unit = store.getSceneUnit(sceneId);
    // With no unit from either source, unitScale keeps its default of 1.0.
    if (unit)
        unitScale = unit->scale;

    std::vector<unsigned> sourceChannels;
    std::vector<unsigned> targetChannels;
    std::vector<StrandelLib::SimpleLibObject> records;
    collectObjectChannels(objectIds, sourceChannels, targetChannels);
    prepareObjectData(storage, records, objectIds, sourceChannels);

    updateProgressStatusText(3, "Packing");
    const bool packed = pack(records, settingsIndex);
    // pack() has released the engine's buffers by now, so the write-back relies on the copies held
    // in objects, not on the records.
    if (packed)
        writeResultsToStorage(storage, objectIds, targetChannels);
    return packed;
}

std::optional<std::string> DataProcessing::checkPreconditions(SceneUVDataStorage& storage, unsigned settingsIndex,
                                                              const std::vector<unsigned>& objectIds) const
{
    const std::size_t count = storage.numMeshes();
    if (objectIds.empty())
        return "Packing failed: no objects to pack";
    if (count == 0)
        return "Packing failed: the scene is not loaded";
    // Equal counts make one bound enough for both mesh and settings lookups: with 3 meshes,
    // indices 0 to 2 pass and 3 is refused.
    if (settingsIndex >= count || sceneSettings.numObjects() != count)
        return "Packing failed: the object settings do not match the scene";
    for (unsigned id : objectIds) {
        if (id >= count)
            return fmt::format("Packing failed: object {} is not in the scene", id);
        const ObjectSettings& settings = sceneSettings.readObjectSettings(id);
        const std::size_t channels = storage[id].uvChannels.size();
        // The target channel must already exist too. Channels count from zero, so an object with 2
        // of them refuses channel 2.
        for (unsigned channel : {settings.sourceMapChannel, settings.targetMapChannel})
            if (channel >= channels)
                return fmt::format("Packing failed: object {} has no UV channel {}", id, channel);
    }
    return std::nullopt;
}

void DataProcessing::updateProgressCompletion(bool reportResult)
{
    if (!callback)
        return;
    const std::string text = reportResult ? statusText : std::string();
    if (reportResult)
        report(success ? DataCallbackType::COMPLETE_SUCCESS : DataCallbackType::COMPLETE_FAILURE, 1.0, text);
    report(DataCallbackType::MESSAGE_INFO, 1.0, text);
}

void DataProcessing::updateProgressStatusText(int level, const std::string& text)
{
    const DataCallbackType kind = level == 2   ? DataCallbackType::MESSAGE_ERROR
                                  : level == 1 ? DataCallbackType::MESSAGE_WARNING
                                               : DataCallbackType::MESSAGE_INFO;
    report(kind, 0.0, text);
}

// Returns 1 to ask the engine to cancel and 0 to go on. With calls 60 ms and 120 ms after the last
// report, the first is dropped and the second checks the flag and reports.
std::int32_t DataProcessing::libProgressUpdate(double fraction)
{
    if (!callback)
        return 0;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastUpdateTime < progressInterval)
        return 0;
    if (cancelRequested && cancelRequested->load())
        return 1;
    // Left untouched by dropped calls, which would otherwise keep pushing the next report back.
    lastUpdateTime = now;
    report(DataCallbackType::PROGRESS_UPDATE, fraction, std::string());
    return 0;
}

void DataProcessing::libStatusUpdate(std::int32_t type, std::int32_t objectIndex, const char* text)
{
    constexpr unsigned unmapped = DataProcessingScheduler::mapThroughProcessedObjects;
    unsigned id = DataProcessingScheduler::getProcessingIndex();
    if (id == unmapped) {
        const std::vector<unsigned> processed = DataProcessingScheduler::getProcessedObjects();
        // For processed objects {4, 7}, engine position 1 becomes scene object 7. A negative or
        // too large position stays unmapped, and the message then gets no object prefix.
        if (objectIndex >= 0 && static_cast<std::size_t>(objectIndex) < processed.size())
            id = processed[static_cast<std::size_t>(objectIndex)];
    }
    // Building a std::string from a null pointer is undefined, so a missing text becomes an empty
    // one.
    const std::string body = text ? text : "";
    const std::string message = id != unmapped ? fmt::format("Object {}: {}", id, body) : body;
    updateProgressStatusText(type == 2 ? 2 : type == 1 ? 1 : 3, message);
}
