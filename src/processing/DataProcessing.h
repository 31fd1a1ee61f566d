#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <StrandelLib.h>

#include "DataCallbackType.h"
#include "JobObjectData.h"
#include "PackEngine.h"
#include "Settings.h"
#include "Uuid.h"

class SceneUVDataStorage;

// One packing run of the window mode: copies the chosen objects of one loaded scene out of the document,
// welds them, packs them in one engine call and, on success, records an undo step and writes the packed
// UVs into each object's target channel. It reports through the process-wide job callback.
//
// Runs on the processing thread, one run at a time (see DataProcessingScheduler), and the engine calls the
// two static callbacks on that same thread.
class DataProcessing {
public:
    static constexpr std::uint32_t allObjects = 0xFFFFFFFF;

    // The settings are the caller's copy; the job never reads the live settings.
    explicit DataProcessing(SceneSettings& settings);

    // Replaces the process-wide job callback; every report is skipped while it is empty.
    static void setProgressCallback(DataCallback callback);
    // Replaces the engine entry points of later runs.
    static void setPackEngine(PackEngine engine);

    // The whole run. settingsIndex names the object whose settings give the pack options; objectIds are
    // scene object indices in engine order. cancel is watched through the engine's progress calls.
    void run(const uuids::uuid& sceneId, unsigned settingsIndex, const std::vector<unsigned>& objectIds,
             std::atomic<bool>& cancel);

    // Collection, engine call and write-back; false when the run cannot start or the engine call fails.
    bool executeProcessing(unsigned settingsIndex, const std::vector<unsigned>& objectIds);

    void collectObjectChannels(const std::vector<unsigned>& objectIds, std::vector<unsigned>& sourceChannels,
                               std::vector<unsigned>& targetChannels) const;
    void prepareObjectData(SceneUVDataStorage& storage, std::vector<StrandelLib::SimpleLibObject>& records,
                           const std::vector<unsigned>& objectIds, const std::vector<unsigned>& sourceChannels);
    std::vector<StrandelLib::SimpleLibObject> collectDataFromStorage(SceneUVDataStorage& storage,
                                                                     const std::vector<unsigned>& objectIds,
                                                                     const std::vector<unsigned>& sourceChannels);

    StrandelLib::StrandelLibOptions makePackerOptions(const ObjectSettings& settings) const;
    bool pack(std::vector<StrandelLib::SimpleLibObject>& records, unsigned settingsIndex);
    // Takes over the engine's results for the object at that position, or for all with allObjects.
    void updateObjectDataFromResult(std::vector<StrandelLib::SimpleLibObject>& records, std::uint32_t position);
    void writeResultsToStorage(SceneUVDataStorage& storage, const std::vector<unsigned>& objectIds,
                               const std::vector<unsigned>& targetChannels);

    // The completion pair: success or failure with the status text, then the same text as information.
    void updateProgressCompletion(bool report);
    // level 2 error, 1 warning, anything else information.
    static void updateProgressStatusText(int level, const std::string& text);

    static std::int32_t libProgressUpdate(double fraction);
    static void libStatusUpdate(std::int32_t type, std::int32_t objectIndex, const char* text);

private:
    static const PackEngine& engine();
    // Why the run cannot start, or nothing when it can.
    std::optional<std::string> checkPreconditions(SceneUVDataStorage& storage, unsigned settingsIndex,
                                                  const std::vector<unsigned>& objectIds) const;
    void buildRecord(StrandelLib::SimpleLibObject& record, JobObjectData& data);
    void reportSkippedObjects(const std::vector<unsigned>& objectIds) const;
    void recordUndoStep(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& channels);

    SceneSettings& sceneSettings;
    uuids::uuid sceneId;
    bool success = false;
    std::chrono::steady_clock::time_point startTime;
    std::string statusText;
    double unitScale = 1.0; // the scene's stored unit scale, read once when the run starts
    std::vector<JobObjectData> objects;
};
