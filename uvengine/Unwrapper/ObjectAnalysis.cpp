/*
 * Splits polygons into triangles and later carries UV indices per triangle corner back to the
 * polygon corners. AnalyzeObjectData takes the polygons in order; each is flattened to a plane,
 * clipped or fanned, linked inside itself and appended to the record. MapResultToPolygonCorners
 * walks the stored corner lists in that same order, so it needs a finished analysis and a
 * resultTriangleUVIndices laid out like the triangles made there. Three numberings meet here: ring
 * indices count within one polygon, while corner numbers and triangle numbers run through the
 * whole object.
 */
#include "Unwrapper/ObjectAnalysis.h"

#include "Unwrapper/EarClipping.h"
#include "Unwrapper/UnwrapperMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace StrandelUnwrapper {

namespace {

// A usable triangulation has d - 2 triangles and touches every corner; anything else is replaced by a fan,
// so that no corner is left without a triangle (and without a result UV index).
bool IsCompleteTriangulation(const std::vector<uint32_t>& indices, uint32_t degree)
{
    // Five corners need 9 indices. The arithmetic is unsigned and would wrap for a degree below 2;
    // the caller has dealt with everything under 4 before this.
    if (indices.size() != 3 * static_cast<size_t>(degree) - 6)
        return false;
    // The count alone does not prove coverage: for four corners, {0, 1, 2, 0, 1, 2} has the right
    // length but leaves corner 3 unused.
    std::vector<bool> used(degree, false);
    for (uint32_t index : indices) {
        if (index >= degree)
            return false;
        used[index] = true;
    }
    return std::all_of(used.begin(), used.end(), [](bool flag) { return flag; });
}

} // namespace

// The degrees must not add up to more than the entries in geoIndices and uvIndices. Output is
// appended to the record without clearing it, and when a polygon fails, the results of the
// polygons before it stay there.
bool AnalyzeObjectData(ObjectRecord& record)
{
    if (record.polygonDegrees.empty())
        return true;
    uint32_t firstCorner = 0;
    uint32_t firstTriangle = 0;
    for (size_t p = 0; p < record.polygonDegrees.size(); ++p) {
        const uint32_t degree = record.polygonDegrees[p];
        PolygonWorkRecord polygon;
        polygon.positions.reserve(degree);
        polygon.geoIndices.reserve(degree);
        polygon.uvIndices.reserve(degree);
        for (uint32_t c = firstCorner; c < firstCorner + degree; ++c) {
            const uint32_t g = record.geoIndices[c];
            polygon.geoIndices.push_back(g);
            polygon.positions.push_back(record.geoVertices[g]);
            polygon.uvIndices.push_back(record.uvIndices[c]);
        }
        std::vector<uint32_t> corners;
        // On success this call rewrites polygon.geoIndices from one entry per corner to three per
        // triangle, which is why the list is appended to the record only afterwards.
        if (!TriangulateMeshPolygons(polygon, firstTriangle, firstCorner, corners)) {
            record.errorText = "Data analysis failed. Bad topology data in polygon " + std::to_string(p);
            return false;
        }
        record.triangleGeoIndices.insert(record.triangleGeoIndices.end(), polygon.geoIndices.begin(),
                                         polygon.geoIndices.end());
        // The polygon's uvIndices are still one per corner, so the triangle UVs are looked up
        // through the object-wide corner numbers instead.
        for (uint32_t c : corners)
            record.triangleUVIndices.push_back(record.uvIndices[c]);
        record.triangleNeighbours.insert(record.triangleNeighbours.end(), polygon.neighbours.begin(),
                                         polygon.neighbours.end());
        // There are three neighbour slots per triangle: a quad has 6 and advances the count by 2.
        // The next polygon's links are numbered from here.
        firstTriangle += static_cast<uint32_t>(polygon.neighbours.size() / 3);
        firstCorner += degree;
        record.polygonTriangleCorners.push_back(std::move(corners));
    }
    return true;
}

