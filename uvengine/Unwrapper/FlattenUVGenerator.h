#pragma once
// Flattening of new charts by box projection (unwrapping mode only). Triangles grown along the polygon links
// (a polygon's triangles, joined with nearly coplanar neighbours) vote by area for one of six axis
// directions; every triangle is projected along its group's axis, and links between triangles of different
// directions are cut, so that each chart is a connected region with one projection.

#include "Unwrapper/UnwrapperMesh.h"

#include <cstdint>
#include <vector>

namespace StrandelUnwrapper {

// Projection classes: the axis a triangle is projected along.
enum ProjectionClass : uint32_t {
    PlusX = 0,
    MinusX = 1,
    PlusY = 2,
    MinusY = 3,
    PlusZ = 4,
    MinusZ = 5,
};
inline constexpr uint32_t ProjectionClassCount = 6;

// The class whose axis is closest to the normal of (p0, p1, p2); ties go to the lower class. NoIndex for a
// triangle without a normal.
uint32_t ClassOfTriangle(const Vector3& p0, const Vector3& p1, const Vector3& p2);

// (u, v, 0) of a point projected along the class's axis; the projection keeps a triangle's orientation as
// seen from the side its normal points to.
Vector3 ProjectAlongClass(uint32_t projectionClass, const Vector3& point);

class FlattenUVGenerator {
public:
    // uvVertices: one vertex per triangle corner, holding the corner's 3D position on entry and its projected
    // UV on exit. adjacency and polygonLinks (3 per triangle) are cut where the projection changes.
    FlattenUVGenerator(std::vector<Vector3>& uvVertices, const std::vector<uint32_t>& triangleUVIndices,
                       ChartAdjacency& adjacency, std::vector<uint32_t>& polygonLinks);

    // Classifies, projects and cuts. Throws Exception when there is no surface to unwrap: no triangles, or
    // none whose projection has a finite area other than 0.
    void Generate();

    // Gives the group grown from start along the polygon links the class of its largest summed area.
    void GrowProjectionGroup(uint32_t start);

    const std::vector<uint32_t>& Classes() const { return classes; }

private:
    size_t TriangleCount() const { return triangleUVIndices.size() / 3; }
    const Vector3& Corner(size_t t, size_t c) const { return uvVertices[triangleUVIndices[3 * t + c]]; }
    void ProjectCorners();
    void CutBetweenClasses();
    bool HasProjectedArea() const;

    std::vector<Vector3>& uvVertices;
    const std::vector<uint32_t>& triangleUVIndices;
    ChartAdjacency& adjacency;
    std::vector<uint32_t>& polygonLinks;
    std::vector<uint32_t> classes;
    std::vector<uint8_t> grouped;
};

} // namespace StrandelUnwrapper
