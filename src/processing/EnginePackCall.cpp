// The engine call: options from the settings, one PackObjects over all objects, the completion text and
// the take-over of the engine's results.
#include "DataProcessing.h"

#include <fmt/format.h>

#include "DataProcessingScheduler.h"
#include "DensityUnits.h"
#include <SafeLog.h>

using StrandelLib::SimpleLibObject;

namespace {

// The engine reads tile counts as signed bytes; larger stored counts keep only their low byte.
std::int8_t tileCount(std::uint32_t stored)
{
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(stored & 0xFF));
}

// Every result index must name a result vertex; anything else would reach the document as an index that
// reads outside the channel's UVs.
bool resultIsUsable(const JobObjectData& data, std::size_t corners)
{
    if (!data.resultVertices || !data.resultIndices)
        return false;
    for (std::size_t i = 0; i < corners; ++i)
        if (data.resultIndices[i] >= data.numResultVertices)
            return false;
    return true;
}

} // namespace

StrandelLib::StrandelLibOptions DataProcessing::makePackerOptions(const ObjectSettings& settings) const
{
    StrandelLib::StrandelLibOptions options{};
    options.width = settings.width;
    options.height = settings.height;
    options.padding = settings.padding;
    options.density = settings.useDensity ? settings.density * densityUnitScale(unitScale) : 0.0;
    options.packMode = static_cast<std::uint8_t>(settings.packMode);
    options.combine = settings.combine;
    options.rotation = static_cast<std::uint8_t>(settings.rotation);
    options.preRotate = settings.preRotate;
    options.fullRotation = settings.fullRotation;
    options.rescale = settings.rescale;
    options.tilesX = tileCount(settings.tilesX);
    options.tilesY = tileCount(settings.tilesY);
    options.progressCallback = &DataProcessing::libProgressUpdate;
    options.statusCallback = &DataProcessing::libStatusUpdate;
    return options;
}

bool DataProcessing::pack(std::vector<SimpleLibObject>& records, unsigned settingsIndex)
{
    DataProcessingScheduler::setProcessingIndex(DataProcessingScheduler::mapThroughProcessedObjects);
    const StrandelLib::StrandelLibOptions options = makePackerOptions(sceneSettings.readObjectSettings(settingsIndex));

    char* errorText = nullptr;
    double coverage = 0.0;
    double density = 0.0;
    const std::int32_t result = engine().pack(&options, records.data(), static_cast<std::uint32_t>(records.size()),
                                              &errorText, &coverage, &density);
    success = result == StrandelLib::PackSucceeded;

    if (result == StrandelLib::PackCanceled) {
        statusText = "Packing canceled";
    } else if (!success && errorText) {
        safelog::error("Packing failed: {}", errorText);
        statusText = std::string("Packing failed: ") + errorText;
    } else if (!success) {
        safelog::error("Packing failed");
        statusText = "Packing failed";
    } else {
        updateObjectDataFromResult(records, allObjects);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
        // The two density marks let the message rewriting add the scene's unit.
        statusText = fmt::format("{:.3f}%  |  \xCF\x81{:.2f}\xCF\x81  |  {:.2f}s", coverage * 100.0, density, seconds);
    }
    // Also after a cancel: releasing what is already released changes nothing.
    engine().release(records.data(), static_cast<std::uint32_t>(records.size()), &errorText);
    return success;
}

void DataProcessing::updateObjectDataFromResult(std::vector<SimpleLibObject>& records, std::uint32_t position)
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (position != allObjects && position != i)
            continue;
        JobObjectData& data = objects[i];
        const std::size_t corners = data.geoIndices.size();
        data.packed = resultIsUsable(data, corners);
        if (!data.packed)
            continue;
        data.uvVertices.assign(data.resultVertices, data.resultVertices + std::size_t(data.numResultVertices) * 3);
        data.uvIndices.assign(data.resultIndices, data.resultIndices + corners);
    }
}