bool TriangulateMeshPolygons(PolygonWorkRecord& polygon, uint32_t firstTriangle, uint32_t firstCorner,
                             std::vector<uint32_t>& triangleCorners)
{
    const uint32_t degree = static_cast<uint32_t>(polygon.geoIndices.size());
    if (degree < 3)
        return false;
    // Links join only triangles of the same polygon, so a lone triangle has none, and its
    // geoIndices already have the final layout.
    if (degree == 3) {
        polygon.neighbours.assign(3, NoIndex);
        triangleCorners = {firstCorner, firstCorner + 1, firstCorner + 2};
        return true;
    }
    // One ring, projected on a copy: the polygon's own positions stay as they are.
    std::vector<std::vector<Vector3>> rings(1, polygon.positions);
    // The ear clipper reads just x and y, so a polygon standing upright would collapse to a line
    // without this step.
    ProjectPolygonToPlane(rings.front());
    std::vector<uint32_t> indices = EarcutPolygon(rings);
    if (!IsCompleteTriangulation(indices, degree))
        indices = FanTriangulation(degree);
    // Ascending order within a triangle restores the polygon's own winding, whatever order the cut gave.
    for (size_t t = 0; t < indices.size(); t += 3)
        std::sort(indices.begin() + t, indices.begin() + t + 3);

    // A separate list is needed because corners are read repeatedly and out of step with the
    // writes: {10, 11, 12, 13} with indices {0, 1, 2, 0, 2, 3} becomes {10, 11, 12, 10, 12, 13}.
    std::vector<uint32_t> geoIndices(indices.size());
    triangleCorners.resize(indices.size());
    for (size_t j = 0; j < indices.size(); ++j) {
        triangleCorners[j] = firstCorner + indices[j];
        geoIndices[j] = polygon.geoIndices[indices[j]];
    }
    polygon.geoIndices = std::move(geoIndices);
    LinkPolygonTriangles(polygon.geoIndices, firstTriangle, polygon.neighbours);
    return true;
}

void ProjectPolygonToPlane(std::vector<Vector3>& points)
{
    const size_t n = points.size();
    if (n < 4)
        return;
    Vector3 sum;
    for (size_t i = 0; i < n; ++i) {
        const Vector3& previous = points[(i + n - 1) % n];
        const Vector3& next = points[(i + 1) % n];
        // Normalizing first gives each corner the same weight whatever its edge lengths. Reflex
        // corners count against the convex ones. For the counter-clockwise unit square in the xy
        // plane each corner adds (0, 0, -1), so the sum is (0, 0, -4).
        sum = sum + Normalized(Cross(previous - points[i], next - points[i]));
    }
    const Vector3 normal = Normalized(sum);

    // The frame is built in single precision, as the projection has always been.
    const float x = static_cast<float>(normal.x);
    const float y = static_cast<float>(normal.y);
    const float z = static_cast<float>(normal.z);
    const float s = x * x + y * y;
    std::array<float, 3> u;
    std::array<float, 3> v;
    // The value s is the squared length of the normal's xy part. When it is tiny, dividing by its
    // root would be unstable, so a normal close to the z axis takes the fixed frame below. A zero
    // normal ends up there too and keeps x and y as they are.
    if (s > 1.1920929e-7f) {
        const float k = 1.0f / std::sqrt(s);
        u = {y * k, -x * k, 0.0f};
        v = {z * x * k, z * y * k, -std::sqrt(s)};
    } else {
        u = {z < 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f};
        v = {0.0f, 1.0f, 0.0f};
    }
    for (Vector3& point : points) {
        // All three coordinates are copied first, because point.x is overwritten before point.y is
        // computed from the old x. The z value is left unprojected.
        const float px = static_cast<float>(point.x);
        const float py = static_cast<float>(point.y);
        const float pz = static_cast<float>(point.z);
        point.x = u[0] * px + u[1] * py + u[2] * pz;
        point.y = v[0] * px + v[1] * py + v[2] * pz;
    }
}

