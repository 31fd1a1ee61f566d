/*
 * Checks the caller's options and objects before any packing. ValidateInput judges the options
 * first, and a fault there ends the call with an error text. It then puts each object through
 * InvalidObjectMessage: a bad one is reported through the status callback and left out, and the
 * positions of the good ones are collected for the caller. HasConsistentIndices is a narrower
 * yes-or-no check built on the same helpers.
 */
#include "InputValidation.h"

#include "EngineErrors.h"

#include <cmath>
#include <string>

namespace StrandelLib {

namespace {

// An empty list passes even with a null pointer. With a limit of 0, any entry fails.
bool AllBelow(const uint32_t* values, uint32_t count, uint32_t limit)
{
    if (count == 0)
        return true;
    if (values == nullptr)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (values[i] >= limit)
            return false;
    }
    return true;
}

bool AllFinite(const double* values, uint32_t vertexCount)
{
    // Three numbers per vertex, for UV vertices too. Widening comes before the multiplication
    // because a 32-bit product would wrap above 1431655765 vertices.
    const size_t count = static_cast<size_t>(vertexCount) * 3;
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i]))
            return false;
    }
    return true;
}

// Summed in 64 bits: a 32-bit sum can wrap around to the corner count and let later reads run past the arrays.
bool DegreesMatchCorners(const SimpleLibObject& object)
{
    if (object.numPolygons != 0 && object.polygonDegrees == nullptr)
        return false;
    // Degrees of 4294967295 and 4 would wrap to 3 in 32 bits and pass for a single triangle.
    uint64_t sum = 0;
    for (uint32_t p = 0; p < object.numPolygons; ++p)
        sum += object.polygonDegrees[p];
    return sum == object.numGeoIndices;
}

// The first polygon of fewer than three corners, or numPolygons. Call only after the degrees were checked.
uint32_t FirstPolygonWithoutArea(const SimpleLibObject& object)
{
    for (uint32_t p = 0; p < object.numPolygons; ++p) {
        if (object.polygonDegrees[p] < 3)
            return p;
    }
    return object.numPolygons;
}

bool GeometryIndicesValid(const SimpleLibObject& object)
{
    // Zero vertices may come with a null array, but then the index list must be empty as well.
    if (object.numGeoVertices != 0 && object.geoVertices == nullptr)
        return false;
    return AllBelow(object.geoIndices, object.numGeoIndices, object.numGeoVertices);
}

} // namespace

// Returns the first fault found, or null when the options can be used.
const char* InvalidOptionsReason(const StrandelLibOptions& options)
{
    if (options.width == 0 || options.height == 0)
        return "Width or height is invalid.";
    // Needed before the size comparison, since NaN compares false there and would slip through.
    if (!std::isfinite(options.padding))
        return "Padding is not a finite number.";
    // Padding must be smaller than both sides: at 1024 x 512, 511.5 passes and 512 does not.
    if (options.padding >= static_cast<double>(options.width) || options.padding >= static_cast<double>(options.height))
        return "Padding exceeds width or height.";
    // Zero and negative values pass; SetConfig takes them as no target density.
    if (!std::isfinite(options.density))
        return "Density is not a finite number.";
    if (options.packMode > 1)
        return "Unknown packMode specified.";
    if (options.rotation > 3)
        return "Invalid rotation value specified.";
    if (options.tilesX < 1 || options.tilesY < 1)
        return "The provided tiles grid is smaller than 1*1.";
    return nullptr;
}

