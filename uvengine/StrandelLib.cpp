/*
 * Implements the library's plain functions as a thin layer over the engine. PackObjects hands the
 * work to PackObjectsImpl and turns exceptions into result codes, while the single-object
 * functions check the indices, import the object and return a list of indices. Buffers leave as
 * malloc blocks, and the release functions set the caller's pointer to null, so a repeated release
 * finds nothing to free.
 */
#include "StrandelLib.h"

#include "EngineErrors.h"
#include "InputValidation.h"
#include "PackRunDriver.h"
#include "Unwrapper/Adjacency.h"
#include "Unwrapper/ObjectAnalysis.h"
#include "Unwrapper/ObjectImport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace StrandelLib {

using namespace StrandelUnwrapper;

namespace {

constexpr const char* UnknownErrorText = "Unknown error. Check input data for correctness.";

// Hands a malloc copy of values to the caller; the array is allocated even when empty.
void StoreIndexBuffer(const std::vector<uint32_t>& values, uint32_t* count, uint32_t** buffer)
{
    uint32_t* array = static_cast<uint32_t*>(std::malloc(std::max<size_t>(1, values.size() * sizeof(uint32_t))));
    const bool stored = array != nullptr;
    if (stored && !values.empty())
        std::memcpy(array, values.data(), values.size() * sizeof(uint32_t));
    // A failed allocation shows as count 0 with a null buffer. An empty list also has count 0, but
    // its buffer is not null.
    if (count != nullptr)
        *count = stored ? static_cast<uint32_t>(values.size()) : 0;
    if (buffer != nullptr)
        *buffer = array;
    else
        std::free(array);
}

// Releases a text in errorText only when this call put it there; a caller's pointer is never freed.
void ReleaseOwnErrorText(char** errorText, bool wasEmptyOnEntry)
{
    if (wasEmptyOnEntry && errorText != nullptr && *errorText != nullptr) {
        std::free(*errorText);
        *errorText = nullptr;
    }
}

// The index check comes before the import because the later steps read the lists without range
// checks.
std::vector<uint32_t> Triangulate(const SimpleLibObject& object)
{
    if (!HasConsistentIndices(object, true))
        return {};
    ObjectRecord record = ImportObject(object, 0);
    if (!AnalyzeObjectData(record))
        return {};
    return record.triangleGeoIndices;
}

// Finds the triangle edges without a UV neighbour. A seam between two triangles appears once from
// each side, an outer border edge once.
std::vector<uint32_t> SeamEdges(const SimpleLibObject& object, bool triangulateFirst)
{
    // Polygon degrees matter only when polygons are split; otherwise the corner lists are read
    // three by three.
    if (!HasConsistentIndices(object, triangulateFirst))
        return {};
    ObjectRecord record = ImportObject(object, 0);
    std::vector<uint32_t> geoCorners;
    std::vector<uint32_t> uvCorners;
    if (triangulateFirst) {
        AnalyzeObjectData(record);
        geoCorners = std::move(record.triangleGeoIndices);
        uvCorners = std::move(record.triangleUVIndices);
    } else {
        // Drops an incomplete last triangle: 8 corners become 6.
        const size_t corners = record.geoIndices.size() / 3 * 3;
        geoCorners.assign(record.geoIndices.begin(), record.geoIndices.begin() + corners);
        uvCorners.assign(record.uvIndices.begin(), record.uvIndices.begin() + corners);
    }
    UnwrapperMesh mesh(std::move(record.geoVertices), std::move(geoCorners), std::move(record.uvVertices),
                       std::move(uvCorners));
    ChartAdjacency adjacency;
    try {
        // Links of NoIndex alone mean that no edge is joined beforehand, so the UV matching
        // decides every edge. The size comes from the mesh because the record's lists have been
        // moved away.
        adjacency = BuildChartAdjacencyFromUV(std::vector<uint32_t>(mesh.triangleUVIndices.size(), NoIndex), mesh);
    } catch (const Exception&) {
        return {};
    }
    std::vector<uint32_t> edges;
    // Positions count through the corner list, with the third edge closing the triangle: t = 1 and
    // e = 2 give the pair 5, 3.
    for (uint32_t t = 0; t < adjacency.size() / 3; ++t) {
        for (uint32_t e = 0; e < 3; ++e) {
            if (adjacency[3 * t + e] == NoIndex) {
                edges.push_back(3 * t + e);
                edges.push_back(3 * t + (e + 1) % 3);
            }
        }
    }
    return edges;
}

} // namespace