std::vector<uint32_t> EarcutPolygon(const std::vector<std::vector<Vector3>>& polygon)
{
    // The ear clipper takes one ring; a polygon with hole rings gives no triangles, as from Earcut.
    if (polygon.size() != 1)
        return {};
    std::vector<Vector2> ring;
    ring.reserve(polygon.front().size());
    for (const Vector3& point : polygon.front())
        ring.push_back({point.x, point.y});
    // No flag is passed for the work limit; reaching it shows up as an empty list, which
    // TriangulateMeshPolygons replaces by a fan.
    return EarcutRing(ring);
}

std::vector<uint32_t> FanTriangulation(uint32_t degree)
{
    std::vector<uint32_t> fan;
    if (degree < 3)
        return fan;
    fan.reserve(3 * static_cast<size_t>(degree - 2));
    // Five corners give (0,1,2), (0,2,3), (0,3,4). Only the corner order matters, so this succeeds
    // for any shape and touches every corner.
    for (uint32_t i = 1; i + 1 < degree; ++i) {
        fan.push_back(0);
        fan.push_back(i);
        fan.push_back(i + 1);
    }
    return fan;
}

namespace {

// Pairs of local triangles a < b are tried in order; for each, its edges ea and then eb in order, and the first
// shared edge links them. Cost O(m^2): kept for the small polygons that nearly all meshes have.
void LinkByPairs(const std::vector<uint32_t>& geo, uint32_t firstTriangle, std::vector<uint32_t>& neighbours)
{
    const size_t count = geo.size() / 3;
    auto sharesEdge = [&](size_t a, size_t ea, size_t b, size_t eb) {
        const uint32_t a0 = geo[3 * a + ea], a1 = geo[3 * a + (ea + 1) % 3];
        const uint32_t b0 = geo[3 * b + eb], b1 = geo[3 * b + (eb + 1) % 3];
        // Edges match by geometry index in either direction, since neighbouring triangles with the
        // same winding run along their common edge in opposite ways.
        return (a0 == b0 && a1 == b1) || (a0 == b1 && a1 == b0);
    };
    for (size_t a = 0; a < count; ++a) {
        for (size_t b = a + 1; b < count; ++b) {
            bool linked = false;
            for (size_t ea = 0; ea < 3 && !linked; ++ea) {
                for (size_t eb = 0; eb < 3 && !linked; ++eb) {
                    if (sharesEdge(a, ea, b, eb)) {
                        // A slot holds one neighbour, so later pairs overwrite earlier ones. If
                        // triangles 0, 1 and 2 share one edge, 0 ends up linked to 2, 1 to 2, and
                        // 2 to 1.
                        neighbours[3 * a + ea] = firstTriangle + static_cast<uint32_t>(b);
                        neighbours[3 * b + eb] = firstTriangle + static_cast<uint32_t>(a);
                        linked = true;
                    }
                }
            }
        }
    }
}

// The same links through a table of edges, for polygons with many corners: O(m) expected.
void LinkByEdgeTable(const std::vector<uint32_t>& geo, uint32_t firstTriangle, std::vector<uint32_t>& neighbours)
{
    const size_t count = geo.size() / 3;
    auto key = [&](size_t corner, size_t next) {
        const uint64_t a = geo[corner], b = geo[next];
        // The smaller index goes into the high half, so the edges 3-7 and 7-3 get the same key.
        return a < b ? (a << 32) | b : (b << 32) | a;
    };
    std::unordered_map<uint64_t, std::vector<uint32_t>> edges;  // edge -> corner positions 3t + e, ascending
    edges.reserve(geo.size());
    for (size_t t = 0; t < count; ++t)
        for (size_t e = 0; e < 3; ++e)
            edges[key(3 * t + e, 3 * t + (e + 1) % 3)].push_back(static_cast<uint32_t>(3 * t + e));
    // Remembers pairs already joined, so that two triangles sharing several edges are linked only
    // across the first, as in LinkByPairs.
    std::unordered_set<uint64_t> linkedPairs;
    for (size_t a = 0; a < count; ++a) {
        for (size_t ea = 0; ea < 3; ++ea) {
            for (uint32_t other : edges[key(3 * a + ea, 3 * a + (ea + 1) % 3)]) {
                const size_t b = other / 3;
                // Skipping b <= a drops the triangle itself and pairs already seen from the other
                // side. The test runs before the insert, so such pairs never enter the set.
                if (b <= a || !linkedPairs.insert((static_cast<uint64_t>(a) << 32) | b).second)
                    continue;
                neighbours[3 * a + ea] = firstTriangle + static_cast<uint32_t>(b);
                neighbours[other] = firstTriangle + static_cast<uint32_t>(a);
            }
        }
    }
}

} // namespace

