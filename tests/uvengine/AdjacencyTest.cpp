// Edge matching, seams, chart numbers and UV islands from existing UVs.

#include "EngineErrors.h"
#include "StrandelLib.h"
#include "TestMeshes.h"
#include "Unwrapper/Adjacency.h"
#include "Unwrapper/Charts.h"
#include "Unwrapper/UVIslands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace StrandelUnwrapper;

namespace {

// The value of an edge slot without a neighbour.
const uint32_t N = NoIndex;

// Fills rows of three, so point 4 is (1, 1, 0). Points 0, 1 and 2 lie on one line, so a triangle
// (0,1,2) has no area: meshes built from these points suit tests of index matching, not of angles.
std::vector<Vector3> Points(size_t count)
{
    std::vector<Vector3> points;
    for (size_t i = 0; i < count; ++i)
        points.push_back({static_cast<double>(i % 3), static_cast<double>(i / 3), 0.0});
    return points;
}

// Three indices per triangle, for geometry and UVs alike. The vertex counts are given separately
// and not checked against the indices, so a test can build a mesh whose indices run past its
// vertices.
UnwrapperMesh MeshOf(std::vector<uint32_t> geo, std::vector<uint32_t> uv, size_t geoCount, size_t uvCount)
{
    return UnwrapperMesh(Points(geoCount), std::move(geo), Points(uvCount), std::move(uv));
}

// Returns "" when nothing is thrown, so comparing with a text also proves that the call failed.
// Exceptions of other types pass through and fail the test.
std::string ThrownMessage(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Exception& failure) {
        return FormatObjectError(failure);
    }
    return "";
}

TEST(ChartAdjacency, LinksOppositeTraversalsOnly)
{
    // (0,1,2) and (2,1,3): edge 1 of the first against edge 0 of the second.
    UnwrapperMesh linked = MeshOf({0, 1, 2, 2, 1, 3}, {0, 1, 2, 2, 1, 3}, 4, 4);
    // Slot 3 * f + e holds the neighbour of triangle f across the edge from its corner e to the
    // next corner. Edge 1->2 is slot 1 and edge 2->1 is slot 3, so these two slots name triangles
    // 1 and 0. The six N passed in mean that no polygon links exist beforehand.
    EXPECT_EQ(BuildChartAdjacencyFromUV(std::vector<uint32_t>(6, N), linked),
              (ChartAdjacency{N, 1, N, 0, N, N}));
    // (1,2,3) runs the same way: no link.
    UnwrapperMesh flipped = MeshOf({0, 1, 2, 1, 2, 3}, {0, 1, 2, 1, 2, 3}, 4, 4);
    EXPECT_EQ(BuildChartAdjacencyFromUV(std::vector<uint32_t>(6, N), flipped), ChartAdjacency(6, N));
}

