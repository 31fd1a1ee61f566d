/*
 * Runs one pack call from start to end: validated objects become records, the records are analysed
 * and processed, and the results are copied into malloc arrays for the caller. Without combine
 * each record is processed alone; with combine the records are joined into one, processed once and
 * cut apart again by remembered ranges. The records carry the state from step to step, and the
 * merge leaves their geometry indices shifted, which the density figure has to undo. Coverage
 * reads polygon lists that are filled while the results are staged, so it has to come after the
 * write.
 */
#include "PackRunDriver.h"

#include "EngineConfiguration.h"
#include "EngineErrors.h"
#include "InputValidation.h"
#include "Unwrapper/ObjectAnalysis.h"
#include "Unwrapper/ObjectImport.h"
#include "Unwrapper/Unwrapper.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace StrandelLib {

using namespace StrandelUnwrapper;

namespace {

// The slice of the merged lists that belongs to one record, as half-open ranges. If record 0 has 4
// UV vertices and 6 corners and record 1 has 3 of each, record 1 gets UV range 4 to 7 and corner
// range 6 to 9.
struct MergeRange {
    uint32_t uvStart = 0;
    uint32_t uvEnd = 0;
    uint32_t cornerStart = 0;
    uint32_t cornerEnd = 0;
};

// With skipNone the NoIndex entries stay as they are; shifting such a marker would turn it into a
// number that later code takes for a real triangle.
void AddOffset(std::vector<uint32_t>& values, uint32_t offset, bool skipNone)
{
    for (uint32_t& value : values) {
        if (!skipNone || value != NoIndex)
            value += offset;
    }
}

template <typename T>
void Append(std::vector<T>& target, const std::vector<T>& source)
{
    target.insert(target.end(), source.begin(), source.end());
}

// Merges every record into one, processes it once and splits the results back. Returns false with the merged
// record's text in failureText.
bool ProcessCombined(const UnwrapperConfig& config, std::vector<ObjectRecord>& records, std::string& failureText)
{
    ObjectRecord merged;
    merged.objectIndex = NoIndex;
    ChartAdjacency mergedAdjacency;
    std::vector<MergeRange> ranges;
    ranges.reserve(records.size());
    for (ObjectRecord& record : records) {
        ChartAdjacency adjacency;
        // Works on the record's own numbering, so it has to run before the offsets below are
        // added.
        PackExistingCharts(config, record.geoVertices, record.triangleGeoIndices, record.triangleNeighbours,
                           record.uvVertices, record.triangleUVIndices, adjacency);
        // The offsets are the merged sizes before this record is appended, so its element 0 lands
        // right behind the previous record's last one. With 6 corners merged so far, the corner
        // offset is 6 and the triangle offset is 2.
        const uint32_t geoOffset = static_cast<uint32_t>(merged.geoVertices.size());
        const uint32_t uvOffset = static_cast<uint32_t>(merged.uvVertices.size());
        const uint32_t cornerOffset = static_cast<uint32_t>(merged.triangleUVIndices.size());
        const uint32_t triangleOffset = cornerOffset / 3;
        const uint32_t adjacencyOffset = static_cast<uint32_t>(mergedAdjacency.size() / 3);
        // The record's lists are shifted in place and not shifted back, so after a combined run
        // they still refer to the merged lists.
        AddOffset(record.triangleGeoIndices, geoOffset, false);
        AddOffset(record.triangleUVIndices, uvOffset, false);
        AddOffset(record.lockedCorners, cornerOffset, false);
        AddOffset(record.triangleNeighbours, triangleOffset, true);
        AddOffset(adjacency, adjacencyOffset, true);

        Append(merged.geoVertices, record.geoVertices);
        Append(merged.triangleGeoIndices, record.triangleGeoIndices);
        Append(merged.uvVertices, record.uvVertices);
        Append(merged.triangleUVIndices, record.triangleUVIndices);
        Append(merged.triangleNeighbours, record.triangleNeighbours);
        Append(merged.lockedCorners, record.lockedCorners);
        Append(mergedAdjacency, adjacency);

        MergeRange range;
        range.uvStart = uvOffset;
        range.uvEnd = static_cast<uint32_t>(merged.uvVertices.size());
        range.cornerStart = cornerOffset;
        range.cornerEnd = static_cast<uint32_t>(merged.triangleUVIndices.size());
        ranges.push_back(range);
    }

    if (!ProcessObjectGuarded(config, merged, mergedAdjacency)) {
        failureText = merged.errorText;
        return false;
    }

    // The split relies on the run keeping the merged order and sizes: results are cut at the
    // ranges noted for the input.
    for (size_t i = 0; i < records.size(); ++i) {
        const MergeRange& range = ranges[i];
        ObjectRecord& record = records[i];
        record.resultUVVertices.assign(merged.resultUVVertices.begin() + range.uvStart,
                                       merged.resultUVVertices.begin() + range.uvEnd);
        record.resultTriangleUVIndices.assign(merged.resultTriangleUVIndices.begin() + range.cornerStart,
                                              merged.resultTriangleUVIndices.begin() + range.cornerEnd);
        // Returns to the record's own numbering; with uvStart 4, merged index 5 becomes 1.
        for (uint32_t& index : record.resultTriangleUVIndices)
            index -= range.uvStart;
    }
    return true;
}

// The malloc arrays of one object, made before any of them is handed to the caller.
struct StagedResult {
    double* vertices = nullptr;
    uint32_t vertexCount = 0;
    uint32_t* indices = nullptr;
};

void ReleaseStaged(std::vector<StagedResult>& staged)
{
    for (StagedResult& result : staged) {
        std::free(result.vertices);
        std::free(result.indices);
        result = StagedResult{};
    }
}

// Fills the record's polygon corner lists first, since both the index count and the copied indices
// come from them. The returned arrays belong to the caller; on failure neither survives.
StagedResult StageResult(ObjectRecord& record)
{
    MapResultToPolygonCorners(record);
    size_t indexCount = 0;
    for (const std::vector<uint32_t>& polygon : record.resultPolygonUVIndices)
        indexCount += polygon.size();

    StagedResult staged;
    staged.vertexCount = static_cast<uint32_t>(record.resultUVVertices.size());
    // At least one byte each, so that a null pointer always means an allocation failure.
    staged.vertices = static_cast<double*>(std::malloc(std::max<size_t>(1, sizeof(double) * 3 * staged.vertexCount)));
    staged.indices = static_cast<uint32_t*>(std::malloc(std::max<size_t>(1, sizeof(uint32_t) * indexCount)));
    // Only one of the two may have failed. free ignores null, so both can be passed and the one
    // that succeeded is not leaked.
    if (staged.vertices == nullptr || staged.indices == nullptr) {
        std::free(staged.vertices);
        std::free(staged.indices);
        throw std::bad_alloc();
    }
    for (size_t v = 0; v < record.resultUVVertices.size(); ++v) {
        staged.vertices[3 * v] = record.resultUVVertices[v].x;
        staged.vertices[3 * v + 1] = record.resultUVVertices[v].y;
        staged.vertices[3 * v + 2] = record.resultUVVertices[v].z;
    }
    size_t position = 0;
    for (const std::vector<uint32_t>& polygon : record.resultPolygonUVIndices) {
        // An empty vector may return a null data pointer, which memcpy must not get even for zero
        // bytes.
        if (!polygon.empty())
            std::memcpy(staged.indices + position, polygon.data(), polygon.size() * sizeof(uint32_t));
        position += polygon.size();
    }
    return staged;
}

// Works in two passes: everything that can throw happens while staging, and the second pass only
// assigns numbers and pointers.
void WriteResults(std::vector<ObjectRecord>& records, const SimpleLibObject* objects)
{
    std::vector<StagedResult> staged;
    // With the room reserved, push_back cannot fail on growth, which would lose the arrays of a
    // result not yet in the list.
    staged.reserve(records.size());
    try {
        for (ObjectRecord& record : records)
            staged.push_back(StageResult(record));
    } catch (...) {
        ReleaseStaged(staged);
        throw;
    }
    // Records can be fewer than the caller's objects because invalid ones are skipped, so the
    // target is found through objectIndex and not through i.
    for (size_t i = 0; i < records.size(); ++i) {
        const SimpleLibObject& object = objects[records[i].objectIndex];
        *object.numResultVertices = staged[i].vertexCount;
        *object.resultVertices = staged[i].vertices;
        *object.resultIndices = staged[i].indices;
    }
}

// Shoelace formula with the last corner joined to the first. The unit square sums to 2 and gives
// 1; fabs makes the result independent of winding, and fewer than three corners give 0.
double PolygonArea(const std::vector<uint32_t>& corners, const std::vector<Vector3>& uvs)
{
    double sum = 0.0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector3& a = uvs[corners[i]];
        const Vector3& b = uvs[corners[(i + 1) % corners.size()]];
        sum += a.x * b.y - b.x * a.y;
    }
    return std::fabs(0.5 * sum);
}

