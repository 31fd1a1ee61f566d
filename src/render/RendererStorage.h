#pragma once

#include <cstdint>

#include <Uuid.h>

// The viewport's render state: which scene is shown and which UV channel the UV view displays.
// Main thread only.
class RendererStorage {
public:
    const uuids::uuid& getActiveSceneId() const { return activeSceneId; }
    void setActiveScene(const uuids::uuid& id) { activeSceneId = id; }

    std::uint32_t getActiveUVMap() const { return activeUVMap; }
    // The range check is the caller's.
    void setActiveUVMap(std::uint32_t channel) { activeUVMap = channel; }

private:
    uuids::uuid activeSceneId; // nil: no scene is shown
    std::uint32_t activeUVMap = 0;
};

extern RendererStorage rendererStorage;

RendererStorage& getRendererStorage();
