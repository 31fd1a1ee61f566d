#pragma once

// Reads a model file the way import does on the Assimp road (bridge stream into our FBX importer) and
// gives the result as plain lists to compare.

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <SceneContainer.h>

namespace modelfixture {

struct ImportedScene {
    SceneContainer::SceneMetadata metadata;
    double unitScale = 0.0;
    std::vector<std::string> nodeNames;        // nodes with a mesh
    std::vector<glm::vec3> cornerPositions;    // world space, every polygon corner
    std::vector<std::size_t> polygonSizes;
    std::vector<std::vector<glm::vec2>> uvSets; // per UV set position, one UV per corner (all meshes)
    std::vector<std::uint8_t> fbx;             // the converted file
};

bool importThroughStream(const std::string& path, ImportedScene& scene, std::string& error);

} // namespace modelfixture
