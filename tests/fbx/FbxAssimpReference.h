#pragma once

// What Assimp reads from the same FBX bytes: the independent reference for the FBX tests.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

namespace reference {

struct Corner {
    std::array<double, 3> position; // world space
    std::vector<std::array<double, 2>> uvs; // per UV channel
};

// One mesh-carrying node as Assimp sees it: its corners in polygon order and its UV channel names.
struct NodeMesh {
    std::vector<Corner> corners;
    std::vector<unsigned> polygonSizes;
    std::vector<std::string> uvNames;
};

class AssimpScene {
public:
    // Reads FBX bytes (binary or ASCII); check ok() and error().
    explicit AssimpScene(const std::vector<std::uint8_t>& bytes);

    bool ok() const { return scene_ != nullptr; }
    std::string error() const { return importer_.GetErrorString(); }
    const aiScene* scene() const { return scene_; }

    // The meshes of every node named `name`, world positions included (several for instances).
    std::vector<NodeMesh> meshesOf(const std::string& name) const;
    // A float metadata entry of the scene ("UnitScaleFactor"), or NaN.
    double metadataFloat(const std::string& key) const;

private:
    Assimp::Importer importer_;
    const aiScene* scene_ = nullptr;
};

} // namespace reference
