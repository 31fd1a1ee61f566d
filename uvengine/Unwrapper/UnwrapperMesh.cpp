/*
 * Builds the mesh from lists taken by value and moved into place, so a caller can pass a copy or
 * give its list away. Indices are not checked against the vertex lists here.
 */
#include "Unwrapper/UnwrapperMesh.h"

#include <utility>

namespace StrandelUnwrapper {

UnwrapperMesh::UnwrapperMesh(std::vector<Vector3> geoVertices, std::vector<uint32_t> triangleGeoIndices,
                             std::vector<Vector3> uvVertices, std::vector<uint32_t> triangleUVIndices)
    : geoVertices(std::move(geoVertices)), uvVertices(std::move(uvVertices)),
      triangleGeoIndices(std::move(triangleGeoIndices)), triangleUVIndices(std::move(triangleUVIndices))
{
}

// Copies uvIndexCount indices from the pointer, so the caller's array need not outlive the mesh.
UnwrapperMesh::UnwrapperMesh(std::vector<Vector3> geoVertices, std::vector<uint32_t> triangleGeoIndices,
                             std::vector<Vector3> uvVertices, const uint32_t* triangleUVIndices,
                             size_t uvIndexCount)
    : geoVertices(std::move(geoVertices)), uvVertices(std::move(uvVertices)),
      triangleGeoIndices(std::move(triangleGeoIndices)),
      triangleUVIndices(triangleUVIndices, triangleUVIndices + uvIndexCount)
{
}

// Both list orders have the same parameter types, so only the UVFirst tag tells this constructor
// from the first one.
UnwrapperMesh::UnwrapperMesh(UVFirst, std::vector<Vector3> uvVertices, std::vector<uint32_t> triangleUVIndices,
                             std::vector<Vector3> geoVertices, std::vector<uint32_t> triangleGeoIndices)
    : geoVertices(std::move(geoVertices)), uvVertices(std::move(uvVertices)),
      triangleGeoIndices(std::move(triangleGeoIndices)), triangleUVIndices(std::move(triangleUVIndices))
{
}

// Triangle 2 reads corners 6, 7 and 8. The area carries no sign, so a mirrored triangle counts
// like any other.
double UnwrapperMesh::TriangleUVArea(size_t t) const
{
    const Vector3& a = uvVertices[triangleUVIndices[3 * t]];
    const Vector3& b = uvVertices[triangleUVIndices[3 * t + 1]];
    const Vector3& c = uvVertices[triangleUVIndices[3 * t + 2]];
    return TriangleArea(a, b, c);
}

} // namespace StrandelUnwrapper
