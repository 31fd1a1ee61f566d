#pragma once
// Copies the caller's valid objects into engine-owned records and marks their locked corners and charts.

#include "EngineConfiguration.h"
#include "StrandelLib.h"
#include "Unwrapper/ObjectRecord.h"
#include "Unwrapper/UnwrapperMesh.h"

#include <cstdint>
#include <vector>

namespace StrandelUnwrapper {

// Copies one object's input lists; the derived lists start empty and the result pointers are not touched.
ObjectRecord ImportObject(const StrandelLib::SimpleLibObject& object, uint32_t objectIndex);

// One record per valid position, in that order.
std::vector<ObjectRecord> ImportObjects(const UnwrapperConfig& config, const StrandelLib::SimpleLibObject* objects,
                                        const std::vector<uint32_t>& validIndices);

// Sorts the locked polygons and lists the triangle corners they own. Needs the record's analysis done.
void CollectLockedTriangleCorners(ObjectRecord& record);

// Appends every triangle of every chart that holds a locked corner to mesh.lockedChartTriangles.
void MarkLockedCharts(UnwrapperMesh& mesh, const std::vector<uint32_t>& chartOfTriangle);

} // namespace StrandelUnwrapper
