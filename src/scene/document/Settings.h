#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "ObjectSettings.h"
#include "Uuid.h"

// The settings of one scene: a default record and one record per object (index = object id).
class SceneSettings {
public:
    SceneSettings() = default;
    explicit SceneSettings(std::size_t numObjects) : objectSettings(numObjects) {}

    std::size_t numObjects() const { return objectSettings.size(); }

    // An index without a record gets a throw-away copy of the default record, so a write through
    // it cannot change what later look-ups read.
    ObjectSettings& accessObjectSettings(std::size_t index);
    const ObjectSettings& readObjectSettings(std::size_t index) const;

    // Default records for a quick pack from one channel into another: this scene's own records are
    // not read, only their count.
    SceneSettings generateQuickPackDefault(int sourceChannel, int targetChannel) const;

private:
    ObjectSettings defaultSettings;
    std::vector<ObjectSettings> objectSettings;
};

// The settings of every loaded scene, keyed by the scene id's canonical text. Main thread only.
class Settings {
public:
    static Settings& get();

    // Fresh default settings for the scene's objects, replacing any earlier entry.
    void initScene(uuids::uuid id, std::size_t numObjects);
    void removeScene(uuids::uuid id);

    // A scene without an entry gets a throw-away copy of the fallback settings (no object
    // records); no entry is made.
    SceneSettings& accessSceneSettings(uuids::uuid id);

private:
    Settings();

    SceneSettings fallbackSettings;
    std::unordered_map<std::string, SceneSettings> sceneSettings;
};
