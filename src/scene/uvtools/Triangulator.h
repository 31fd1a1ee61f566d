#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

// Display triangles of an object's polygons, made by the UV engine so that the viewport shows the
// triangles the engine works on.
namespace triangulator {

// Three position indices per triangle, polygons in order; empty when the engine cannot
// triangulate the polygons (for example a polygon with fewer than three corners).
std::vector<std::uint32_t> triangulate(const std::vector<glm::vec3>& positions,
                                       const std::vector<std::uint32_t>& polygonVertexIndices,
                                       const std::vector<std::uint32_t>& polygonSizes);

} // namespace triangulator
