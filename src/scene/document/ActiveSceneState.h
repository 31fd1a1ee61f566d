#pragma once

#include <cstdint>
#include <mutex>

#include <Uuid.h>

// Which scene the viewport shows and which UV channel the UV view displays. Kept apart from the render
// state's GPU-side scenes so that the UV tools, the signal hub and the settings bridge can ask for it
// without the drawing code. The process-wide render state keeps its active scene and channel here.
// Written on the main thread. The active scene id is also read by load and processing threads (to rewrite
// their messages), so it is kept under a lock and handed out as a copy.
class ActiveSceneState {
public:
    // The process-wide one, which the render state writes.
    static ActiveSceneState& get();

    ActiveSceneState() = default;
    ActiveSceneState(const ActiveSceneState&) = delete;
    ActiveSceneState& operator=(const ActiveSceneState&) = delete;

    // Nil: no scene is shown.
    uuids::uuid getActiveSceneId() const
    {
        const std::lock_guard lock(activeSceneMutex);
        return activeSceneId;
    }
    void setActiveSceneId(const uuids::uuid& id)
    {
        const std::lock_guard lock(activeSceneMutex);
        activeSceneId = id;
    }
    // Leaves no scene active when the id is the active one; true when it was.
    bool clearIfActive(const uuids::uuid& id)
    {
        const std::lock_guard lock(activeSceneMutex);
        if (id != activeSceneId)
            return false;
        activeSceneId = uuids::uuid();
        return true;
    }

    std::uint32_t getActiveUVMap() const { return activeUVMap; }
    // The range check is the caller's.
    void setActiveUVMap(std::uint32_t channel) { activeUVMap = channel; }

private:
    mutable std::mutex activeSceneMutex;
    uuids::uuid activeSceneId;
    std::uint32_t activeUVMap = 0;
};
