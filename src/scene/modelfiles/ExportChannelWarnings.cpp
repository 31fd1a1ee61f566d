#include "ExportChannelWarnings.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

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

// One object's name and the numbers of its channels with data, in channel order: the k-th of them is the
// k-th UV set written.
struct ObjectChannels {
    std::string name;
    std::vector<std::size_t> channels;
};

std::vector<ObjectChannels> channelsWithData(const uuids::uuid& id)
{
    SceneStorage& store = SceneStorage::get();
    std::vector<ObjectChannels> objects;
    for (unsigned i = 0; i < store.getNumObjects(id); ++i) {
        MeshDataStorage& object = store.getMeshStorage(id, i);
        ObjectChannels entry{object.name, {}};
        for (std::size_t c = 0; c < object.uvChannels.size(); ++c) {
            std::lock_guard lock(object.uvChannels[c]);
            if (object.uvChannels[c].hasData)
                entry.channels.push_back(c);
        }
        objects.push_back(std::move(entry));
    }
    return objects;
}

std::string describeDropped(const std::string& assimpId, int kept, const std::vector<ObjectChannels>& objects)
{
    std::set<std::size_t> written, dropped;
    for (const auto& [name, channels] : objects)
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

// A format that writes every channel with data as the next UV set and keeps no UV set names (FBX keeps
// the names; the other formats keep one set or none).
struct GaplessFormat {
    const char* assimpId;
    const char* name;
    const char* setPrefix; // followed by the index
};

constexpr GaplessFormat kGaplessFormats[] = {
    {"gltf2", "glTF", "TEXCOORD_"},
    {"glb2", "GLB", "TEXCOORD_"},
    {"collada", "Collada", "texture coordinate set "},
};

const GaplessFormat* gaplessFormat(const std::string& assimpId)
{
    for (const GaplessFormat& format : kGaplessFormats)
        if (assimpId == format.assimpId)
            return &format;
    return nullptr;
}

// "a", "a and b", "a, b and c".
std::string joined(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

// A channel written under another index: (channel number, index).
using Move = std::pair<std::size_t, std::size_t>;

// The objects that share one renumbering, in object order.
struct MoveGroup {
    std::vector<Move> moves;
    std::vector<std::string> names;
};

// Objects grouped by how their channels moved; the largest group first, equal sizes in object order.
// Objects whose channels all kept their numbers are in no group.
std::vector<MoveGroup> groupByMoves(const std::vector<ObjectChannels>& objects)
{
    std::vector<MoveGroup> groups;
    std::map<std::vector<Move>, std::size_t> groupOf;
    for (const auto& [name, channels] : objects) {
        std::vector<Move> moves;
        for (std::size_t k = 0; k < channels.size(); ++k)
            if (channels[k] != k)
                moves.emplace_back(channels[k], k);
        if (moves.empty())
            continue;
        const auto [found, added] = groupOf.emplace(moves, groups.size());
        if (added)
            groups.push_back({std::move(moves), {}});
        groups[found->second].names.push_back(name);
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const MoveGroup& a, const MoveGroup& b) { return a.names.size() > b.names.size(); });
    return groups;
}

// Where a group's renumbering happens: every object, or its names, cut after a few.
std::string whereText(const MoveGroup& group, std::size_t objectsWithUVs)
{
    constexpr std::size_t kNamesShown = 3;
    const std::size_t count = group.names.size();
    if (count > 1 && count == objectsWithUVs)
        return "in every object";
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < count && i < kNamesShown; ++i)
        shown.push_back("\"" + group.names[i] + "\"");
    if (count <= kNamesShown)
        return "in " + joined(shown);
    shown.push_back(std::to_string(count - kNamesShown) + " more");
    return "in " + std::to_string(count) + " objects (" + joined(shown) + ")";
}

std::string describeMoves(const GaplessFormat& format, const std::vector<ObjectChannels>& objects)
{
    constexpr std::size_t kGroupsShown = 4;
    const std::vector<MoveGroup> groups = groupByMoves(objects);
    if (groups.empty())
        return {};
    const auto objectsWithUVs = static_cast<std::size_t>(std::count_if(
        objects.begin(), objects.end(), [](const ObjectChannels& object) { return !object.channels.empty(); }));
    std::vector<std::string> parts;
    std::size_t objectsLeft = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (g >= kGroupsShown) {
            objectsLeft += groups[g].names.size();
            continue;
        }
        std::vector<std::string> moves;
        for (const auto& [channel, index] : groups[g].moves)
            moves.push_back("channel " + std::to_string(channel) + " as " + format.setPrefix + std::to_string(index));
        parts.push_back(joined(moves) + " " + whereText(groups[g], objectsWithUVs));
    }
    std::string text = std::string(format.name) + " numbers UV sets without gaps and keeps no channel names, so ";
    text += groups.size() == 1 && groups[0].moves.size() == 1 ? "a channel went out under another index: "
                                                              : "channels went out under other indices: ";
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : "; ") + parts[i];
    if (objectsLeft > 0)
        return text + "; and other moves in " + std::to_string(objectsLeft) +
               (objectsLeft == 1 ? " more object." : " more objects.");
    return text + ". Every other channel kept its number.";
}

} // namespace

std::string describeRenumberedUVChannels(const std::string& assimpId, const uuids::uuid& id)
{
    const GaplessFormat* format = gaplessFormat(assimpId);
    return format ? describeMoves(*format, channelsWithData(id)) : std::string();
}

std::string describeLostUVChannels(const std::string& assimpId, const uuids::uuid& id)
{
    const int kept = keptUVChannels(assimpId);
    return kept >= 0 ? describeDropped(assimpId, kept, channelsWithData(id)) : std::string();
}

} // namespace modelexport
