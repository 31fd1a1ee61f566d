#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "SceneUVDataStorage.h"

// One loaded scene: its objects, the file it came from and what the importer said about that file.
class SceneContainer {
public:
    struct SceneMetadata {
        std::string format;                 // importer's extension text, e.g. "fbx" or "gltf glb"
        glm::mat4 rootTransform{1.0f};
        bool hasRootTransform = false;
        std::int32_t unitIndex = 2;         // into SceneUnitStrings; "m"
        double unitScale = 1.0;             // centimetres per scene unit
    };

    // A scene's unit as one value: the metadata's unitIndex and unitScale.
    struct SceneUnit {
        std::int32_t index = 2; // into SceneUnitStrings
        double scale = 1.0;     // centimetres per scene unit
    };

    static const std::vector<std::string> SceneUnitStrings; // "mm", "cm", "m", "km", "in", "ft", "mi"

    SceneContainer() = default;
    explicit SceneContainer(std::string filePath) : path(std::move(filePath)) {}

    SceneUVDataStorage meshes;
    std::string path;
    SceneMetadata metadata;
};
