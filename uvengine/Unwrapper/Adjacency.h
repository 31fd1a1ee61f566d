#pragma once
// Which triangle lies across every triangle edge: the geometry adjacency with seams and cuts, the chart
// adjacency of the existing UVs, and the merge of nearly coplanar neighbours into the polygon links. All of
// them rest on one edge matcher run over geometry or UV indices.

#include "Unwrapper/UnwrapperMesh.h"

#include <cstdint>
#include <vector>

namespace StrandelUnwrapper {

// Links faces that traverse an edge with the same two indices (and the same two secondary values) in opposite
// directions; where more than two faces meet, the one whose normal is closest wins. Entries already set in
// adjacency are kept. Returns false for an index out of range or when the table cannot be allocated.
bool MatchTriangleEdges(const std::vector<uint32_t>& indices, const std::vector<Vector3>& positions,
                        const std::vector<uint32_t>& secondary, ChartAdjacency& adjacency);

bool ComputeGeometryAdjacency(const UnwrapperMesh& mesh, ChartAdjacency& adjacency);
bool ComputeUVAdjacency(const UnwrapperMesh& mesh, ChartAdjacency& adjacency);

// Writes every polygon link into the adjacency, unlinking whatever stood there before.
void RestorePolygonLinks(const std::vector<uint32_t>& polygonLinks, ChartAdjacency& adjacency);

struct EdgeCuts {
    bool keepSeams = false;
    bool cutConcave = false;
    bool cutConvex = false;
    double angleConcave = 90.0;
    double angleConvex = 90.0;
};

// Geometry adjacency with the existing UV seams, custom seams and angle cuts applied. Throws Exception.
ChartAdjacency BuildGeometryAdjacency(const UnwrapperMesh& mesh, const std::vector<uint32_t>& polygonLinks,
                                      const EdgeCuts& cuts);

// Cuts every edge that is a seam of the existing UVs. Throws Exception.
void RetrieveSeams(const UnwrapperMesh& mesh, ChartAdjacency& adjacency);
void CutCustomSeams(const UnwrapperMesh& mesh, ChartAdjacency& adjacency);
void CutEdgesByAngle(const UnwrapperMesh& mesh, ChartAdjacency& adjacency, const std::vector<uint32_t>& polygonLinks,
                     const EdgeCuts& cuts);

struct EdgeAngleResult {
    double degrees = 0.0;  // between the two face normals: 0 coplanar, up to 180
    bool convex = false;
};
EdgeAngleResult EdgeAngle(const UnwrapperMesh& mesh, uint32_t t, uint32_t n, uint32_t edge);

// Adds links between neighbours whose normals differ by less than toleranceDegrees to the polygon links.
void ComputeEdgeAngles(const UnwrapperMesh& mesh, std::vector<uint32_t>& polygonLinks,
                       const ChartAdjacency& adjacency, float toleranceDegrees);

// Chart adjacency of the existing UVs: polygon diagonals plus edges shared with equal UV and geometry indices
// in opposite directions. Throws Exception.
ChartAdjacency BuildChartAdjacencyFromUV(const std::vector<uint32_t>& polygonLinks, const UnwrapperMesh& mesh);

} // namespace StrandelUnwrapper
