#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// One UV channel of one object. It owns a mutex, so it is made in place and never copied or moved;
// whoever may meet the packing thread holds the mutex while touching current data, flags or extent.
class UVChannelStorage {
public:
    UVChannelStorage() = default;
    UVChannelStorage(const UVChannelStorage&) = delete;
    UVChannelStorage& operator=(const UVChannelStorage&) = delete;

    void lock() { mutex.lock(); }
    void unlock() { mutex.unlock(); }

    // The used tile extent: the largest u and v of the current UVs, each capped at 1000, never
    // below 0. The caller holds the mutex when another thread may touch the channel.
    void updateTileUsage();

    bool hasData = false;
    bool modified = false;
    std::vector<float> loadedUVs;            // u, v, w per UV, as read from the file
    std::vector<std::uint32_t> loadedIndices; // one per polygon corner, as read from the file
    std::vector<float> currentUVs;           // u, v, w per UV: what is shown, packed and exported
    std::vector<std::uint32_t> currentIndices; // one per polygon corner, counted in UVs
    float tileU = 0.0f;
    float tileV = 0.0f;
    std::string name;
    // Written by the packing job together with the current data: the number of current indices
    // and the vertex count of the object the UVs were made for.
    std::uint64_t numIndices = 0;
    std::uint64_t numVertices = 0;

private:
    std::mutex mutex;
};
