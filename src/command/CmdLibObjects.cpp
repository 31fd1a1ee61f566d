// The engine's views into the request's objects, and the copy of its results back into them.
#include "CmdHandler.h"

#include <numeric>

namespace {

template <typename T>
const T* dataOrNull(const std::vector<T>& list)
{
    // data() of an empty vector need not be null, so the empty case is spelled out.
    return list.empty() ? nullptr : list.data();
}

const double* flatOrNull(const std::vector<SimpleLibVertex>& list)
{
    // front() on an empty vector is undefined, hence the check. The address of the first x serves
    // as the start of a flat x, y, z array.
    return list.empty() ? nullptr : &list.front().x;
}

uint32_t countOf(const auto& list) { return static_cast<uint32_t>(list.size()); }

} // namespace

void CmdHandler::CmdResultStorage::resize(size_t count)
{
    // assign, unlike a plain resize, also overwrites slots left from an earlier run, so an object
    // without a result reads as null and 0.
    resultVertices.assign(count, nullptr);
    numResultVertices.assign(count, 0);
    resultIndices.assign(count, nullptr);
}

// The returned views point into objects and storage. storage must already have a slot for each
// object, and neither side's lists may be resized while the views are in use.
std::vector<StrandelLib::SimpleLibObject> CmdHandler::prepareLibObjects(CmdResultStorage& storage)
{
    std::vector<StrandelLib::SimpleLibObject> libObjects(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        CmdGeometry& object = objects[i];
        // Replaces whatever pinned list was sent with every polygon number: four polygons give 0,
        // 1, 2, 3. It has to happen before the pointer to pinned is taken below, since resizing
        // may move the data.
        if (object.options.unwrapMode == unwrapModeLockAll) {
            object.pinned.resize(object.polygons.size());
            std::iota(object.pinned.begin(), object.pinned.end(), 0u);
        }
        const bool locks = object.options.unwrapMode == unwrapModeLockPinned
            || object.options.unwrapMode == unwrapModeLockAll;

        StrandelLib::SimpleLibObject& lib = libObjects[i];
        lib.geoVertices = flatOrNull(object.geoVertices);
        lib.numGeoVertices = countOf(object.geoVertices);
        lib.geoIndices = dataOrNull(object.geoIndices);
        lib.numGeoIndices = countOf(object.geoIndices);
        lib.polygonDegrees = dataOrNull(object.polygons);
        lib.numPolygons = countOf(object.polygons);
        // In the other modes a pinned list is held back, so sending one has no effect.
        lib.lockedPolygons = locks ? dataOrNull(object.pinned) : nullptr;
        lib.numLockedPolygons = locks ? countOf(object.pinned) : 0;
        lib.customSeams = dataOrNull(object.customSeams);
        lib.numCustomSeams = countOf(object.customSeams);
        lib.uvVertices = flatOrNull(object.uvVertices);
        lib.numUVVertices = countOf(object.uvVertices);
        // UV indices follow the corner order of geoIndices, so they are passed only when that list
        // has entries.
        lib.uvIndices = object.geoIndices.empty() ? nullptr : dataOrNull(object.uvIndices);
        // Addresses of the slots themselves, through which the results come back for
        // writeResultsToGeometryData.
        lib.resultVertices = &storage.resultVertices[i];
        lib.numResultVertices = &storage.numResultVertices[i];
        lib.resultIndices = &storage.resultIndices[i];
    }
    return libObjects;
}

void CmdHandler::writeResultsToGeometryData(const CmdResultStorage& storage)
{
    for (size_t i = 0; i < objects.size(); ++i) {
        const uint32_t vertexCount = storage.numResultVertices[i];
        const double* vertices = storage.resultVertices[i];
        const uint32_t* indices = storage.resultIndices[i];
        // An object without a complete result keeps its current UVs and result indices.
        if (vertexCount == 0 || vertices == nullptr || indices == nullptr)
            continue;
        CmdGeometry& object = objects[i];
        // The packed vertices replace the request's own, read as flat triples: vertex 2 takes the
        // doubles 6, 7 and 8.
        object.uvVertices.resize(vertexCount);
        for (uint32_t v = 0; v < vertexCount; ++v)
            object.uvVertices[v] = SimpleLibVertex{vertices[3 * v], vertices[3 * v + 1], vertices[3 * v + 2]};

        // One packed index per corner, polygon after polygon; validation made the sizes add up.
        object.resultUVIndices.clear();
        object.resultUVIndices.reserve(object.polygons.size());
        // Start of the current polygon in the flat index list: sizes 3 and 4 take the ranges 0 to
        // 2 and 3 to 6.
        size_t corner = 0;
        for (uint32_t size : object.polygons) {
            object.resultUVIndices.emplace_back(indices + corner, indices + corner + size);
            corner += size;
        }
    }
}