// The matching rule written plainly: one list of directed edges, latest first, walked in full for every
// edge; the first matching entry is taken unless a later one has a strictly closer normal.
ChartAdjacency MatchPlainly(const std::vector<uint32_t>& indices, const std::vector<Vector3>& positions,
                            const std::vector<uint32_t>& secondary)
{
    // A directed edge va->vb with the triangle's third vertex vo. The corners are kept besides the
    // indices because the secondary indices are looked up per corner. An entry that is no longer
    // live has been used up and can't be matched again.
    struct Entry {
        uint32_t va, vb, vo, cornerA, cornerB, face;
        bool live;
    };
    const size_t faces = indices.size() / 3;
    // A triangle that repeats an index is left out on both sides: it adds no entries and looks for
    // no neighbours, so its slots stay N.
    auto valid = [&](size_t f) {
        const uint32_t* i = &indices[3 * f];
        return i[0] != i[1] && i[1] != i[2] && i[0] != i[2];
    };
    std::vector<Entry> entries; // kept latest first by walking backwards
    for (size_t f = 0; f < faces; ++f) {
        if (!valid(f))
            continue;
        for (uint32_t e = 0; e < 3; ++e) {
            const uint32_t a = uint32_t(3 * f + e), b = uint32_t(3 * f + (e + 1) % 3), o = uint32_t(3 * f + (e + 2) % 3);
            entries.push_back({indices[a], indices[b], indices[o], a, b, uint32_t(f), true});
        }
    }
    // The vertices are passed in winding order, so two triangles that continue one plane with the
    // same orientation score a dot product of 1, and one folded back onto the other scores -1.
    auto normal = [&](uint32_t first, uint32_t second, uint32_t other) {
        const Vector3& p = positions[first];
        return Normalized(Cross(p - positions[second], p - positions[other]));
    };
    ChartAdjacency adjacency(3 * faces, N);
    for (size_t f = 0; f < faces; ++f) {
        if (!valid(f))
            continue;
        for (uint32_t p = 0; p < 3; ++p) {
            const size_t k = 3 * f + p;
            // An earlier triangle has already written this slot as its return link.
            if (adjacency[k] != N)
                continue;
            // The edge runs from cornerB to cornerA, and the search is for an entry running from a
            // to b, the opposite way. For triangle (0,1,2) and p = 0 that is an entry 1->0.
            const uint32_t cornerA = uint32_t(3 * f + (p + 1) % 3), cornerB = uint32_t(k);
            const uint32_t a = indices[cornerA], b = indices[cornerB], o = indices[3 * f + (p + 2) % 3];
            Entry* chosen = nullptr;
            // Below every dot product of unit vectors, so it marks that the first candidate has
            // not been scored yet. With a single candidate no normal is computed at all.
            double best = -2.0;
            for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
                // Both ends must agree in the secondary indices too, compared at the corners that
                // share a vertex: a with a, b with b.
                if (!it->live || it->va != a || it->vb != b || secondary[it->cornerA] != secondary[cornerA] ||
                    secondary[it->cornerB] != secondary[cornerB])
                    continue;
                if (chosen == nullptr) {
                    chosen = &*it;
                    continue;
                }
                const Vector3 own = normal(b, a, o);
                if (best == -2.0)
                    best = Dot(normal(chosen->va, chosen->vb, chosen->vo), own);
                const double score = Dot(normal(it->va, it->vb, it->vo), own);
                // Strictly greater, so a tie keeps the candidate met first, which is the one added
                // last.
                if (score > best) {
                    best = score;
                    chosen = &*it;
                }
            }
            if (chosen == nullptr)
                continue;
            chosen->live = false;
            const uint32_t g = chosen->face;
            adjacency[k] = g;
            // This triangle's own entry for the edge is retired as well. Otherwise a later
            // triangle could still link to an edge that already has its partner.
            for (auto it = entries.rbegin(); it != entries.rend(); ++it)
                if (it->live && it->face == f && it->va == b && it->vb == a) {
                    it->live = false;
                    break;
                }
            // Two triangles are linked across one edge at most. If an earlier slot of f already
            // names g, this slot goes back to N and g gets no return link, but both entries stay
            // used up.
            if ((p > 0 && adjacency[3 * f] == g) || (p == 2 && adjacency[3 * f + 1] == g)) {
                adjacency[k] = N;
                continue;
            }
            // The partner's edge starts at a, so its slot is that of the corner holding a. With
            // triangles (0,1,2) and (2,1,3), f = 0 and p = 1 give a = 2, which is corner 0 of
            // triangle 1, so slot 3 receives 0.
            for (uint32_t q = 0; q < 3; ++q)
                if (indices[3 * g + q] == a) {
                    adjacency[3 * g + q] = uint32_t(f);
                    break;
                }
        }
    }
    return adjacency;
}

