#include "ExportChannelWarnings.h"

#include <set>

#include "FileFormatHandler.h"
#include "SceneStorage.h"

namespace modelexport {

namespace {

// How many UV channels per object a format carries as Assimp writes it (PLY writes them all, but
// readers, Assimp's too, take only the first); -1 for all of them.
int keptUVChannels(const std::string& assimpId)
{
    if (assimpId == "obj" || assimpId == "ply" || assimpId == "plyb")
        return 1;
    if (assimpId == "stl" || assimpId == "stlb")
        return 0;
    return -1;
}

std::string formatName(const std::string& assimpId)
{
    for (const ExportFormat& row : FileFormatHandler::get().getExportFormats())
        if (row.assimpId == assimpId)
            return row.description;
    return assimpId;
}

std::string channelList(const std::set<std::size_t>& channels)
{
    std::string text = channels.size() == 1 ? "channel " : "channels ";
    bool first = true;
    for (std::size_t channel : channels) {
        text += (first ? "" : ", ") + std::to_string(channel);
        first = false;
    }
    return text;
}

// The channel numbers with data of every object, in channel order.
std::vector<std::vector<std::size_t>> channelsWithData(const uuids::uuid& id)
{
    SceneStorage& store = SceneStorage::get();
    std::vector<std::vector<std::size_t>> objects;
    for (unsigned i = 0; i < store.getNumObjects(id); ++i) {
        std::vector<std::size_t> channels;
        MeshDataStorage& object = store.getMeshStorage(id, i);
        for (std::size_t c = 0; c < object.uvChannels.size(); ++c) {
            std::lock_guard lock(object.uvChannels[c]);
            if (object.uvChannels[c].hasData)
                channels.push_back(c);
        }
        objects.push_back(std::move(channels));
    }
    return objects;
}

std::string describeDropped(const std::string& assimpId, int kept, const std::vector<std::vector<std::size_t>>& objects)
{
    std::set<std::size_t> written, dropped;
    for (const auto& channels : objects)
        for (std::size_t k = 0; k < channels.size(); ++k)
            (static_cast<int>(k) < kept ? written : dropped).insert(channels[k]);
    if (dropped.empty())
        return {};
    const std::string name = formatName(assimpId);
    if (kept == 0)
        return "The file was written without UVs: " + name + " keeps no UV channels. Not written: " +
               channelList(dropped) + ".";
    return "The file was written with one UV channel per object: " + name + " keeps only the first. Written: " +
           channelList(written) + ". Not written: " + channelList(dropped) + ".";
}

} // namespace

std::string describeLostUVChannels(const std::string& assimpId, const uuids::uuid& id)
{
    const int kept = keptUVChannels(assimpId);
    return kept >= 0 ? describeDropped(assimpId, kept, channelsWithData(id)) : std::string();
}

} // namespace modelexport
