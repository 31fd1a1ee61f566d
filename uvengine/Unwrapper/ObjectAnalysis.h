#pragma once
// Object data analysis: cuts every polygon of an object into triangles once, before any object is processed,
// and maps per-triangle-corner results back to polygon corners afterwards.

#include "Unwrapper/ObjectRecord.h"
#include "Unwrapper/Vector.h"

#include <cstdint>
#include <vector>

namespace StrandelUnwrapper {

// The working copy of one polygon while it is triangulated. Corner k is corner firstCorner + k of the object.
struct PolygonWorkRecord {
    std::vector<Vector3> positions;
    std::vector<uint32_t> geoIndices;   // per corner; replaced by the indices in triangle-corner order
    std::vector<uint32_t> neighbours;   // output: per triangle edge, the triangle across it or NoIndex
    std::vector<uint32_t> uvIndices;
};

// Triangulates every polygon and appends polygonTriangleCorners, triangleNeighbours, triangleUVIndices and
// triangleGeoIndices. Returns false with errorText naming the first polygon of fewer than three corners.
bool AnalyzeObjectData(ObjectRecord& record);

// Triangulates one polygon of at least three corners; false for fewer.
bool TriangulateMeshPolygons(PolygonWorkRecord& polygon, uint32_t firstTriangle, uint32_t firstCorner,
                             std::vector<uint32_t>& triangleCorners);

// Replaces x and y of every point by coordinates in the polygon's own plane; z stays. Rings of fewer than four
// points are left as they are.
void ProjectPolygonToPlane(std::vector<Vector3>& points);

// Earcut over one ring (the engine passes no holes); indices into the ring, three per triangle.
std::vector<uint32_t> EarcutPolygon(const std::vector<std::vector<Vector3>>& polygon);

// (0, i, i + 1) for i = 1 .. degree - 2.
std::vector<uint32_t> FanTriangulation(uint32_t degree);

// Links the triangles of one polygon across their shared diagonals.
void LinkPolygonTriangles(const std::vector<uint32_t>& triangleGeoIndices, uint32_t firstTriangle,
                          std::vector<uint32_t>& neighbours);

// Builds resultPolygonUVIndices from resultTriangleUVIndices.
void MapResultToPolygonCorners(ObjectRecord& record);

} // namespace StrandelUnwrapper