TEST(ChartAdjacency, MatchingFollowsThePlainRuleWhenManyEdgesShareIndices)
{
    // Copies of one small UV layout (as welding leaves them), told apart by their geometry indices only,
    // with some copies sharing geometry too, so that non-manifold edges and their normal rule come up.
    std::mt19937 random(3);
    // The counts range from crowded to sparse. Four UV vertices allow 12 directed edges, or 96
    // with the eight copies, for 400 triangles, so many entries compete for one edge; random picks
    // also produce triangles with repeated indices.
    for (const uint32_t uvCount : {4u, 9u, 30u}) {
        std::uniform_int_distribution<uint32_t> uvIndex(0, uvCount - 1);
        std::uniform_int_distribution<uint32_t> copyOf(0, 7);
        std::vector<uint32_t> uv, geo;
        for (uint32_t f = 0; f < 400; ++f) {
            const uint32_t copy = copyOf(random);
            for (uint32_t k = 0; k < 3; ++k) {
                const uint32_t i = uvIndex(random);
                uv.push_back(i);
                // Each copy has its own range of geometry indices: with 9 UV vertices, vertex 3 of
                // copy 2 becomes 21. Triangles of different copies therefore share UV edges
                // without being allowed to link.
                geo.push_back(copy * uvCount + i);
            }
        }
        std::vector<Vector3> positions;
        std::uniform_real_distribution<double> coordinate(-1.0, 1.0);
        // One position per UV vertex, because the UV indices are the primary ones here and also
        // select the positions for the normals.
        for (uint32_t i = 0; i < uvCount; ++i)
            positions.push_back({coordinate(random), coordinate(random), coordinate(random)});
        ChartAdjacency matched;
        ASSERT_TRUE(MatchTriangleEdges(uv, positions, geo, matched));
        // The whole vectors are compared, so the order in which candidates are taken must agree
        // too, not just the number of links.
        EXPECT_EQ(matched, MatchPlainly(uv, positions, geo)) << uvCount << " UV vertices";
    }
}

TEST(ChartAdjacency, NeedsEqualUVAndGeometryIndices)
{
    // Same geometry edge, different UV indices: a seam in UV, linked in geometry.
    UnwrapperMesh uvSeam = MeshOf({0, 1, 2, 2, 1, 3}, {0, 1, 2, 4, 5, 3}, 4, 6);
    EXPECT_EQ(BuildChartAdjacencyFromUV(std::vector<uint32_t>(6, N), uvSeam), ChartAdjacency(6, N));
    // Matching by geometry ignores the UV indices, so the same mesh is linked here.
    ChartAdjacency geometry;
    ASSERT_TRUE(ComputeGeometryAdjacency(uvSeam, geometry));
    EXPECT_EQ(geometry, (ChartAdjacency{N, 1, N, 0, N, N}));

    // Same UV edge, different geometry: two parts of the model laid onto the same UVs.
    UnwrapperMesh stacked = MeshOf({0, 1, 2, 5, 4, 3}, {0, 1, 2, 2, 1, 3}, 6, 4);
    EXPECT_EQ(BuildChartAdjacencyFromUV(std::vector<uint32_t>(6, N), stacked), ChartAdjacency(6, N));
}

TEST(ChartAdjacency, NonManifoldEdgeLinksTheClosestNormal)
{
    // Triangle 0 runs 0->1; triangles 1 and 2 run 1->0. Triangle 1 folds back over triangle 0's side,
    // triangle 2 continues the plane, so triangle 2 has the closer normal.
    std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {0.5, -1, 0}, {0.5, 1, 0.01}};
    // Triangle 0 has the normal (0, 0, 1). Triangle 1's is about (0, 0.01, -1), a dot product near
    // -1, and triangle 2's is (0, 0, 1), a dot product of 1.
    UnwrapperMesh mesh(points, {0, 1, 2, 1, 0, 4, 1, 0, 3}, points, {0, 1, 2, 1, 0, 4, 1, 0, 3});
    const ChartAdjacency adjacency = BuildChartAdjacencyFromUV(std::vector<uint32_t>(9, N), mesh);
    EXPECT_EQ(adjacency[0], 2u);
    EXPECT_EQ(adjacency[6], 0u);
    // Triangle 0's edge is used up by the better match, so the loser stays open.
    EXPECT_EQ(adjacency[3], N);
}

TEST(ChartAdjacency, PolygonDiagonalsStayLinkedInDegenerateUVs)
{
    // A quad whose corners 0 and 2 share one UV index: both triangles are degenerate in UV.
    const std::vector<uint32_t> links = {N, N, 1, 0, N, N};
    UnwrapperMesh mesh = MeshOf({0, 1, 2, 0, 2, 3}, {0, 1, 0, 0, 0, 3}, 4, 4);
    const ChartAdjacency adjacency = BuildChartAdjacencyFromUV(links, mesh);
    // Triangles that repeat a UV index can't be matched by their edges, so the link has to come
    // from the polygon links passed in.
    EXPECT_EQ(adjacency, links);
    EXPECT_EQ(ExtractCharts(adjacency), (std::vector<uint32_t>{1, 1}));
}

