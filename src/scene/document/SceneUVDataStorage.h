#pragma once

#include <cstddef>
#include <deque>

#include "MeshDataStorage.h"

// The objects of one scene in import order. A deque: records never move while the list grows, so
// references to objects and channels stay valid while a load appends or a job writes.
class SceneUVDataStorage {
public:
    // Unchecked: the caller keeps index below numMeshes().
    MeshDataStorage& operator[](std::size_t index) { return meshes[index]; }
    const MeshDataStorage& operator[](std::size_t index) const { return meshes[index]; }

    std::size_t numMeshes() const { return meshes.size(); }

    // New records at the end are made as by addNewMesh; surplus ones are destroyed from the end.
    void setNumMeshes(std::size_t count);

    // Appends a "no object" record (ids -1, no channels) for the caller to fill.
    MeshDataStorage& addNewMesh();

    void clear() { meshes.clear(); }

private:
    std::deque<MeshDataStorage> meshes;
};