// Returns the text for the first fault found, or an empty string for a usable object. The order
// matters: counts and pointers are checked before the loops that read through them.
std::string InvalidObjectMessage(const SimpleLibObject& object)
{
    if (!GeometryIndicesValid(object))
        return "Invalid geoIndices input data was encountered. ";
    if (!DegreesMatchCorners(object))
        return "Invalid polygonDegrees input data was encountered. ";
    // Such a polygon cannot be triangulated; the object is left out like other bad data instead of failing
    // the whole call later.
    if (const uint32_t p = FirstPolygonWithoutArea(object); p < object.numPolygons)
        return "Polygon " + std::to_string(p) + " has fewer than 3 corners.";
    if (object.numUVVertices == 0 || object.uvVertices == nullptr || object.uvIndices == nullptr)
        return "No uv data provided for this object.";
    // UV indices run parallel to the geometry indices, one per corner, so both share
    // numGeoIndices.
    if (!AllBelow(object.uvIndices, object.numGeoIndices, object.numUVVertices))
        return "Invalid uvIndices input data was encountered. ";
    if (!AllBelow(object.lockedPolygons, object.numLockedPolygons, object.numPolygons))
        return "Invalid lockedPolygons input data was encountered. ";
    // Non-finite coordinates would turn every derived area, scale and result into NaN.
    if (object.geoVertices != nullptr && !AllFinite(object.geoVertices, object.numGeoVertices))
        return "Invalid geoVertices input data was encountered. ";
    // The null case was already turned away above, so the array can be read here.
    if (!AllFinite(object.uvVertices, object.numUVVertices))
        return "Invalid uvVertices input data was encountered. ";
    // The caller must pass the address of a null pointer; one that already points somewhere is
    // refused, so no existing array is replaced.
    if (object.resultVertices == nullptr || *object.resultVertices != nullptr)
        return "An invalid pointer for resultVertices was provided.";
    if (object.resultIndices == nullptr || *object.resultIndices != nullptr)
        return "An invalid pointer for resultIndices was provided.";
    // Only the address counts here; the value it holds is not looked at.
    if (object.numResultVertices == nullptr)
        return "An invalid pointer for numResultVertices was provided.";
    return {};
}

// Unlike InvalidObjectMessage, this ignores result pointers, locked polygons and non-finite
// coordinates, and accepts an object without corners or UV data. The degree check is optional for
// callers that do not need it.
bool HasConsistentIndices(const SimpleLibObject& object, bool checkPolygonDegrees)
{
    if (!GeometryIndicesValid(object))
        return false;
    if (checkPolygonDegrees && !DegreesMatchCorners(object))
        return false;
    if (object.numGeoIndices != 0 && (object.uvVertices == nullptr || object.numUVVertices == 0))
        return false;
    // Still matters for an object without corners, which the check above lets through.
    if (object.numUVVertices != 0 && object.uvVertices == nullptr)
        return false;
    return AllBelow(object.uvIndices, object.numGeoIndices, object.numUVVertices);
}

int32_t ValidateInput(const StrandelLibOptions* options, const SimpleLibObject* objects, uint32_t count,
                      std::vector<uint32_t>& validIndices, char** errorText)
{
    // Cleared before any return, so a failed call leaves no positions from an earlier one.
    validIndices.clear();
    // Without an empty slot no text can be handed back, so this case has a return code of its own.
    if (errorText == nullptr || *errorText != nullptr)
        return PackBadErrorText;
    const char* reason = options == nullptr ? "No options were provided." : InvalidOptionsReason(*options);
    if (reason != nullptr) {
        StrandelUnwrapper::CopyErrorText(std::string("Provided options are invalid: ") + reason, errorText);
        return PackInvalidInput;
    }
    // A null array counts as no objects, whatever count says. The call then fails without an error
    // text.
    if (objects == nullptr)
        count = 0;
    validIndices.reserve(count);
    if (count == 0)
        return PackInvalidInput;
    for (uint32_t i = 0; i < count; ++i) {
        const std::string message = InvalidObjectMessage(objects[i]);
        // Positions refer to the caller's array: with the second of three objects bad, the result
        // is 0 and 2.
        if (message.empty()) {
            validIndices.push_back(i);
            continue;
        }
        // The options cannot be null here, because that case returned above.
        if (options->statusCallback != nullptr)
            options->statusCallback(1, static_cast<int32_t>(i), message.c_str());
    }
    // One usable object is enough to succeed.
    return validIndices.empty() ? PackInvalidInput : PackSucceeded;
}

} // namespace StrandelLib