TEST(ChartAdjacency, FailuresThrowTheirTexts)
{
    // UV indices without any UV vertices behind them.
    UnwrapperMesh noUVs(Points(3), {0, 1, 2}, {}, {0, 1, 2});
    EXPECT_EQ(ThrownMessage([&] { BuildChartAdjacencyFromUV({N, N, N}, noUVs); }),
              "Could not resolve chart adjacency for existing UV data.");
    ChartAdjacency adjacency(3, N);
    EXPECT_EQ(ThrownMessage([&] { RetrieveSeams(noUVs, adjacency); }), "Could not retrieve seam data for mesh");
    UnwrapperMesh noTriangles(Points(3), {}, Points(3), {});
    EXPECT_EQ(ThrownMessage([&] { BuildGeometryAdjacency(noTriangles, {}, EdgeCuts{}); }),
              "Could not resolve geometry adjacency for mesh");
    // Corner 2 names geometry vertex 7 of only 3, which must be reported and not read.
    UnwrapperMesh outOfRange = MeshOf({0, 1, 7}, {0, 1, 2}, 3, 3);
    EXPECT_EQ(ThrownMessage([&] { BuildGeometryAdjacency(outOfRange, {N, N, N}, EdgeCuts{}); }),
              "Could not resolve geometry adjacency for mesh");
}

TEST(GeometryAdjacency, AngleCutsSplitABox)
{
    uvtest::TestObject cube = uvtest::MakeCube();
    // Triangulate the faces as fans so that each face's two triangles share corners 0 and 2.
    std::vector<uint32_t> geo;
    std::vector<uint32_t> links;
    for (uint32_t f = 0; f < 6; ++f) {
        const uint32_t* q = &cube.geoIndices[4 * f];
        // Quad q becomes (q0,q1,q2) and (q0,q2,q3).
        geo.insert(geo.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
        // Edge 2 of the first triangle and edge 0 of the second are the diagonal. For face 1 the
        // triangles are 2 and 3, so the six slots are {N, N, 3, 2, N, N}.
        links.insert(links.end(), {N, N, 2 * f + 1, 2 * f, N, N});
    }
    std::vector<Vector3> positions;
    for (size_t i = 0; i < cube.geoVertices.size(); i += 3)
        positions.push_back({cube.geoVertices[i], cube.geoVertices[i + 1], cube.geoVertices[i + 2]});
    UnwrapperMesh mesh(positions, geo, positions, geo);

    EXPECT_EQ(ChartCount(ExtractCharts(BuildGeometryAdjacency(mesh, links, EdgeCuts{}))), 1u);
    EdgeCuts convex;
    convex.cutConvex = true;
    convex.angleConvex = 90.0;
    // Cube edges bend by exactly 90 degrees, so an angle equal to the limit is cut too. The flat
    // diagonals stay linked, which gives 6 charts and not 12.
    EXPECT_EQ(ChartCount(ExtractCharts(BuildGeometryAdjacency(mesh, links, convex))), 6u);
    EdgeCuts concave;
    concave.cutConcave = true;
    concave.angleConcave = 90.0;
    // A cube has no concave edges, so this cut changes nothing.
    EXPECT_EQ(ChartCount(ExtractCharts(BuildGeometryAdjacency(mesh, links, concave))), 1u);

    // Four pairs of geometry indices that close a loop. An open run of seams would leave the face
    // connected around its end.
    mesh.customSeamPairs = {0, 1, 1, 3, 3, 2, 2, 0};  // around the -z face
    EXPECT_EQ(ChartCount(ExtractCharts(BuildGeometryAdjacency(mesh, links, EdgeCuts{}))), 2u);
}

TEST(ComputeEdgeAngles, MergesNearlyCoplanarNeighbours)
{
    for (const auto& [degrees, merged] : std::vector<std::pair<double, bool>>{{0.05, true}, {0.2, false}}) {
        SCOPED_TRACE(degrees);
        // Corner (1,1) lies about 0.707 from the shared edge, so the real bend is some 1.41 times
        // the given angle: about 0.07 degrees for 0.05 and 0.28 for 0.2. Both stay on their side
        // of the 0.1 limit used below.
        const double rise = std::tan(degrees * std::numbers::pi / 180.0);
        std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, rise}};
        UnwrapperMesh mesh(points, {0, 1, 2, 2, 1, 3}, points, {0, 1, 2, 2, 1, 3});
        ChartAdjacency adjacency;
        ASSERT_TRUE(ComputeGeometryAdjacency(mesh, adjacency));
        // Starts without links, so any link found afterwards was added by the call.
        std::vector<uint32_t> links(6, N);
        ComputeEdgeAngles(mesh, links, adjacency, 0.1f);
        EXPECT_EQ(links[1] == 1, merged);
        EXPECT_EQ(links[3] == 0, merged);
    }
}

