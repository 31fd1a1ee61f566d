#pragma once

#include <atomic>
#include <optional>
#include <vector>

#include "DataCallbackType.h"
#include "SceneContainer.h"
#include "Settings.h"
#include "Uuid.h"

// Runs at most one packing job of the window mode at a time, each on a thread of its own, and keeps the
// few facts about it that others ask for. All state is process-wide.
//
// start, stop, isRunning, releaseScene and shutdown are called on the GUI thread (tests call them from
// theirs); the others from whichever thread reports. Receivers of the job callback must not block on the
// thread that calls releaseScene or shutdown, since those wait for the job.
class DataProcessingScheduler {
public:
    DataProcessingScheduler() = delete;

    static constexpr unsigned mapThroughProcessedObjects = 0xFFFFFFFF;

    // Starts a job on a copy of the settings, unless one runs: a start while a job runs is dropped
    // silently. A new job always starts without a cancel request. The job packs in the scene unit of
    // this moment, whatever the user sets while it runs.
    static void start(const SceneSettings& settings, const uuids::uuid& sceneId, unsigned settingsIndex,
                      const std::vector<unsigned>& objectIds, DataCallback callback);
    // Asks the running job to cancel; does nothing while no job runs.
    static void stop();
    // True from an accepted start until the job's thread has sent its completion reports.
    static bool isRunning();

    // The scene object indices of the current (or last) job, in job order.
    static std::vector<unsigned> getProcessedObjects();
    // The scene unit that the current (or last) job took when it started, when that job packed the given
    // scene: its density and its summary are in this unit. Nothing for another scene.
    static std::optional<SceneContainer::SceneUnit> getProcessedSceneUnit(const uuids::uuid& sceneId);
    // mapThroughProcessedObjects: engine object positions are mapped through getProcessedObjects; any
    // other value names one scene object directly.
    static void setProcessingIndex(unsigned index);
    static unsigned getProcessingIndex();

    // Call before a scene is discarded: a job that works on that scene is cancelled, and this returns once
    // it has ended, so the job never reads or writes a discarded scene. Jobs on other scenes go on.
    static void releaseScene(const uuids::uuid& sceneId);
    // Call before the application tears down: cancels the running job and waits for its thread.
    static void shutdown();

    // The body of a job's thread.
    static void processingThread(SceneSettings settings, uuids::uuid sceneId, unsigned settingsIndex,
                                 std::vector<unsigned> objectIds, DataCallback callback,
                                 std::atomic<bool>& cancel);
};
