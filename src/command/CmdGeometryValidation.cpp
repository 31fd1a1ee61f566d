/*
 * Checks a decoded object's lists before other code uses them as indices into each other.
 * validate() runs three steps that build on one another: list presence and lengths, the sum of the
 * polygon sizes, then index ranges. The first failure ends the check and is stored in the object's
 * `error` with its name in front. The first step also changes the object when it has no usable
 * UVs.
 */
#include "CmdObjectErrors.h"
#include "CmdRecords.h"
#include "HiddenText.h"

#include <optional>
#include <string>

namespace {

constinit HiddenText leadIn("Invalid object ");
constinit HiddenText separator(": ");
constinit HiddenText noPositions("it has no vertex positions (geoVertices is empty).");
constinit HiddenText noCorners("it has no polygon corners (geoIndices is empty).");
constinit HiddenText noPolygons("it has no polygons (polygons is empty).");
constinit HiddenText cornerCountLead("geoIndices has ");
constinit HiddenText cornerCountMiddle(" entries but uvIndices has ");
constinit HiddenText cornerCountTail(" entries; both need one entry per polygon corner.");
constinit HiddenText oddSeams("customSeams holds an odd number of values; seams are pairs of position indices.");
constinit HiddenText polygonSumLead("the polygon sizes add up to ");
constinit HiddenText polygonSumMiddle(" corners (geoIndices has ");
constinit HiddenText positionIndex("geoIndices holds the out-of-range position index ");
constinit HiddenText uvIndex("uvIndices holds the out-of-range UV vertex index ");
constinit HiddenText seamIndexLead("customSeams holds the out-of-range position index ");
constinit HiddenText seamIndexTail("; seams must join existing positions.");
constinit HiddenText pinnedIndex("pinned holds the out-of-range polygon number ");

using Failure = std::optional<std::string>;

// The first entry of `list` that is not below `limit`.
std::optional<uint32_t> firstOutOfRange(const std::vector<uint32_t>& list, size_t limit)
{
    // The limit is a list size, so with 8 positions index 7 passes and 8 is returned. An empty
    // list has nothing out of range.
    for (uint32_t value : list) {
        if (value >= limit)
            return value;
    }
    return std::nullopt;
}

Failure checkLists(CmdGeometry& object)
{
    if (object.geoVertices.empty())
        return noPositions.get();
    if (object.geoIndices.empty())
        return noCorners.get();
    // Without UVs the positions stand in for them; the welding then merges positions that share x and y.
    if (object.uvVertices.empty() || object.uvIndices.empty()) {
        // Both lists are replaced even if just one was empty, since indices made for one vertex
        // list mean nothing in another. The copied indices then match geoIndices in number, so the
        // length comparison below passes.
        object.uvVertices = object.geoVertices;
        object.uvIndices = object.geoIndices;
    }
    if (object.polygons.empty())
        return noPolygons.get();
    if (object.geoIndices.size() != object.uvIndices.size()) {
        return cornerCountLead.get() + std::to_string(object.geoIndices.size()) + cornerCountMiddle.get()
            + std::to_string(object.uvIndices.size()) + cornerCountTail.get();
    }
    if (object.customSeams.size() % 2 != 0)
        return oddSeams.get();
    return std::nullopt;
}

Failure checkPolygonSizes(const CmdGeometry& object)
{
    // Summed in 64 bits because sizes come from the request: 4294967295 and 5 would wrap to 4 in
    // 32 bits and could match a list of 4 corners.
    uint64_t corners = 0;
    for (uint32_t size : object.polygons)
        corners += size;
    // Equal totals mean that stepping through geoIndices by polygon size ends exactly at its end:
    // sizes 4 and 3 need 7 entries.
    if (corners == object.geoIndices.size())
        return std::nullopt;
    return polygonSumLead.get() + std::to_string(corners) + polygonSumMiddle.get()
        + std::to_string(object.geoIndices.size()) + ").";
}

Failure checkIndexRanges(const CmdGeometry& object)
{
    if (auto bad = firstOutOfRange(object.geoIndices, object.geoVertices.size()))
        return positionIndex.get() + std::to_string(*bad) + ".";
    if (auto bad = firstOutOfRange(object.uvIndices, object.uvVertices.size()))
        return uvIndex.get() + std::to_string(*bad) + ".";
    // Seams use position indices, so their limit is the number of positions, not of UV vertices.
    if (auto bad = firstOutOfRange(object.customSeams, object.geoVertices.size()))
        return seamIndexLead.get() + std::to_string(*bad) + seamIndexTail.get();
    // The engine would skip an object with bad pinned numbers without telling the host why; mode 3
    // replaces the list, and the other modes do not read it.
    if (object.options.unwrapMode == unwrapModeLockPinned) {
        // Pinned entries number whole polygons, so the limit is the polygon count and not the
        // corner count.
        if (auto bad = firstOutOfRange(object.pinned, object.polygons.size()))
            return pinnedIndex.get() + std::to_string(*bad) + ".";
    }
    return std::nullopt;
}

} // namespace

bool CmdGeometry::validate()
{
    // The order matters: checkLists() may fill in the UV lists that checkIndexRanges() reads, and
    // each later step runs only if the earlier ones found nothing.
    Failure failure = checkLists(*this);
    if (!failure)
        failure = checkPolygonSizes(*this);
    if (!failure)
        failure = checkIndexRanges(*this);
    if (!failure)
        return true;
    error = objectErrorText(name, *failure);
    return false;
}

std::string objectErrorText(const std::string& name, const std::string& reason)
{
    return leadIn.get() + name + separator.get() + reason;
}