TEST(ExtractCharts, NumbersChartsByTheirLowestTriangle)
{
    EXPECT_TRUE(ExtractCharts({}).empty());
    // Two slots are less than one triangle, so there is nothing to number.
    EXPECT_TRUE(ExtractCharts({N, N}).empty());
    EXPECT_EQ(ExtractCharts({N, 1, N, 0, N, N}), (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(ExtractCharts(ChartAdjacency(6, N)), (std::vector<uint32_t>{1, 2}));
    // Slots 0 and 6 link triangles 0 and 2. Triangle 1 between them is met second and gets number
    // 2, and triangle 2 keeps the number of triangle 0.
    EXPECT_EQ(ExtractCharts({2, N, N, N, N, N, 0, N, N}), (std::vector<uint32_t>{1, 2, 1}));
}

TEST(ExtractUVIslands, CopiesSharedVerticesPerChart)
{
    // Vertex 5 used by chart 1 in corners 0 and 4 and by chart 2 in corner 7.
    UnwrapperMesh mesh = MeshOf({0, 1, 2, 0, 1, 2, 0, 1, 2}, {5, 1, 2, 3, 5, 4, 6, 5, 7}, 3, 8);
    // Chart 1 meets vertex 5 first and keeps it in both of its corners. Chart 2 gets a copy
    // appended after the 8 existing vertices, so corner 7 changes from 5 to 8.
    ExtractUVIslands(mesh, {1, 1, 2});
    ASSERT_EQ(mesh.uvVertices.size(), 9u);
    EXPECT_EQ(mesh.triangleUVIndices, (std::vector<uint32_t>{5, 1, 2, 3, 5, 4, 6, 8, 7}));
    EXPECT_EQ(mesh.uvVertices[8], mesh.uvVertices[5]);

    // Three charts on one vertex: two copies, in the order of the charts' lowest corners.
    UnwrapperMesh three = MeshOf({0, 1, 2, 0, 1, 2, 0, 1, 2}, {0, 1, 2, 3, 0, 4, 5, 6, 0}, 3, 7);
    // Vertex 0 is used at corner 0 by chart 2, at corner 4 by chart 3 and at corner 8 by chart 1.
    // Chart 2 keeps it and the others get 7 and 8: the corners decide the order, not the chart
    // numbers.
    ExtractUVIslands(three, {2, 3, 1});
    EXPECT_EQ(three.triangleUVIndices, (std::vector<uint32_t>{0, 1, 2, 3, 7, 4, 5, 6, 8}));

    // No vertex is shared between the charts, so nothing may be copied or renumbered.
    UnwrapperMesh separate = MeshOf({0, 1, 2, 0, 1, 2}, {0, 1, 2, 3, 4, 5}, 3, 6);
    const UnwrapperMesh before = separate;
    ExtractUVIslands(separate, {1, 2});
    EXPECT_EQ(separate.triangleUVIndices, before.triangleUVIndices);
    EXPECT_EQ(separate.uvVertices.size(), before.uvVertices.size());
}

// Seam edges through the exported function.
std::set<std::pair<uint32_t, uint32_t>> SeamSet(uvtest::TestObject& object, bool triangulateFirst)
{
    StrandelLib::SimpleLibObject view = object.View();
    uint32_t count = 0;
    uint32_t* buffer = nullptr;
    StrandelLib::GetSeamEdges(&view, &count, &buffer, triangulateFirst);
    std::set<std::pair<uint32_t, uint32_t>> edges;
    EXPECT_EQ(count % 2, 0u);
    // The buffer is a flat list of start and end positions. The bound k + 1 < count avoids reading
    // past the end should the count be odd.
    for (uint32_t k = 0; k + 1 < count; k += 2)
        edges.insert({buffer[k], buffer[k + 1]});
    // The set drops repeats, so equal sizes show that no directed edge was reported twice.
    EXPECT_EQ(edges.size(), count / 2);
    // The library allocated the buffer, so it is given back through the library's own function.
    StrandelLib::FreeIndexBuffer(&buffer);
    return edges;
}

TEST(GetSeamEdges, SingleTriangleHasThreeSeams)
{
    uvtest::TestObject triangle;
    triangle.AddPolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0}, {1, 0}, {0, 1}});
    // The pairs keep the triangle's winding, so the last edge is {2, 0} and not {0, 2}.
    EXPECT_EQ(SeamSet(triangle, false), (std::set<std::pair<uint32_t, uint32_t>>{{0, 1}, {1, 2}, {2, 0}}));
}

