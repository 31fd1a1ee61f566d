#pragma once
// The triangle mesh that the engine's stages hand along: geometry and UV vertices with one geometry index and
// one UV index per triangle corner, plus the lists the stages attach to it.

#include "Unwrapper/Vector.h"

#include <cstdint>
#include <vector>

namespace StrandelUnwrapper {

// "None" in every index list of the engine (no neighbour, no corner, unassigned).
inline constexpr uint32_t NoIndex = 0xFFFFFFFFu;

// One entry per triangle edge (3t + e): the triangle across that edge, or NoIndex.
using ChartAdjacency = std::vector<uint32_t>;

// Selects the constructor that takes the UV lists first.
struct UVFirst {};

struct UnwrapperMesh {
    std::vector<Vector3> geoVertices;
    std::vector<Vector3> uvVertices;
    std::vector<uint32_t> triangleGeoIndices;    // 3 per triangle
    std::vector<uint32_t> triangleUVIndices;     // 3 per triangle, same corner order
    std::vector<uint32_t> lockedCorners;         // positions in the corner lists that are locked
    std::vector<uint32_t> lockedChartTriangles;  // every triangle of a chart that holds a locked corner
    std::vector<uint32_t> customSeamPairs;       // vertex index pairs the geometry adjacency cuts along

    UnwrapperMesh() = default;
    UnwrapperMesh(std::vector<Vector3> geoVertices, std::vector<uint32_t> triangleGeoIndices,
                  std::vector<Vector3> uvVertices, std::vector<uint32_t> triangleUVIndices);
    UnwrapperMesh(std::vector<Vector3> geoVertices, std::vector<uint32_t> triangleGeoIndices,
                  std::vector<Vector3> uvVertices, const uint32_t* triangleUVIndices, size_t uvIndexCount);
    UnwrapperMesh(UVFirst, std::vector<Vector3> uvVertices, std::vector<uint32_t> triangleUVIndices,
                  std::vector<Vector3> geoVertices, std::vector<uint32_t> triangleGeoIndices);

    size_t GeoVertexCount() const { return geoVertices.size(); }
    size_t UVVertexCount() const { return uvVertices.size(); }
    size_t GeoIndexCount() const { return triangleGeoIndices.size(); }
    size_t UVIndexCount() const { return triangleUVIndices.size(); }
    size_t TriangleCount() const { return triangleUVIndices.size() / 3; }
    const Vector3* GeoVertexData() const { return geoVertices.data(); }

    // Area of triangle t in UV space, all three components used. The corners must index uvVertices.
    double TriangleUVArea(size_t t) const;
};

// Axis-aligned rectangle in UV space.
struct Bounds2D {
    Vector2 min;
    Vector2 max;
    bool empty = true;

    void Reset() { *this = Bounds2D{}; }
    void Expand(double x, double y)
    {
        if (empty) {
            min = {x, y};
            max = {x, y};
            empty = false;
            return;
        }
        min.x = x < min.x ? x : min.x;
        min.y = y < min.y ? y : min.y;
        max.x = x > max.x ? x : max.x;
        max.y = y > max.y ? y : max.y;
    }
};

} // namespace StrandelUnwrapper
