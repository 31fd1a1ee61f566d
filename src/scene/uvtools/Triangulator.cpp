#include "Triangulator.h"

#include <SafeLog.h>
#include <StrandelLib.h>

namespace triangulator {

namespace {

template <typename T>
const T* dataOrNull(const std::vector<T>& list)
{
    return list.empty() ? nullptr : list.data();
}

// An index past the positions would make the engine read outside them; such polygons are not
// something the engine can triangulate, so the whole object gets no display triangles.
bool indicesInRange(const std::vector<std::uint32_t>& indices, std::size_t numPositions)
{
    for (std::uint32_t index : indices)
        if (index >= numPositions)
            return false;
    return true;
}

bool sizesMatchCorners(const std::vector<std::uint32_t>& sizes, std::size_t numCorners)
{
    std::uint64_t total = 0;
    for (std::uint32_t size : sizes)
        total += size;
    return total == numCorners;
}

// Polygons of a few corners often come back as the fan from a good cut as well; one of many corners that does
// was given up on: the engine replaces whatever the ear clipper could not finish (degenerate outlines, or its
// work limit on huge ones) by the fan.
constexpr std::uint32_t kFanWarningDegree = 64;

void warnAboutFannedPolygons(const std::vector<std::uint32_t>& triangles,
                             const std::vector<std::uint32_t>& polygonVertexIndices,
                             const std::vector<std::uint32_t>& polygonSizes)
{
    std::size_t corner = 0;
    std::size_t t = 0;
    for (std::size_t p = 0; p < polygonSizes.size(); ++p) {
        const std::uint32_t degree = polygonSizes[p];
        if (degree < 3)
            return;
        const std::size_t count = 3 * static_cast<std::size_t>(degree - 2);
        if (t + count > triangles.size())
            return;
        if (degree > kFanWarningDegree) {
            bool fan = true;
            for (std::uint32_t i = 1; fan && i + 1 < degree; ++i) {
                const std::size_t k = t + 3 * static_cast<std::size_t>(i - 1);
                fan = triangles[k] == polygonVertexIndices[corner] &&
                      triangles[k + 1] == polygonVertexIndices[corner + i] &&
                      triangles[k + 2] == polygonVertexIndices[corner + i + 1];
            }
            if (fan)
                safelog::warn("Polygon {} with {} corners could not be cut into ears; it is triangulated as a fan.",
                              p, degree);
        }
        corner += degree;
        t += count;
    }
}

} // namespace

std::vector<std::uint32_t> triangulate(const std::vector<glm::vec3>& positions,
                                       const std::vector<std::uint32_t>& polygonVertexIndices,
                                       const std::vector<std::uint32_t>& polygonSizes)
{
    if (polygonSizes.empty() || !indicesInRange(polygonVertexIndices, positions.size()) ||
        !sizesMatchCorners(polygonSizes, polygonVertexIndices.size()))
        return {};

    std::vector<double> vertices;
    vertices.reserve(positions.size() * 3);
    for (const glm::vec3& p : positions) {
        vertices.push_back(p.x);
        vertices.push_back(p.y);
        vertices.push_back(p.z);
    }

    // The engine's record needs UVs; the geometry stands in for them.
    StrandelLib::SimpleLibObject object{};
    object.geoVertices = dataOrNull(vertices);
    object.numGeoVertices = static_cast<std::uint32_t>(positions.size());
    object.geoIndices = dataOrNull(polygonVertexIndices);
    object.numGeoIndices = static_cast<std::uint32_t>(polygonVertexIndices.size());
    object.polygonDegrees = dataOrNull(polygonSizes);
    object.numPolygons = static_cast<std::uint32_t>(polygonSizes.size());
    object.uvVertices = object.geoVertices;
    object.numUVVertices = object.numGeoVertices;
    object.uvIndices = object.geoIndices;

    std::uint32_t count = 0;
    std::uint32_t* buffer = nullptr;
    StrandelLib::TriangulatePolygons(&object, &count, &buffer);
    std::vector<std::uint32_t> triangles;
    if (buffer)
        triangles.assign(buffer, buffer + count);
    StrandelLib::FreeIndexBuffer(&buffer);
    warnAboutFannedPolygons(triangles, polygonVertexIndices, polygonSizes);
    return triangles;
}

} // namespace triangulator