// Exceptions end here as result codes. On those paths coverage and density are not written; after
// a failed validation they receive 0.
int32_t PackObjects(const StrandelLibOptions* options, const SimpleLibObject* objects, uint32_t count,
                    char** errorText, double* coverage, double* density)
{
    double coverageValue = 0.0;
    double densityValue = 0.0;
    // Noted before any work, so that the handlers can tell a text made by this call from one the
    // caller passed in.
    const bool errorTextWasEmpty = errorText != nullptr && *errorText == nullptr;
    int32_t result = PackFailed;
    try {
        // PackObjectsImpl takes a reference and cannot be given null, so this case goes through
        // validation directly and gets its usual result code.
        if (options == nullptr) {
            std::vector<uint32_t> none;
            result = ValidateInput(nullptr, objects, count, none, errorText);
        } else {
            result = PackObjectsImpl(*options, objects, count, errorText, coverageValue, densityValue);
        }
    } catch (const CancelPackException&) {
        // A cancelled run leaves no error text behind, only its code.
        ReleaseOwnErrorText(errorText, errorTextWasEmpty);
        return PackCanceled;
    } catch (const std::exception& failure) {
        // Text stored earlier in the call is dropped first, so the caller reads the message of
        // this exception.
        ReleaseOwnErrorText(errorText, errorTextWasEmpty);
        if (errorTextWasEmpty)
            CopyErrorText(failure.what(), errorText);
        return PackFailed;
    } catch (...) {
        if (errorTextWasEmpty)
            CopyErrorText(UnknownErrorText, errorText);
        return PackFailed;
    }
    if (coverage != nullptr)
        *coverage = coverageValue;
    if (density != nullptr)
        *density = densityValue;
    return result;
}

// Frees any non-null pointer it finds, so the result variables must hold null or an engine buffer.
// The vertex counts are left unchanged.
void FreePackResults(const SimpleLibObject* objects, uint32_t count, char** errorText)
{
    for (uint32_t i = 0; objects != nullptr && i < count; ++i) {
        const SimpleLibObject& object = objects[i];
        if (object.resultVertices != nullptr && *object.resultVertices != nullptr) {
            std::free(*object.resultVertices);
            *object.resultVertices = nullptr;
        }
        if (object.resultIndices != nullptr && *object.resultIndices != nullptr) {
            std::free(*object.resultIndices);
            *object.resultIndices = nullptr;
        }
    }
    if (errorText != nullptr && *errorText != nullptr) {
        std::free(*errorText);
        *errorText = nullptr;
    }
}

// A null object gives an empty list, which still arrives as an allocated buffer to be released.
void TriangulatePolygons(const SimpleLibObject* object, uint32_t* count, uint32_t** buffer)
{
    StoreIndexBuffer(object != nullptr ? Triangulate(*object) : std::vector<uint32_t>{}, count, buffer);
}

void GetSeamEdges(const SimpleLibObject* object, uint32_t* count, uint32_t** buffer, bool triangulateFirst)
{
    StoreIndexBuffer(object != nullptr ? SeamEdges(*object, triangulateFirst) : std::vector<uint32_t>{}, count,
                     buffer);
}

void FreeIndexBuffer(uint32_t** buffer)
{
    if (buffer != nullptr && *buffer != nullptr) {
        std::free(*buffer);
        *buffer = nullptr;
    }
}

int32_t GetLibraryCode() { return 10800; }

} // namespace StrandelLib
