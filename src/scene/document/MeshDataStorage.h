#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "UVChannelStorage.h"
#include "Uuid.h"

// One object of a scene: outliner state, geometry and its UV channels. A default-made record is
// the "no object" record: ids -1, no data, no channels.
class MeshDataStorage {
public:
    MeshDataStorage() = default;
    MeshDataStorage(const MeshDataStorage&) = delete;
    MeshDataStorage& operator=(const MeshDataStorage&) = delete;
    MeshDataStorage(MeshDataStorage&&) = default;
    MeshDataStorage& operator=(MeshDataStorage&&) = default;

    // Every imported object has this many UV channel slots.
    static constexpr std::uint32_t numMapChannels = 8;

    // Appends empty channels made in place (import gives every object the full set).
    void createUVChannels(std::size_t count);

    std::int32_t id = -1;
    std::int32_t groupId = -1; // -1: no group; == id: group parent; else the parent's id
    std::int32_t sortIndex = -1;
    bool selected = false;
    bool hidden = false;
    bool groupFiltered = false;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<std::uint32_t> polygonVertexIndices;
    std::vector<std::uint32_t> polygonSizes;
    std::vector<std::uint32_t> triangleIndices;
    std::vector<std::uint32_t> lockedPolygons; // polygons whose charts packing keeps in place
    std::uint64_t fbxUniqueId = ~std::uint64_t(0);
    std::string name;
    uuids::uuid renderInstanceId; // nil until the viewport made the object's instance
    // A deque, so channels (and their mutexes) never move once made.
    std::deque<UVChannelStorage> uvChannels;
};
