#pragma once

#include <cstdint>
#include <mutex>

#include <Uuid.h>

// The viewport's render state: which scene is shown and which UV channel the UV view displays.
// Written on the main thread. The active scene id is also read by load and processing threads (to
// rewrite their messages), so it is kept under a lock and handed out as a copy.
class RendererStorage {
public:
    uuids::uuid getActiveSceneId() const
    {
        const std::lock_guard lock(activeSceneMutex);
        return activeSceneId;
    }
    void setActiveScene(const uuids::uuid& id)
    {
        const std::lock_guard lock(activeSceneMutex);
        activeSceneId = id;
    }

    std::uint32_t getActiveUVMap() const { return activeUVMap; }
    // The range check is the caller's.
    void setActiveUVMap(std::uint32_t channel) { activeUVMap = channel; }

private:
    mutable std::mutex activeSceneMutex;
    uuids::uuid activeSceneId; // nil: no scene is shown
    std::uint32_t activeUVMap = 0;
};

extern RendererStorage rendererStorage;

RendererStorage& getRendererStorage();
