/*
 * Hands out settings per scene and per object, with a default where no record exists. A writable
 * look-up that misses copies the default into a per-thread scratch value, which the next such miss
 * on that thread overwrites. Scenes enter the map through initScene alone.
 */
#include "Settings.h"

ObjectSettings& SceneSettings::accessObjectSettings(std::size_t index)
{
    if (index < objectSettings.size())
        return objectSettings[index];
    thread_local ObjectSettings scratch;
    scratch = defaultSettings;
    return scratch;
}

const ObjectSettings& SceneSettings::readObjectSettings(std::size_t index) const
{
    if (index < objectSettings.size())
        return objectSettings[index];
    return defaultSettings;
}

SceneSettings SceneSettings::generateQuickPackDefault(int sourceChannel, int targetChannel) const
{
    SceneSettings quick(numObjects());
    for (ObjectSettings& record : quick.objectSettings) {
        record.unwrapMode = 2;
        record.sourceMapChannel = static_cast<std::uint32_t>(sourceChannel);
        record.targetMapChannel = static_cast<std::uint32_t>(targetChannel);
    }
    return quick;
}

Settings::Settings()
{
    sceneSettings.max_load_factor(1.0f);
}

Settings& Settings::get()
{
    static Settings instance;
    return instance;
}

void Settings::initScene(uuids::uuid id, std::size_t numObjects)
{
    // An existing entry is assigned in place, but its record vector is replaced, so references to
    // single object records taken earlier become invalid.
    sceneSettings.insert_or_assign(uuids::to_string(id), SceneSettings(numObjects));
}

void Settings::removeScene(uuids::uuid id)
{
    sceneSettings.erase(uuids::to_string(id));
}

SceneSettings& Settings::accessSceneSettings(uuids::uuid id)
{
    auto found = sceneSettings.find(uuids::to_string(id));
    if (found != sceneSettings.end())
        return found->second;
    thread_local SceneSettings scratch;
    scratch = fallbackSettings;
    return scratch;
}