// Names the object whose failure ends the call (type 2), so that a caller with several objects can tell which.
void ReportObjectFailure(const UnwrapperConfig& config, const ObjectRecord& record)
{
    if (config.objectStatus && record.objectIndex != NoIndex)
        config.objectStatus(2, static_cast<int32_t>(record.objectIndex), record.errorText);
}

} // namespace

// Needs resultPolygonUVIndices, which StageResult fills. Areas are simply added, so overlapping
// polygons count more than once; an area of 0.5 over 2 tiles gives 0.25.
double ComputeCoverage(const std::vector<ObjectRecord>& records, int32_t tileCount)
{
    double area = 0.0;
    for (const ObjectRecord& record : records) {
        for (const std::vector<uint32_t>& polygon : record.resultPolygonUVIndices)
            area += PolygonArea(polygon, record.resultUVVertices);
    }
    return area / static_cast<double>(tileCount);
}

// With a width of 1024, a UV area of 0.25 and a surface area of 4, the ratio is 0.0625, its root
// 0.25 and the density 256 pixels per unit.
double ComputeDensity(const std::vector<ObjectRecord>& records, bool combine, double width)
{
    double surfaceArea = 0.0;
    double uvArea = 0.0;
    uint32_t geoOffset = 0;
    for (const ObjectRecord& record : records) {
        // In the combined way the geometry indices still carry the merge offset.
        const uint32_t offset = combine ? geoOffset : 0;
        // The shorter list sets the limit, and the loop ignores an incomplete last triangle.
        const size_t corners = std::min(record.triangleGeoIndices.size(), record.resultTriangleUVIndices.size());
        for (size_t c = 0; c + 2 < corners; c += 3) {
            const Vector3& a = record.geoVertices[record.triangleGeoIndices[c] - offset];
            const Vector3& b = record.geoVertices[record.triangleGeoIndices[c + 1] - offset];
            const Vector3& d = record.geoVertices[record.triangleGeoIndices[c + 2] - offset];
            surfaceArea += TriangleArea(a, b, d);
            uvArea += TriangleArea(record.resultUVVertices[record.resultTriangleUVIndices[c]],
                                   record.resultUVVertices[record.resultTriangleUVIndices[c + 1]],
                                   record.resultUVVertices[record.resultTriangleUVIndices[c + 2]]);
        }
        // Grows in the same record order as the merge did, so it equals the offset that was added
        // to the next record.
        geoOffset += static_cast<uint32_t>(record.geoVertices.size());
    }
    return surfaceArea > 0.0 ? width * std::sqrt(uvArea / surfaceArea) : 0.0;
}

