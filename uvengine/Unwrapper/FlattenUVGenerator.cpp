/*
 * Gives each triangle one of six axis directions by an area vote within its connected group, then
 * replaces the 3D corner positions with flat coordinates in place and cuts the links between
 * differing directions. Generate runs these steps in a fixed order: the vote takes its normals
 * from the 3D positions in uvVertices, which projection overwrites, so all grouping has to be done
 * first. The classes array carries the outcome of the vote to projection and cutting, while
 * grouped marks visited triangles across all groups.
 */
#include "Unwrapper/FlattenUVGenerator.h"

#include "EngineErrors.h"

#include <array>
#include <cmath>

namespace StrandelUnwrapper {

namespace {

constexpr const char* FlattenSourceFile = "Unwrapper/FlattenUVGenerator";
constexpr const char* NothingToUnwrapText =
    "The current projection settings have filtered out all surfaces, there is nothing left to unwrap.";

Vector3 NormalOf(const Vector3& p0, const Vector3& p1, const Vector3& p2) { return Cross(p1 - p0, p2 - p0); }

// Signed area of the (u, v) triangle.
double SignedUVArea(const Vector3& a, const Vector3& b, const Vector3& c)
{
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

} // namespace

uint32_t ClassOfTriangle(const Vector3& p0, const Vector3& p1, const Vector3& p2)
{
    const Vector3 n = NormalOf(p0, p1, p2);
    if (n.IsZero())
        return NoIndex;
    // Each axis contributes two entries, of which at most one is positive. A normal of (0, -3, 2)
    // gives {0, 0, 0, 3, 2, 0}, so entry 3, MinusY, wins.
    const std::array<double, ProjectionClassCount> candidates = {
        std::max(n.x, 0.0), std::max(-n.x, 0.0), std::max(n.y, 0.0),
        std::max(-n.y, 0.0), std::max(n.z, 0.0), std::max(-n.z, 0.0)};
    uint32_t best = 0;
    for (uint32_t k = 1; k < ProjectionClassCount; ++k) {
        if (candidates[k] > candidates[best])
            best = k;
    }
    return best;
}

// The sign flips keep the winding. The triangle (0,0,0), (0,0,1), (1,0,0) has normal +y; PlusY
// maps it to (0,0), (0,-1), (1,0), whose signed area is +0.5.
Vector3 ProjectAlongClass(uint32_t projectionClass, const Vector3& p)
{
    switch (projectionClass) {
    case PlusX:
        return {p.y, p.z, 0.0};
    case MinusX:
        return {-p.y, p.z, 0.0};
    case PlusY:
        return {p.x, -p.z, 0.0};
    case MinusY:
        return {p.x, p.z, 0.0};
    case PlusZ:
        return {p.x, p.y, 0.0};
    default:
        return {p.x, -p.y, 0.0};
    }
}

// The four arguments are held by reference and changed or read later, so they must outlive the
// generator.
FlattenUVGenerator::FlattenUVGenerator(std::vector<Vector3>& uvVertices,
                                       const std::vector<uint32_t>& triangleUVIndices, ChartAdjacency& adjacency,
                                       std::vector<uint32_t>& polygonLinks)
    : uvVertices(uvVertices), triangleUVIndices(triangleUVIndices), adjacency(adjacency),
      polygonLinks(polygonLinks), classes(triangleUVIndices.size() / 3, NoIndex),
      grouped(triangleUVIndices.size() / 3, 0)
{
}

void FlattenUVGenerator::Generate()
{
    if (TriangleCount() == 0)
        ThrowUnwrapperException(NothingToUnwrapText, FlattenSourceFile, __LINE__);
    for (size_t t = 0; t < TriangleCount(); ++t) {
        if (classes[t] == NoIndex)
            GrowProjectionGroup(static_cast<uint32_t>(t));
    }
    ProjectCorners();
    // Collapsed or non-finite geometry leaves no surface the packer could place.
    if (!HasProjectedArea())
        ThrowUnwrapperException(NothingToUnwrapText, FlattenSourceFile, __LINE__);
    CutBetweenClasses();
}

void FlattenUVGenerator::GrowProjectionGroup(uint32_t start)
{
    const size_t triangleCount = TriangleCount();
    if (start >= triangleCount)
        return;
    // One sum per class, and one for the triangles without a normal.
    std::array<double, ProjectionClassCount + 1> areaOfClass{};
    std::vector<uint32_t> group;
    std::vector<uint32_t> stack{start};
    while (!stack.empty()) {
        const uint32_t t = stack.back();
        stack.pop_back();
        // A triangle reached along two paths votes once.
        if (grouped[t] != 0)
            continue;
        grouped[t] = 1;
        group.push_back(t);
        const Vector3 n = NormalOf(Corner(t, 0), Corner(t, 1), Corner(t, 2));
        const uint32_t own = ClassOfTriangle(Corner(t, 0), Corner(t, 1), Corner(t, 2));
        // The cross product is twice the triangle's area long, hence the half. Triangles without a
        // normal go to the extra last sum, which the choice below does not read, yet they still
        // join the group and get its class.
        areaOfClass[own == NoIndex ? ProjectionClassCount : own] += 0.5 * n.Length();
        for (size_t e = 0; e < 3; ++e) {
            const size_t slot = 3 * static_cast<size_t>(t) + e;
            const uint32_t neighbour = slot < polygonLinks.size() ? polygonLinks[slot] : NoIndex;
            if (neighbour < triangleCount && grouped[neighbour] == 0 && classes[neighbour] == NoIndex)
                stack.push_back(neighbour);
        }
    }
    // A group in which no class has a positive area keeps PlusX. Otherwise the sum decides, not
    // the number of triangles: three PlusZ triangles of area 1 lose to one PlusX triangle of area
    // 4.
    uint32_t chosen = PlusX;
    double best = 0.0;
    for (uint32_t k = 0; k < ProjectionClassCount; ++k) {
        if (areaOfClass[k] > best) {
            best = areaOfClass[k];
            chosen = k;
        }
    }
    for (uint32_t t : group)
        classes[t] = chosen;
}

void FlattenUVGenerator::ProjectCorners()
{
    // Every corner should own its vertex; a shared one is still projected only once.
    std::vector<uint8_t> projected(uvVertices.size(), 0);
    for (size_t t = 0; t < TriangleCount(); ++t) {
        for (size_t c = 0; c < 3; ++c) {
            const uint32_t v = triangleUVIndices[3 * t + c];
            if (projected[v] != 0)
                continue;
            // Input and output share the vertex, so a second pass would project a UV: under PlusX,
            // (x, y, z) becomes (y, z, 0) and would then become (z, 0, 0).
            projected[v] = 1;
            uvVertices[v] = ProjectAlongClass(classes[t], uvVertices[v]);
        }
    }
}

bool FlattenUVGenerator::HasProjectedArea() const
{
    double total = 0.0;
    // Absolute values keep triangles of opposite winding from cancelling out.
    for (size_t t = 0; t < TriangleCount(); ++t)
        total += std::fabs(SignedUVArea(Corner(t, 0), Corner(t, 1), Corner(t, 2)));
    return total > 0.0 && std::isfinite(total);
}

void FlattenUVGenerator::CutBetweenClasses()
{
    const size_t triangleCount = TriangleCount();
    const size_t slots = std::min(adjacency.size(), 3 * triangleCount);
    for (size_t slot = 0; slot < slots; ++slot) {
        const uint32_t n = adjacency[slot];
        // Slot s belongs to triangle s / 3, so slot 7 is an edge of triangle 2. A link stored on
        // both sides is cut on both, as each side's slot meets the same test.
        if (n == NoIndex || n >= triangleCount || classes[n] == classes[slot / 3])
            continue;
        adjacency[slot] = NoIndex;
        if (slot < polygonLinks.size())
            polygonLinks[slot] = NoIndex;
    }
}

} // namespace StrandelUnwrapper