TEST(GetSeamEdges, QuadGridSeamsAreItsBorder)
{
    uvtest::TestObject grid = uvtest::MakeQuadGrid(3, 2);
    // 3 x 2 quads: the border has 10 edges; diagonals and inner edges are no seams.
    EXPECT_EQ(SeamSet(grid, true).size(), 10u);
}

TEST(GetSeamEdges, CubeWithSeparateFacesHasEveryQuadEdgeAsSeam)
{
    uvtest::TestObject cube = uvtest::MakeCube();
    const auto seams = SeamSet(cube, true);
    // Six faces with four edges each. Every cube edge is counted once from each of its two faces.
    EXPECT_EQ(seams.size(), 24u);
    // Positions refer to the triangulated corner list: 36 corners.
    for (const auto& [a, b] : seams) {
        EXPECT_LT(a, 36u);
        EXPECT_LT(b, 36u);
    }
}

TEST(GetSeamEdges, SharedUVsAcrossACubeEdgeAreNoSeam)
{
    uvtest::TestObject object;
    const uint32_t g0 = object.AddGeoVertex(0, 0, 0), g1 = object.AddGeoVertex(1, 0, 0);
    const uint32_t g2 = object.AddGeoVertex(1, 1, 0), g3 = object.AddGeoVertex(0, 1, 0);
    const uint32_t g4 = object.AddGeoVertex(1, 0, -1), g5 = object.AddGeoVertex(1, 1, -1);
    const uint32_t u0 = object.AddUVVertex(0, 0), u1 = object.AddUVVertex(1, 0), u2 = object.AddUVVertex(1, 1);
    const uint32_t u3 = object.AddUVVertex(0, 1), u4 = object.AddUVVertex(2, 0), u5 = object.AddUVVertex(2, 1);
    object.AddPolygonIndices({g0, g1, g2, g3}, {u0, u1, u2, u3});
    object.AddPolygonIndices({g1, g4, g5, g2}, {u1, u4, u5, u2});
    // Two quads have 8 edges; the shared one drops out on both sides, leaving 6.
    EXPECT_EQ(SeamSet(object, true).size(), 6u);
    // A UV split along the shared edge makes it a seam on both sides.
    object.uvIndices[4] = object.AddUVVertex(1, 0);
    // UV corners 4 and 7 are the second quad's ends of the shared edge. The new vertices have the
    // same coordinates but other indices, and that alone makes the edge a seam.
    object.uvIndices[7] = object.AddUVVertex(1, 1);
    EXPECT_EQ(SeamSet(object, true).size(), 8u);
}

TEST(GetSeamEdges, InconsistentObjectsGiveAnEmptyList)
{
    uvtest::TestObject grid = uvtest::MakeQuadGrid(2, 2);
    StrandelLib::SimpleLibObject view = grid.View();
    // Too few for the grid's UV indices, while the arrays themselves stay intact.
    view.numUVVertices = 3;
    // A value other than zero, so the check below proves that the call writes the count.
    uint32_t count = 99;
    uint32_t* buffer = nullptr;
    StrandelLib::GetSeamEdges(&view, &count, &buffer, true);
    EXPECT_EQ(count, 0u);
    StrandelLib::FreeIndexBuffer(&buffer);

    // A fresh view undoes the wrong UV count, so only the geometry count is inconsistent this
    // time.
    view = grid.View();
    view.numGeoVertices = 0;
    StrandelLib::GetSeamEdges(&view, &count, &buffer, false);
    EXPECT_EQ(count, 0u);
    StrandelLib::FreeIndexBuffer(&buffer);
}

} // namespace
