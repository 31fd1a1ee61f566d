#pragma once
// The engine's own copy of one valid input object, with everything the run derives for it.

#include "Unwrapper/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace StrandelUnwrapper {

struct ObjectRecord {
    uint32_t objectIndex = 0;                 // position in the caller's array
    std::vector<Vector3> uvVertices;
    std::vector<uint32_t> uvIndices;          // one per polygon corner
    std::vector<Vector3> geoVertices;
    std::vector<uint32_t> geoIndices;         // one per polygon corner
    std::vector<uint32_t> lockedPolygons;     // sorted ascending once the locked corners are collected
    std::vector<uint32_t> unusedPolygonList;  // stays empty in the pack path
    std::vector<uint32_t> polygonDegrees;
    std::vector<std::vector<uint32_t>> polygonTriangleCorners;  // per polygon: its triangles' corner numbers
    std::vector<uint32_t> triangleNeighbours;   // per triangle edge: the triangle across it in the same polygon
    std::vector<uint32_t> triangleUVIndices;    // 3 per triangle
    std::vector<uint32_t> triangleGeoIndices;   // 3 per triangle
    std::vector<uint32_t> lockedCorners;        // corner positions belonging to locked polygons
    std::vector<uint32_t> resultTriangleUVIndices;
    std::vector<Vector3> resultUVVertices;
    std::vector<std::vector<uint32_t>> resultPolygonUVIndices;  // per polygon: packed UV index per corner
    std::string errorText;                    // empty while the object is fine
};

} // namespace StrandelUnwrapper
