/*
 * Grows and shrinks a scene's object list at its end only, so remaining records keep their
 * addresses.
 */
#include "SceneUVDataStorage.h"

void SceneUVDataStorage::setNumMeshes(std::size_t count)
{
    while (meshes.size() > count)
        meshes.pop_back();
    while (meshes.size() < count)
        meshes.emplace_back();
}

MeshDataStorage& SceneUVDataStorage::addNewMesh()
{
    return meshes.emplace_back();
}
