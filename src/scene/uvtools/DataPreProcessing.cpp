#include "DataPreProcessing.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "SimpleLibVertex.h"

namespace {

constexpr std::uint32_t noIndex = 0xFFFFFFFFu;

SimpleLibVertex readVertex(const double* vertices, std::uint32_t index)
{
    const double* v = vertices + 3 * static_cast<std::size_t>(index);
    return {v[0], v[1], v[2]};
}

void writeBack(double* vertices, const std::vector<SimpleLibVertex>& welded)
{
    for (std::size_t i = 0; i < welded.size(); ++i) {
        vertices[3 * i] = welded[i].x;
        vertices[3 * i + 1] = welded[i].y;
        vertices[3 * i + 2] = welded[i].z;
    }
}

// Vertices with a NaN component match no other vertex, yet each input vertex still yields at
// most one welded vertex, so corners that shared it keep sharing it.
class NaNVertices {
public:
    explicit NaNVertices(std::uint32_t numVertices) : numVertices(numVertices) {}

    // The welded index of input vertex `input` (with coordinates v), made on its first use.
    std::uint32_t weld(std::uint32_t input, const SimpleLibVertex& v, std::vector<SimpleLibVertex>& welded)
    {
        if (weldedOf.empty())
            weldedOf.assign(numVertices, noIndex);
        if (weldedOf[input] == noIndex) {
            weldedOf[input] = static_cast<std::uint32_t>(welded.size());
            welded.push_back(v);
        }
        return weldedOf[input];
    }

private:
    std::uint32_t numVertices;
    std::vector<std::uint32_t> weldedOf;
};

// Rewrites every corner's index through weldCorner(corner, input, vertex), which returns the
// welded index. The rules for bad input live here: a corner whose index is outside the vertices is
// left as it is and reads nothing, and NaN vertices are welded apart.
template <typename WeldCorner>
void weldCorners(std::uint32_t* indices, std::uint32_t numCorners, const double* vertices, std::uint32_t numVertices,
                 std::vector<SimpleLibVertex>& welded, WeldCorner weldCorner)
{
    NaNVertices nanVertices(numVertices);
    for (std::uint32_t i = 0; i < numCorners; ++i) {
        const std::uint32_t input = indices[i];
        if (input >= numVertices)
            continue;
        const SimpleLibVertex v = readVertex(vertices, input);
        indices[i] = v.hasNaN() ? nanVertices.weld(input, v, welded) : weldCorner(i, input, v);
    }
}

// One welded UV vertex made at a corner: the input index that made it, its welded index and the
// corner. Uses of one coordinate form a list through `next`, in the order they were made.
struct UVUse {
    std::uint32_t input;
    std::uint32_t welded;
    std::uint32_t corner;
    std::uint32_t next;
};

struct UseList {
    std::uint32_t first;
    std::uint32_t last;
};

} // namespace

void DataPreProcessing::preprocessInputData(StrandelLib::SimpleLibObject& object, bool splitByGeometry)
{
    if (object.geoIndices && object.geoVertices)
        weldGeoVertices(object);
    if (object.uvIndices && object.uvVertices)
        weldUVVertices(object, splitByGeometry);
}

void DataPreProcessing::weldGeoVertices(StrandelLib::SimpleLibObject& object)
{
    const std::uint32_t n = object.numGeoIndices;
    if (n == 0) {
        object.numGeoVertices = 0;
        return;
    }
    const std::uint32_t numVertices = object.numGeoVertices;
    auto* vertices = const_cast<double*>(object.geoVertices);
    auto* indices = const_cast<std::uint32_t*>(object.geoIndices);

    std::vector<SimpleLibVertex> welded;
    welded.reserve(std::min(n, numVertices));
    std::unordered_map<SimpleLibVertex, std::uint32_t, SimpleLibVertexHash> table;
    table.reserve(std::min(n, numVertices));
    weldCorners(indices, n, vertices, numVertices, welded, [&](std::uint32_t, std::uint32_t, const SimpleLibVertex& v) {
        const auto [entry, inserted] = table.try_emplace(v, static_cast<std::uint32_t>(welded.size()));
        if (inserted)
            welded.push_back(v);
        return entry->second;
    });
    writeBack(vertices, welded);
    object.numGeoVertices = static_cast<std::uint32_t>(welded.size());
}

void DataPreProcessing::weldUVVertices(StrandelLib::SimpleLibObject& object, bool splitByGeometry)
{
    const std::uint32_t n = object.numGeoIndices;
    if (n == 0) {
        object.numUVVertices = 0;
        return;
    }
    const std::uint32_t* geoIndices = splitByGeometry ? object.geoIndices : nullptr;
    const std::uint32_t numVertices = object.numUVVertices;
    auto* vertices = const_cast<double*>(object.uvVertices);
    auto* indices = const_cast<std::uint32_t*>(object.uvIndices);

    std::vector<SimpleLibVertex> welded;
    welded.reserve(std::min(n, numVertices));
    std::vector<UVUse> uses;
    uses.reserve(std::min(n, numVertices));
    std::unordered_map<SimpleLibVertex, UseList, SimpleLibVertexHash> table;
    table.reserve(std::min(n, numVertices));
    const auto makeWelded = [&](const SimpleLibVertex& v, std::uint32_t input, std::uint32_t corner) {
        const auto index = static_cast<std::uint32_t>(welded.size());
        welded.push_back(v);
        uses.push_back({input, index, corner, noIndex});
        return index;
    };

    weldCorners(indices, n, vertices, numVertices, welded, [&](std::uint32_t i, std::uint32_t input,
                                                               const SimpleLibVertex& v) {
        const auto found = table.find(v);
        if (found == table.end()) {
            const std::uint32_t index = makeWelded(v, input, i);
            const auto use = static_cast<std::uint32_t>(uses.size() - 1);
            table.emplace(v, UseList{use, use});
            return index;
        }

        UseList& list = found->second;
        std::uint32_t match = noIndex;
        for (std::uint32_t u = list.first; u != noIndex && match == noIndex; u = uses[u].next)
            if (uses[u].input == input)
                match = uses[u].welded;
        if (match == noIndex && !geoIndices)
            match = uses[list.first].welded;
        for (std::uint32_t u = list.first; u != noIndex && match == noIndex; u = uses[u].next)
            if (geoIndices[uses[u].corner] == geoIndices[i])
                match = uses[u].welded;
        if (match == noIndex) {
            match = makeWelded(v, input, i);
            const auto use = static_cast<std::uint32_t>(uses.size() - 1);
            uses[list.last].next = use;
            list.last = use;
        }
        return match;
    });
    writeBack(vertices, welded);
    object.numUVVertices = static_cast<std::uint32_t>(welded.size());
}
