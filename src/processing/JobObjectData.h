#pragma once

#include <cstdint>
#include <vector>

// The working copy of one object of a packing run. The engine's object record only points into these
// arrays, so the weld can compact them in place without touching the document. The three result fields
// receive what the engine allocates; the engine's release function frees it.
struct JobObjectData {
    std::vector<double> geoVertices;       // x, y, z per geometry vertex
    std::vector<double> uvVertices;        // u, v, w per UV vertex
    std::vector<std::uint32_t> polygonDegrees;
    std::vector<std::uint32_t> lockedPolygons;
    std::vector<std::uint32_t> geoIndices; // one per polygon corner
    std::vector<std::uint32_t> uvIndices;  // one per polygon corner

    double* resultVertices = nullptr;
    std::uint32_t numResultVertices = 0;
    std::uint32_t* resultIndices = nullptr;

    // Set when the engine returned usable UVs for the object; objects it skipped keep their channels.
    bool packed = false;
};
