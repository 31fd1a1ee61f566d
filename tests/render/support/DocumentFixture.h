#pragma once

#include <SceneContainer.h>
#include <SceneStorage.h>
#include <Uuid.h>

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

// Documents built in memory for the render-scene tests: objects stored as import stores them (one
// position per polygon corner, polygon vertex indices 0..n-1, triangles as corner indices).
namespace docfixture {

struct Channel {
    unsigned number = 0;
    std::string name;
    std::vector<float> uvs;               // u, v, w per UV
    std::vector<std::uint32_t> indices;   // one per corner
};

struct Object {
    std::string name;
    std::vector<glm::vec3> corners;       // one position per polygon corner
    std::vector<std::uint32_t> polygonSizes;
    std::vector<std::uint32_t> triangles; // corner indices
    std::vector<glm::vec3> normals;       // empty: none
    std::vector<Channel> channels;
};

// A quad in the plane z at the given x offset: corners counter-clockwise from (x, 0).
Object quad(const std::string& name, float x = 0.f, float z = 0.f);
// Channel with one UV per corner of the object, at the corners' x and y.
Channel cornerChannel(const Object& object, unsigned number);

// A fresh scene in the store holding the objects in order, every object with all eight channel slots.
uuids::uuid makeDocument(const std::vector<Object>& objects, const std::string& format = "fbx",
    const SceneContainer::SceneMetadata* metadata = nullptr);

// The objects' records as stored.
MeshDataStorage& record(const uuids::uuid& scene, unsigned index);

} // namespace docfixture