void LinkPolygonTriangles(const std::vector<uint32_t>& triangleGeoIndices, uint32_t firstTriangle,
                          std::vector<uint32_t>& neighbours)
{
    // Slot 3t + e stands for the edge from corner e to the next one, and edges on the polygon's
    // outline keep NoIndex. With firstTriangle 5, {10, 11, 12, 10, 12, 13} links slot 2 to
    // triangle 6 and slot 3 to triangle 5.
    neighbours.assign(triangleGeoIndices.size(), NoIndex);
    if (triangleGeoIndices.size() / 3 <= 64)
        LinkByPairs(triangleGeoIndices, firstTriangle, neighbours);
    else
        LinkByEdgeTable(triangleGeoIndices, firstTriangle, neighbours);
}

void MapResultToPolygonCorners(ObjectRecord& record)
{
    if (record.resultTriangleUVIndices.empty() || record.polygonTriangleCorners.empty())
        return;
    // Two offsets are needed because they advance differently: a quad moves the first by its 4
    // corners and the second by its 6 triangle corners.
    uint32_t cornerOffset = 0;
    size_t triangleCornerOffset = 0;
    record.resultPolygonUVIndices.reserve(record.polygonTriangleCorners.size());
    for (size_t p = 0; p < record.polygonTriangleCorners.size(); ++p) {
        const std::vector<uint32_t>& corners = record.polygonTriangleCorners[p];
        const uint32_t degree = record.polygonDegrees[p];
        // Subtracting the offset turns object-wide corners into list positions: at offset 4,
        // corners {4, 5, 6, 4, 6, 7} fill positions 0, 1, 2, 0, 2, 3. A corner used by several
        // triangles keeps the value written last.
        std::vector<uint32_t> list(degree, NoIndex);
        for (size_t j = 0; j < corners.size(); ++j)
            list[corners[j] - cornerOffset] = record.resultTriangleUVIndices[triangleCornerOffset + j];
        // The triangulation touches every corner; should one still be open, it takes the value of the corner
        // before it rather than letting "none" out as an index.
        if (std::find(list.begin(), list.end(), NoIndex) != list.end()) {
            const auto firstSet = std::find_if(list.begin(), list.end(), [](uint32_t v) { return v != NoIndex; });
            // Starting from the first set value also fills gaps at the front: {NoIndex, 5,
            // NoIndex, 8} becomes {5, 5, 5, 8}. A list with nothing set becomes all zeros.
            uint32_t carry = firstSet != list.end() ? *firstSet : 0;
            for (uint32_t& value : list) {
                if (value == NoIndex)
                    value = carry;
                carry = value;
            }
        }
        record.resultPolygonUVIndices.push_back(std::move(list));
        cornerOffset += degree;
        triangleCornerOffset += corners.size();
    }
}

} // namespace StrandelUnwrapper
