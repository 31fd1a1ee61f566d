/*
 * Adds UV channel slots behind any existing ones, so a second call extends the list.
 */
#include "MeshDataStorage.h"

void MeshDataStorage::createUVChannels(std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        uvChannels.emplace_back();
}
