// Collection: copies the run's objects and their source channels out of the document into the job's own
// arrays and welds them there for the engine.
#include "DataProcessing.h"

#include <mutex>

#include "DataPreProcessing.h"
#include "SceneStorage.h"

using StrandelLib::SimpleLibObject;

namespace {

constexpr std::int8_t keepMode = 3; // the object's charts stay where they are

std::vector<double> widen(const float* values, std::size_t count)
{
    return std::vector<double>(values, values + count);
}

// Merges coinciding positions and UVs in place, so the engine finds charts through shared vertices. The
// weld leaves out-of-range indices as they are, for the engine's validation to reject.
void weldObject(SimpleLibObject& record)
{
    DataPreProcessing::preprocessInputData(record, true);
}

template <typename T>
const T* dataOrNull(const std::vector<T>& values)
{
    return values.empty() ? nullptr : values.data();
}

} // namespace

void DataProcessing::collectObjectChannels(const std::vector<unsigned>& objectIds,
                                           std::vector<unsigned>& sourceChannels,
                                           std::vector<unsigned>& targetChannels) const
{
    sourceChannels.clear();
    targetChannels.clear();
    for (unsigned id : objectIds) {
        const ObjectSettings& settings = sceneSettings.readObjectSettings(id);
        sourceChannels.push_back(settings.sourceMapChannel);
        targetChannels.push_back(settings.targetMapChannel);
    }
}

void DataProcessing::prepareObjectData(SceneUVDataStorage& storage, std::vector<SimpleLibObject>& records,
                                       const std::vector<unsigned>& objectIds,
                                       const std::vector<unsigned>& sourceChannels)
{
    // Sized once: the engine's output pointers point into these records.
    objects.assign(objectIds.size(), JobObjectData{});
    records = collectDataFromStorage(storage, objectIds, sourceChannels);
    for (SimpleLibObject& record : records)
        weldObject(record);
    // The weld leaves every index below the lowered vertex counts, and the engine gets only those: the
    // stale entries behind them would come back as stray UVs outside the packed layout.
}

std::vector<SimpleLibObject> DataProcessing::collectDataFromStorage(SceneUVDataStorage& storage,
                                                                    const std::vector<unsigned>& objectIds,
                                                                    const std::vector<unsigned>& sourceChannels)
{
    std::vector<SimpleLibObject> records(objectIds.size());
    for (std::size_t i = 0; i < objectIds.size(); ++i) {
        const MeshDataStorage& object = storage[objectIds[i]];
        UVChannelStorage& channel = storage[objectIds[i]].uvChannels[sourceChannels[i]];
        JobObjectData& data = objects[i];

        data.geoVertices.reserve(object.positions.size() * 3);
        for (const auto& position : object.positions)
            data.geoVertices.insert(data.geoVertices.end(), {position.x, position.y, position.z});

        {
            // UVs and their indices in one hold of the lock, so they belong together.
            std::lock_guard lock(channel);
            data.uvVertices = widen(channel.currentUVs.data(), channel.currentUVs.size() / 3 * 3);
            if (!object.polygonVertexIndices.empty())
                data.uvIndices = channel.currentIndices;
        }

        data.geoIndices = object.polygonVertexIndices;
        data.polygonDegrees = object.polygonSizes;
        if (sceneSettings.accessObjectSettings(objectIds[i]).unwrapMode == keepMode) {
            data.lockedPolygons.resize(data.polygonDegrees.size());
            for (std::size_t p = 0; p < data.lockedPolygons.size(); ++p)
                data.lockedPolygons[p] = static_cast<std::uint32_t>(p);
        } else {
            data.lockedPolygons = object.lockedPolygons;
        }
        buildRecord(records[i], data);
    }
    return records;
}

void DataProcessing::buildRecord(SimpleLibObject& record, JobObjectData& data)
{
    record = SimpleLibObject{};
    record.geoVertices = dataOrNull(data.geoVertices);
    record.numGeoVertices = static_cast<std::uint32_t>(data.geoVertices.size() / 3);
    record.geoIndices = dataOrNull(data.geoIndices);
    record.numGeoIndices = static_cast<std::uint32_t>(data.geoIndices.size());
    record.polygonDegrees = dataOrNull(data.polygonDegrees);
    record.numPolygons = static_cast<std::uint32_t>(data.polygonDegrees.size());
    record.lockedPolygons = dataOrNull(data.lockedPolygons);
    record.numLockedPolygons = static_cast<std::uint32_t>(data.lockedPolygons.size());
    record.uvVertices = dataOrNull(data.uvVertices);
    record.numUVVertices = static_cast<std::uint32_t>(data.uvVertices.size() / 3);
    // The engine reads one UV index per corner: a list of another length is no usable UV data at all.
    record.uvIndices = data.uvIndices.size() == data.geoIndices.size() ? dataOrNull(data.uvIndices) : nullptr;
    record.resultVertices = &data.resultVertices;
    record.numResultVertices = &data.numResultVertices;
    record.resultIndices = &data.resultIndices;
}
