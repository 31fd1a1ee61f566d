/*
 * Finds which triangles share an edge and decides where those links are cut. Matching puts the
 * directed edges of valid faces into a hash table and looks up each open edge in the opposite
 * direction. The result has three slots per triangle: slot 3 * t + e names the neighbour across
 * the edge from corner e to the next corner, or holds NoIndex. The geometry builder starts from
 * the polygon links, matches, cuts at seams and by angle, and then restores the polygon links; the
 * UV builder does the same without cuts. Geometry and UV corner lists must line up corner by
 * corner.
 */
#include "Unwrapper/Adjacency.h"

#include "EngineErrors.h"

#include <new>
#include <set>
#include <utility>

namespace StrandelUnwrapper {

namespace {

constexpr const char* AdjacencySourceFile = "Unwrapper/Adjacency";

// One directed edge of a face, from va to vb, with vOther as the face's third vertex. The corner
// fields are positions in the index list, needed to read the secondary values at both ends.
struct EdgeEntry {
    uint32_t va;
    uint32_t vb;
    uint32_t vOther;
    uint32_t cornerA;
    uint32_t cornerB;
    uint32_t face;
    uint32_t next;  // next entry of the same bucket, or NoIndex
};

// Hash chains of directed edges. An entry is found by its two indices and the two secondary values at
// them, so the chains are keyed by all four: meshes whose parts share one UV layout (welded copies) put
// thousands of edges on the same few UV indices, and chains keyed by the first index alone grow with the
// number of copies. Within a chain entries keep the order of a chain keyed by the first index (the latest
// first), so a walk meets the matching entries in the same order.
class EdgeTable {
public:
    bool Allocate(size_t entryCount)
    {
        // Bucket masks the hash with the size minus 1, which works only for a power of two. 12
        // entries give 16 buckets, and 0 entries still give 1.
        size_t bucketCount = 1;
        while (bucketCount < entryCount)
            bucketCount *= 2;
        try {
            heads.assign(bucketCount, NoIndex);
            entries.reserve(entryCount);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    uint32_t Bucket(uint32_t va, uint32_t vb, uint32_t secondaryA, uint32_t secondaryB) const
    {
        uint64_t h = (uint64_t(va) << 32 | vb) * 0x9E3779B97F4A7C15ull;
        h ^= (uint64_t(secondaryA) << 32 | secondaryB) * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 29;
        return static_cast<uint32_t>(h & (heads.size() - 1));
    }

    // The new entry becomes the head of its chain. Links are positions in entries and not
    // pointers, so they stay valid if the vector grows.
    void Add(uint32_t bucket, const EdgeEntry& entry)
    {
        entries.push_back(entry);
        entries.back().next = heads[bucket];
        heads[bucket] = static_cast<uint32_t>(entries.size() - 1);
    }

    uint32_t Head(uint32_t bucket) const { return heads[bucket]; }
    const EdgeEntry& Entry(uint32_t e) const { return entries[e]; }

    // Takes the entry out of its chain only; it stays in entries, so other positions do not move.
    // A target that is not in the chain changes nothing.
    void Unlink(uint32_t bucket, uint32_t target)
    {
        uint32_t* link = &heads[bucket];
        while (*link != NoIndex) {
            if (*link == target) {
                *link = entries[target].next;
                return;
            }
            link = &entries[*link].next;
        }
    }

private:
    std::vector<uint32_t> heads;
    std::vector<EdgeEntry> entries;
};

enum class FaceState { Valid, Skip, OutOfRange };

// NoIndex is tested before the range so that a face marked as unused is skipped instead of failing
// the whole mesh. Faces that repeat a vertex are skipped too, as they have no area and no clear
// edge direction.
FaceState ClassifyFace(const std::vector<uint32_t>& indices, size_t f, size_t vertexCount)
{
    const uint32_t i0 = indices[3 * f];
    const uint32_t i1 = indices[3 * f + 1];
    const uint32_t i2 = indices[3 * f + 2];
    if (i0 == NoIndex || i1 == NoIndex || i2 == NoIndex)
        return FaceState::Skip;
    if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
        return FaceState::OutOfRange;
    if (i0 == i1 || i1 == i2 || i0 == i2)
        return FaceState::Skip;
    return FaceState::Valid;
}

Vector3 EdgeNormal(const std::vector<Vector3>& positions, uint32_t first, uint32_t second, uint32_t other)
{
    const Vector3& p = positions[first];
    return Normalized(Cross(p - positions[second], p - positions[other]));
}

} // namespace

// Fills the open slots of adjacency and keeps links that are already there. Two edges match when
// they run in opposite directions and agree in both the indices and the secondary values at their
// ends. For faces (0, 1, 2) and (2, 1, 3), edge 1 to 2 of the first meets edge 2 to 1 of the
// second, so slot 1 becomes 1 and slot 3 becomes 0. Returns false for a short secondary list, an
// index out of range or a failed table allocation.
bool MatchTriangleEdges(const std::vector<uint32_t>& indices, const std::vector<Vector3>& positions,
                        const std::vector<uint32_t>& secondary, ChartAdjacency& adjacency)
{
    const size_t faceCount = indices.size() / 3;
    const size_t vertexCount = positions.size();
    if (secondary.size() < faceCount * 3)
        return false;
    EdgeTable table;
    // With fewer than 3 vertices no face can have three different valid indices, so the table is
    // never used and can stay without buckets.
    if (vertexCount >= 3 && !table.Allocate(faceCount * 3))
        return false;
    auto bucketOf = [&](uint32_t cornerA, uint32_t cornerB) {
        return table.Bucket(indices[cornerA], indices[cornerB], secondary[cornerA], secondary[cornerB]);
    };

    for (size_t f = 0; f < faceCount; ++f) {
        const FaceState state = ClassifyFace(indices, f, vertexCount);
        if (state == FaceState::OutOfRange)
            return false;
        if (state == FaceState::Skip)
            continue;
        const uint32_t c = static_cast<uint32_t>(3 * f);
        const uint32_t face = static_cast<uint32_t>(f);
        for (uint32_t e = 0; e < 3; ++e) {
            const uint32_t a = c + e, b = c + (e + 1) % 3, o = c + (e + 2) % 3;
            table.Add(bucketOf(a, b), {indices[a], indices[b], indices[o], a, b, face, NoIndex});
        }
    }
    // Only added slots become NoIndex; links passed in by the caller survive and are skipped in
    // the loop below.
    adjacency.resize(faceCount * 3, NoIndex);

    for (size_t f = 0; f < faceCount; ++f) {
        if (ClassifyFace(indices, f, vertexCount) != FaceState::Valid)
            continue;
        const uint32_t base = static_cast<uint32_t>(3 * f);
        for (uint32_t p = 0; p < 3; ++p) {
            // Already linked, either by the caller or from the other side when an earlier face
            // found this one.
            if (adjacency[base + p] != NoIndex)
                continue;
            // Corners are swapped on purpose: the edge of f runs from p to p + 1, and a neighbour
            // with the same winding runs through it the other way.
            const uint32_t cornerA = base + (p + 1) % 3;
            const uint32_t cornerB = base + p;
            const uint32_t a = indices[cornerA];
            const uint32_t b = indices[cornerB];
            const uint32_t o = indices[base + (p + 2) % 3];
            auto matches = [&](const EdgeEntry& entry) {
                return entry.va == a && entry.vb == b && secondary[entry.cornerA] == secondary[cornerA] &&
                       secondary[entry.cornerB] == secondary[cornerB];
            };

            uint32_t chosen = NoIndex;
            // Marks that no score has been computed, since the dot product of two unit normals
            // does not go below -1. Normals are therefore worked out only when a second candidate
            // turns up.
            double bestScore = -2.0;
            Vector3 faceNormal;
            const uint32_t bucket = bucketOf(cornerA, cornerB);
            for (uint32_t e = table.Head(bucket); e != NoIndex; e = table.Entry(e).next) {
                const EdgeEntry& entry = table.Entry(e);
                if (!matches(entry))
                    continue;
                if (chosen == NoIndex) {
                    chosen = e;
                    continue;
                }
                // More than two faces on this edge: keep the one whose normal is closest to f's.
                if (bestScore == -2.0) {
                    faceNormal = Normalized(Cross(positions[b] - positions[a], positions[b] - positions[o]));
                    const EdgeEntry& first = table.Entry(chosen);
                    bestScore = Dot(EdgeNormal(positions, first.va, first.vb, first.vOther), faceNormal);
                }
                const double score = Dot(EdgeNormal(positions, entry.va, entry.vb, entry.vOther), faceNormal);
                // Only a strictly better score replaces the choice, so on a tie the candidate met
                // first stays, which is the one added last.
                if (score > bestScore) {
                    bestScore = score;
                    chosen = e;
                }
            }
            if (chosen == NoIndex)
                continue;

            const uint32_t g = table.Entry(chosen).face;
            // Both directed entries of the joined edge leave the table, so that a third face on
            // the same edge cannot pair with either of them.
            table.Unlink(bucket, chosen);
            adjacency[base + p] = g;
            // f's own entry for this edge runs from corner p to corner p + 1.
            const uint32_t ownBucket = bucketOf(cornerB, cornerA);
            for (uint32_t e = table.Head(ownBucket); e != NoIndex; e = table.Entry(e).next) {
                const EdgeEntry& entry = table.Entry(e);
                if (entry.face == f && entry.va == b && entry.vb == a) {
                    table.Unlink(ownBucket, e);
                    break;
                }
            }
            // Two faces are linked across at most one edge.
            if ((p > 0 && adjacency[base] == g) || (p == 2 && adjacency[base + 1] == g)) {
                adjacency[base + p] = NoIndex;
                continue;
            }
            // The matched edge of g starts at vertex a, so the corner of g that holds a names the
            // slot for the link back.
            for (uint32_t q = 0; q < 3; ++q) {
                if (indices[3 * g + q] == a) {
                    adjacency[3 * g + q] = static_cast<uint32_t>(f);
                    break;
                }
            }
        }
    }
    return true;
}

// Passing the geometry indices as secondary values too makes that test always true, so only the
// shared vertices count.
bool ComputeGeometryAdjacency(const UnwrapperMesh& mesh, ChartAdjacency& adjacency)
{
    if (mesh.triangleGeoIndices.empty() || mesh.geoVertices.empty())
        return false;
    return MatchTriangleEdges(mesh.triangleGeoIndices, mesh.geoVertices, mesh.triangleGeoIndices, adjacency);
}

// Geometry indices as secondary values keep apart edges that use the same UV vertices but lie on
// different parts of the surface.
bool ComputeUVAdjacency(const UnwrapperMesh& mesh, ChartAdjacency& adjacency)
{
    if (mesh.triangleUVIndices.empty() || mesh.uvVertices.empty())
        return false;
    return MatchTriangleEdges(mesh.triangleUVIndices, mesh.uvVertices, mesh.triangleGeoIndices, adjacency);
}

// Matching or cutting can have changed a slot that belongs to a polygon link. The link is put
// back, and the face that had taken its place loses its link to this triangle, so that no
// one-sided link remains from it. If slot 2 should name triangle 1 but names 5, it becomes 1 and
// triangle 5's slot for triangle 0 is cleared.
void RestorePolygonLinks(const std::vector<uint32_t>& polygonLinks, ChartAdjacency& adjacency)
{
    const size_t count = std::min(polygonLinks.size(), adjacency.size());
    const size_t triangleCount = adjacency.size() / 3;
    for (size_t k = 0; k < count; ++k) {
        const uint32_t link = polygonLinks[k];
        if (link == NoIndex || adjacency[k] == link)
            continue;
        const uint32_t old = adjacency[k];
        adjacency[k] = link;
        if (old == NoIndex || old >= triangleCount)
            continue;
        const uint32_t t = static_cast<uint32_t>(k / 3);
        for (uint32_t q = 0; q < 3; ++q) {
            if (adjacency[3 * old + q] == t)
                adjacency[3 * old + q] = NoIndex;
        }
    }
}

ChartAdjacency BuildGeometryAdjacency(const UnwrapperMesh& mesh, const std::vector<uint32_t>& polygonLinks,
                                      const EdgeCuts& cuts)
{
    // Starting from the polygon links keeps triangles of one polygon joined while the rest is
    // matched.
    ChartAdjacency adjacency = polygonLinks;
    if (!ComputeGeometryAdjacency(mesh, adjacency))
        ThrowUnwrapperException("Could not resolve geometry adjacency for mesh", AdjacencySourceFile, __LINE__);
    if (cuts.keepSeams)
        RetrieveSeams(mesh, adjacency);
    if (!mesh.customSeamPairs.empty())
        CutCustomSeams(mesh, adjacency);
    if (cuts.cutConcave || cuts.cutConvex)
        CutEdgesByAngle(mesh, adjacency, polygonLinks, cuts);
    // Comes last because the seam steps above do not look at polygon links and may have cut them.
    RestorePolygonLinks(polygonLinks, adjacency);
    return adjacency;
}

// Carries UV borders over to the geometry links. It only removes links and never adds one, so
// edges that are joined in UV space but open in adjacency stay open.
void RetrieveSeams(const UnwrapperMesh& mesh, ChartAdjacency& adjacency)
{
    ChartAdjacency uvAdjacency;
    if (!ComputeUVAdjacency(mesh, uvAdjacency))
        ThrowUnwrapperException("Could not retrieve seam data for mesh", AdjacencySourceFile, __LINE__);
    const size_t count = std::min(adjacency.size(), uvAdjacency.size());
    for (size_t k = 0; k < count; ++k) {
        if (uvAdjacency[k] == NoIndex)
            adjacency[k] = NoIndex;
    }
}

void CutCustomSeams(const UnwrapperMesh& mesh, ChartAdjacency& adjacency)
{
    if (adjacency.empty() || adjacency.size() != mesh.triangleGeoIndices.size())
        return;
    std::set<std::pair<uint32_t, uint32_t>> seams;
    // Each pair is stored with the smaller index first, so the edge is found from both triangles
    // whatever direction they run in. An odd last index is ignored: 5 values give 2 pairs.
    for (size_t k = 0; k + 1 < mesh.customSeamPairs.size(); k += 2) {
        const uint32_t a = mesh.customSeamPairs[k];
        const uint32_t b = mesh.customSeamPairs[k + 1];
        seams.insert({std::min(a, b), std::max(a, b)});
    }
    for (size_t k = 0; k < adjacency.size(); ++k) {
        const size_t t = k / 3;
        const uint32_t a = mesh.triangleGeoIndices[k];
        const uint32_t b = mesh.triangleGeoIndices[3 * t + (k % 3 + 1) % 3];
        if (seams.count({std::min(a, b), std::max(a, b)}) != 0)
            adjacency[k] = NoIndex;
    }
}

// Measures how far the surface bends across the given edge of t: 0 degrees for coplanar faces with
// equal winding, 90 for a cube edge. Using atan2 with the cross and dot products avoids
// normalizing the normals.
EdgeAngleResult EdgeAngle(const UnwrapperMesh& mesh, uint32_t t, uint32_t n, uint32_t edge)
{
    auto position = [&](uint32_t corner) { return mesh.geoVertices[mesh.triangleGeoIndices[corner]]; };
    const Vector3 a0 = position(3 * t), a1 = position(3 * t + 1), a2 = position(3 * t + 2);
    const Vector3 b0 = position(3 * n), b1 = position(3 * n + 1), b2 = position(3 * n + 2);
    const Vector3 normalA = Cross(a1 - a0, a2 - a0);
    const Vector3 normalB = Cross(b1 - b0, b2 - b0);
    const Vector3 c = Cross(normalA, normalB);
    EdgeAngleResult result;
    result.degrees = std::atan2(c.Length(), Dot(normalA, normalB)) * 57.29577951308232;
    const Vector3 e0 = position(3 * t + edge);
    const Vector3 e1 = position(3 * t + (edge + 1) % 3);
    // The cross product of the normals lies along the edge, and its direction tells a ridge from a
    // valley. For a top face with edge (0, 0, 0) to (1, 0, 0) and a side going down from it, c is
    // (1, 0, 0) and the dot product -1, so the edge is convex. A flat edge gives 0 and counts as
    // not convex.
    result.convex = Dot(c, e0 - e1) < 0.0;
    return result;
}

void CutEdgesByAngle(const UnwrapperMesh& mesh, ChartAdjacency& adjacency, const std::vector<uint32_t>& polygonLinks,
                     const EdgeCuts& cuts)
{
    const size_t triangleCount = std::min(adjacency.size(), mesh.triangleGeoIndices.size()) / 3;
    std::vector<bool> visited(adjacency.size(), false);
    for (size_t i = 0; i < triangleCount * 3; ++i) {
        const uint32_t n = adjacency[i];
        if (n == NoIndex || visited[i] || n >= triangleCount)
            continue;
        const uint32_t t = static_cast<uint32_t>(i / 3);
        // Finds the neighbour's slot for the same link, so that a cut opens both sides and the
        // edge is judged only once.
        size_t back = NoIndex;
        for (uint32_t q = 0; q < 3; ++q) {
            if (adjacency[3 * n + q] == t) {
                back = 3 * n + q;
                break;
            }
        }
        const EdgeAngleResult angle = EdgeAngle(mesh, t, n, static_cast<uint32_t>(i % 3));
        // An edge inside a polygon is not cut, however sharp its angle.
        const bool diagonal = i < polygonLinks.size() && polygonLinks[i] != NoIndex;
        const bool cutConcave = cuts.cutConcave && angle.degrees >= cuts.angleConcave && !angle.convex;
        const bool cutConvex = cuts.cutConvex && angle.degrees >= cuts.angleConvex && angle.convex;
        if (!diagonal && (cutConcave || cutConvex)) {
            adjacency[i] = NoIndex;
            if (back != NoIndex)
                adjacency[back] = NoIndex;
        }
        visited[i] = true;
        if (back != NoIndex)
            visited[back] = true;
    }
}

// Adds nearly flat edges to polygonLinks, so that later steps treat them like edges inside a
// polygon. The comparison is strict: with a tolerance of 1, an angle of 0.5 is linked and 1.0 is
// not, and a tolerance of 0 adds nothing.
void ComputeEdgeAngles(const UnwrapperMesh& mesh, std::vector<uint32_t>& polygonLinks,
                       const ChartAdjacency& adjacency, float toleranceDegrees)
{
    const size_t triangleCount = std::min(adjacency.size(), mesh.triangleGeoIndices.size()) / 3;
    // Grows the list if needed but never shrinks it, and existing links are kept.
    polygonLinks.resize(std::max(polygonLinks.size(), triangleCount * 3), NoIndex);
    for (size_t i = 0; i < triangleCount * 3; ++i) {
        const uint32_t n = adjacency[i];
        if (n == NoIndex || n >= triangleCount)
            continue;
        const uint32_t t = static_cast<uint32_t>(i / 3);
        const EdgeAngleResult angle = EdgeAngle(mesh, t, n, static_cast<uint32_t>(i % 3));
        if (!(static_cast<double>(toleranceDegrees) > angle.degrees))
            continue;
        for (uint32_t q = 0; q < 3; ++q) {
            if (adjacency[3 * t + q] == n)
                polygonLinks[3 * t + q] = n;
            if (adjacency[3 * n + q] == t)
                polygonLinks[3 * n + q] = t;
        }
    }
}

// Charts follow from the UV data alone, apart from the polygon links, which hold even where the
// UVs are split.
ChartAdjacency BuildChartAdjacencyFromUV(const std::vector<uint32_t>& polygonLinks, const UnwrapperMesh& mesh)
{
    ChartAdjacency adjacency = polygonLinks;
    if (!ComputeUVAdjacency(mesh, adjacency))
        ThrowUnwrapperException("Could not resolve chart adjacency for existing UV data.", AdjacencySourceFile, __LINE__);
    RestorePolygonLinks(polygonLinks, adjacency);
    return adjacency;
}

} // namespace StrandelUnwrapper