int32_t PackObjectsImpl(const StrandelLibOptions& options, const SimpleLibObject* objects, uint32_t count,
                        char** errorText, double& coverage, double& density)
{
    std::vector<uint32_t> validIndices;
    const int32_t validation = ValidateInput(&options, objects, count, validIndices, errorText);
    if (validation != PackSucceeded)
        return validation;

    UnwrapperInterface engine;
    engine.SetConfig(options);
    const UnwrapperConfig& config = engine.Config();
    std::vector<ObjectRecord> records = ImportObjects(config, objects, validIndices);

    // Every record is analysed before the first one is processed, so an object that fails here
    // ends the call before any packing work.
    for (ObjectRecord& record : records) {
        if (!AnalyzeObjectData(record)) {
            ReportObjectFailure(config, record);
            CopyErrorText(record.errorText, errorText);
            return PackFailed;
        }
        CollectLockedTriangleCorners(record);
    }

    // A combined failure is not reported for an object, because the merged record stands for all
    // of them; only the error text is passed on.
    if (!options.combine) {
        for (ObjectRecord& record : records) {
            ChartAdjacency adjacency;
            if (!ProcessObjectGuarded(config, record, adjacency)) {
                ReportObjectFailure(config, record);
                CopyErrorText(record.errorText, errorText);
                return PackFailed;
            }
        }
    } else {
        std::string failureText;
        if (!ProcessCombined(config, records, failureText)) {
            CopyErrorText(failureText, errorText);
            return PackFailed;
        }
    }

    // Must precede ComputeCoverage, which would otherwise find no polygon corner lists and return
    // 0.
    WriteResults(records, objects);
    coverage = ComputeCoverage(records, static_cast<int32_t>(options.tilesX) * options.tilesY);
    density = ComputeDensity(records, options.combine, static_cast<double>(options.width));
    return PackSucceeded;
}

} // namespace StrandelLib
