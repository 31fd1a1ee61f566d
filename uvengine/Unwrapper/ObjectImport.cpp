/*
 * Copies the caller's objects into records the engine owns, then carries polygon locks through to
 * whole charts. CollectLockedTriangleCorners turns a record's locked polygons into triangle-corner
 * positions, and MarkLockedCharts widens a mesh's locked corners to all triangles of the charts
 * they touch, so it needs the chart numbers first.
 */
#include "Unwrapper/ObjectImport.h"

#include <algorithm>
#include <unordered_set>

namespace StrandelUnwrapper {

namespace {

std::vector<Vector3> CopyVertices(const double* values, uint32_t count)
{
    std::vector<Vector3> vertices(count);
    for (size_t i = 0; i < count; ++i)
        vertices[i] = {values[3 * i], values[3 * i + 1], values[3 * i + 2]};
    return vertices;
}

// A null list gives an empty vector even when count is above zero, so an optional list may be left
// out by the caller.
std::vector<uint32_t> CopyIndices(const uint32_t* values, uint32_t count)
{
    if (count == 0 || values == nullptr)
        return {};
    return std::vector<uint32_t>(values, values + count);
}

} // namespace

ObjectRecord ImportObject(const StrandelLib::SimpleLibObject& object, uint32_t objectIndex)
{
    ObjectRecord record;
    record.objectIndex = objectIndex;
    if (object.uvVertices != nullptr)
        record.uvVertices = CopyVertices(object.uvVertices, object.numUVVertices);
    // Counted by numGeoIndices, because a polygon corner has one UV index and one geometry index.
    record.uvIndices = CopyIndices(object.uvIndices, object.numGeoIndices);
    if (object.geoVertices != nullptr)
        record.geoVertices = CopyVertices(object.geoVertices, object.numGeoVertices);
    record.geoIndices = CopyIndices(object.geoIndices, object.numGeoIndices);
    record.lockedPolygons = CopyIndices(object.lockedPolygons, object.numLockedPolygons);
    record.polygonDegrees = CopyIndices(object.polygonDegrees, object.numPolygons);
    return record;
}

std::vector<ObjectRecord> ImportObjects(const UnwrapperConfig&, const StrandelLib::SimpleLibObject* objects,
                                        const std::vector<uint32_t>& validIndices)
{
    std::vector<ObjectRecord> records;
    records.reserve(validIndices.size());
    // Valid positions 0 and 2 become records 0 and 1, whose objectIndex still says 0 and 2.
    for (uint32_t position : validIndices)
        records.push_back(ImportObject(objects[position], position));
    return records;
}

void CollectLockedTriangleCorners(ObjectRecord& record)
{
    if (record.lockedPolygons.empty())
        return;
    // cornerStart only moves forward in the walk below, so the polygons must come in ascending
    // order.
    std::sort(record.lockedPolygons.begin(), record.lockedPolygons.end());
    uint32_t previous = 0;
    uint32_t cornerStart = 0;
    for (uint32_t polygon : record.lockedPolygons) {
        // A polygon of n corners counts as n - 2 triangles: with degrees 4, 3, 5 and polygon 2
        // locked, cornerStart becomes 6 + 3 = 9 and corners 9 to 17 are listed.
        for (uint32_t q = previous; q < polygon; ++q)
            cornerStart += 3 * (record.polygonDegrees[q] - 2);
        previous = polygon;
        const uint32_t cornerCount = 3 * (record.polygonDegrees[polygon] - 2);
        for (uint32_t k = 0; k < cornerCount; ++k)
            record.lockedCorners.push_back(cornerStart + k);
    }
}

void MarkLockedCharts(UnwrapperMesh& mesh, const std::vector<uint32_t>& chartOfTriangle)
{
    const std::unordered_set<uint32_t> lockedCorners(mesh.lockedCorners.begin(), mesh.lockedCorners.end());
    std::unordered_set<uint32_t> lockedCharts;
    for (size_t t = 0; t < chartOfTriangle.size(); ++t) {
        // Testing the first corner is enough as long as locked corners come in whole triangles, as
        // CollectLockedTriangleCorners lists them.
        if (lockedCorners.count(static_cast<uint32_t>(3 * t)) != 0)
            lockedCharts.insert(chartOfTriangle[t] - 1);
    }
    if (lockedCharts.empty())
        return;
    for (size_t t = 0; t < chartOfTriangle.size(); ++t) {
        if (lockedCharts.count(chartOfTriangle[t] - 1) != 0)
            mesh.lockedChartTriangles.push_back(static_cast<uint32_t>(t));
    }
}

} // namespace StrandelUnwrapper
