/*
 * Keeps an undo and a redo history of UV channel snapshots, newest step first, each bounded by a
 * byte limit. addUndoStep copies the channels as they are now, so it has to run before the caller
 * changes them. performStep takes a step out of one history, captures the present state as its
 * counterpart for the other, and writes the old state back into SceneStorage. One mutex guards
 * both histories, and the store's lock and the channel mutexes are taken while it is held. User
 * notifications go out after it is released.
 */
#include "Undo.h"

#include <algorithm>

#include <Signaling.h>

#include <SafeLog.h>
#include "SceneStorage.h"

namespace {

constexpr int severitySuccess = 1;
constexpr int severityWarning = 3;

// The channel a pair names, or nullptr when the scene, object or channel does not exist.
UVChannelStorage* channelOf(const uuids::uuid& scene, std::uint32_t object, std::uint32_t channel)
{
    SceneStorage& store = SceneStorage::get();
    // An absent scene counts 0 objects, so this test covers it too. Without it, getMeshStorage
    // would answer with a fallback record instead of reporting the miss.
    if (object >= store.getNumObjects(scene))
        return nullptr;
    MeshDataStorage& mesh = store.getMeshStorage(scene, object);
    return channel < mesh.uvChannels.size() ? &mesh.uvChannels[channel] : nullptr;
}

std::uint64_t bytesOf(std::size_t numFloats, std::size_t numIndices)
{
    // Floats and indices take 4 bytes each: 300 floats and 600 indices make 3600 bytes. The cast
    // makes the sum 64 bits wide before it is multiplied.
    return 4u * (static_cast<std::uint64_t>(numFloats) + numIndices);
}

std::optional<Undo::ChannelSnapshot> takeSnapshot(const uuids::uuid& scene, std::uint32_t object, std::uint32_t channel)
{
    UVChannelStorage* ch = channelOf(scene, object, channel);
    if (!ch)
        return std::nullopt;
    // Held while both lists are copied, so the UVs and the indices in a snapshot belong together
    // even if a packing job is writing to the channel.
    std::lock_guard lock(*ch);
    return Undo::ChannelSnapshot{ch->hasData, ch->modified, ch->tileU, ch->tileV, object, channel,
                                 ch->currentUVs, ch->currentIndices};
}

// What the step would copy, measured before copying, so a step too large for its history costs
// no copy at all.
std::uint64_t measure(const uuids::uuid& scene, const std::vector<Undo::ChannelPair>& pairs)
{
    std::uint64_t total = 0;
    for (const auto& [object, channel] : pairs) {
        // Pairs that name no existing channel add nothing, just as they yield no snapshot later.
        if (UVChannelStorage* ch = channelOf(scene, object, channel)) {
            std::lock_guard lock(*ch);
            total += bytesOf(ch->currentUVs.size(), ch->currentIndices.size());
        }
    }
    return total;
}

// The snapshot's lists move into the channel: an applied step is not kept.
void restore(const uuids::uuid& scene, Undo::ChannelSnapshot&& snapshot)
{
    // The scene or object may have gone since the step was recorded; its snapshot is then dropped.
    UVChannelStorage* ch = channelOf(scene, snapshot.object, snapshot.channel);
    if (!ch)
        return;
    std::lock_guard lock(*ch);
    ch->hasData = snapshot.hasData;
    ch->modified = snapshot.modified;
    ch->tileU = snapshot.tileU;
    ch->tileV = snapshot.tileV;
    ch->currentUVs = std::move(snapshot.currentUVs);
    ch->currentIndices = std::move(snapshot.currentIndices);
}

std::vector<std::uint32_t> sortedUnique(std::vector<std::uint32_t> values)
{
    // unique removes only neighbouring duplicates, so the sort has to come first: 4, 1, 4 becomes
    // 1, 4.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

std::string tooLargeMessage(const char* kind, const std::string& name, std::uint64_t size, std::uint64_t limit)
{
    return std::string(kind) + ": the step " + name + " needs " + std::to_string(size) +
           " bytes, more than the limit of " + std::to_string(limit) + " bytes, and is not kept.";
}

// The step as its messages name it. A step of a scene other than the one on display changes nothing
// in sight: the name adds the name of its scene's file, which ends its Stash tile's path as well.
std::string stepLabel(const Undo::UndoStep& step, const uuids::uuid* shown)
{
    if (!shown || step.scene == *shown)
        return step.name;
    const std::string path = SceneStorage::get().getScenePath(step.scene);
    // "models/chair.fbx" gives "chair.fbx". Without a slash, find_last_of returns npos, and adding
    // 1 wraps to 0, which keeps the whole path. An absent scene has an empty path and leaves the
    // plain step name.
    const std::string file = path.substr(path.find_last_of('/') + 1);
    return file.empty() ? step.name : step.name + " in " + file;
}

// Puts a step at the front of a history and trims the history. A step that alone exceeds the
// limit is not stored: trimming would otherwise throw out every older step along with it.
bool pushStep(Undo::History& history, Undo::UndoStep step, std::uint64_t limit, const char* kind)
{
    if (step.size > limit) {
        safelog::warn("{} step {} with size {} exceeds the limit {} and is not kept.", kind, step.name, step.size,
                       limit);
        return false;
    }
    safelog::info("{} step {} with size {} added to {} cache.", kind, step.name, step.size,
                   kind[0] == 'U' ? "undo" : "redo");
    history.push_front(std::move(step));
    // The new step fits the limit by itself, so trimming removes older steps at most and never the
    // one just added.
    Undo::trimCache(history, limit);
    return true;
}

} // namespace

// Counts the bytes of the copied lists only, not the name or the snapshot records. It must run
// after the last change to the snapshots, because the limits are checked against the stored size.
void Undo::UndoStep::updateSize()
{
    size = 0;
    for (const ChannelSnapshot& snapshot : snapshots)
        size += bytesOf(snapshot.currentUVs.size(), snapshot.currentIndices.size());
}

Undo& Undo::get()
{
    static Undo instance;
    return instance;
}

Undo::Undo(std::uint64_t undoLimit, std::uint64_t redoLimit) : undoLimit(undoLimit), redoLimit(redoLimit) {}

void Undo::addUndoStep(const uuids::uuid& scene, const std::vector<ChannelPair>& pairs, const std::string& name)
{
    // Filled under the lock but sent after it, so a handler that runs at once and calls back into
    // this class does not block on the mutex.
    std::string warning;
    {
        std::lock_guard lock(mutex);
        UndoStep step{name, 0, scene, {}};
        const std::uint64_t expected = measure(scene, pairs);
        if (expected <= undoLimit) {
            step.snapshots.reserve(pairs.size());
            for (const auto& [object, channel] : pairs)
                if (auto snapshot = takeSnapshot(scene, object, channel))
                    step.snapshots.push_back(std::move(*snapshot));
            // The channel locks were released between measuring and copying, so the size is taken
            // again from the lists really held.
            step.updateSize();
        } else {
            // No snapshot was made. The measured size makes pushStep refuse the step and appears
            // in the warning.
            step.size = expected;
        }
        const std::uint64_t size = step.size;
        if (!pushStep(undoHistory, std::move(step), undoLimit, "Undo"))
            warning = tooLargeMessage("UNDO", name, size, undoLimit) + " This change cannot be undone.";
        // The redo steps lead on from a state this change replaces, so they go even when the new
        // step was too large to keep.
        redoHistory.clear();
    }
    if (!warning.empty())
        signaling.emitUserNotification(severityWarning, warning);
}

// Applies the newest step of whichever scene it belongs to. False means that the undo history was
// empty.
bool Undo::performUndoStep()
{
    return performStep(Direction::Undo, nullptr, nullptr, nullptr).has_value();
}

std::optional<uuids::uuid> Undo::performUndoStep(std::vector<std::uint32_t>& objects,
                                                 std::vector<std::uint32_t>& channels)
{
    return performStep(Direction::Undo, nullptr, &objects, &channels);
}

// The shown scene affects only the wording of the notifications, not which step is chosen.
std::optional<uuids::uuid> Undo::performUndoStep(std::vector<std::uint32_t>& objects,
                                                 std::vector<std::uint32_t>& channels, const uuids::uuid& shown)
{
    return performStep(Direction::Undo, nullptr, &objects, &channels, &shown);
}

// Passes over newer steps of other scenes. When the scene has no step, the result is false and
// both lists keep their contents.
bool Undo::performUndoStep(const uuids::uuid& scene, std::vector<std::uint32_t>& objects,
                           std::vector<std::uint32_t>& channels)
{
    return performStep(Direction::Undo, &scene, &objects, &channels).has_value();
}

bool Undo::performRedoStep()
{
    return performStep(Direction::Redo, nullptr, nullptr, nullptr).has_value();
}

std::optional<uuids::uuid> Undo::performRedoStep(std::vector<std::uint32_t>& objects,
                                                 std::vector<std::uint32_t>& channels)
{
    return performStep(Direction::Redo, nullptr, &objects, &channels);
}

std::optional<uuids::uuid> Undo::performRedoStep(std::vector<std::uint32_t>& objects,
                                                 std::vector<std::uint32_t>& channels, const uuids::uuid& shown)
{
    return performStep(Direction::Redo, nullptr, &objects, &channels, &shown);
}

bool Undo::performRedoStep(const uuids::uuid& scene, std::vector<std::uint32_t>& objects,
                           std::vector<std::uint32_t>& channels)
{
    return performStep(Direction::Redo, &scene, &objects, &channels).has_value();
}

std::optional<uuids::uuid> Undo::performStep(Direction direction, const uuids::uuid* scene,
                                             std::vector<std::uint32_t>* objects,
                                             std::vector<std::uint32_t>* channels, const uuids::uuid* shown)
{
    const bool undo = direction == Direction::Undo;
    std::vector<std::pair<int, std::string>> notifications;
    uuids::uuid changed;
    {
        std::lock_guard lock(mutex);
        History& source = undo ? undoHistory : redoHistory;
        History& target = undo ? redoHistory : undoHistory;
        const std::uint64_t targetLimit = undo ? redoLimit : undoLimit;

        // Steps run from newest to oldest, so the first match is the scene's latest. In a history
        // B, A, B a request for A takes the second step, and both B steps stay.
        auto applied = scene ? std::find_if(source.begin(), source.end(),
                                            [&](const UndoStep& step) { return step.scene == *scene; })
                             : source.begin();
        if (applied == source.end())
            return std::nullopt;
        // Moved out before the erase, which destroys the element and invalidates the iterator.
        UndoStep step = std::move(*applied);
        source.erase(applied);
        changed = step.scene;

        // The two lists are reduced separately and no longer pair up: snapshots (3, 0), (1, 1) and
        // (3, 1) give objects 1, 3 and channels 0, 1.
        if (objects && channels) {
            objects->clear();
            channels->clear();
            for (const ChannelSnapshot& snapshot : step.snapshots) {
                objects->push_back(snapshot.object);
                channels->push_back(snapshot.channel);
            }
            *objects = sortedUnique(std::move(*objects));
            *channels = sortedUnique(std::move(*channels));
        }

        // The name is copied, not moved, because the log line and the label below still read it
        // from step.
        UndoStep counterpart{step.name, 0, step.scene, {}};
        counterpart.snapshots.reserve(step.snapshots.size());
        for (ChannelSnapshot& snapshot : step.snapshots) {
            // The present state has to be captured before restore overwrites it, or the step could
            // not be reversed. A channel that no longer exists is left out of the counterpart.
            if (auto current = takeSnapshot(step.scene, snapshot.object, snapshot.channel))
                counterpart.snapshots.push_back(std::move(*current));
            restore(step.scene, std::move(snapshot));
        }
        safelog::info("{} step {} applied to storage.", undo ? "Undo" : "Redo", step.name);
        counterpart.updateSize();

        const std::uint64_t size = counterpart.size;
        const std::string label = stepLabel(step, shown);
        // The kind names the history that receives the counterpart: undoing a change produces a
        // redo step.
        if (!pushStep(target, std::move(counterpart), targetLimit, undo ? "Redo" : "Undo")) {
            if (undo) {
                // Later redo steps build on this one; without it they would restore a mix of states.
                target.clear();
                notifications.emplace_back(severityWarning, tooLargeMessage("REDO", label, size, targetLimit) +
                                                                " This change cannot be redone.");
            } else {
                notifications.emplace_back(severityWarning, tooLargeMessage("UNDO", label, size, targetLimit) +
                                                                " This change cannot be undone.");
            }
        }
        // Added last, so a warning about the counterpart reaches the user before the success
        // message.
        notifications.emplace_back(severitySuccess, (undo ? "UNDO: " : "REDO: ") + label);
    }
    for (const auto& [severity, text] : notifications)
        signaling.emitUserNotification(severity, text);
    return changed;
}

void Undo::purgeScene(const uuids::uuid& scene)
{
    // Held across both removals, so no step can move from one history to the other in between and
    // escape.
    std::lock_guard lock(mutex);
    const auto ofScene = [&](const UndoStep& step) { return step.scene == scene; };
    const auto undoRemoved = std::erase_if(undoHistory, ofScene);
    const auto redoRemoved = std::erase_if(redoHistory, ofScene);
    safelog::info("Purging scene {} removed {} undo and {} redo steps.", uuids::to_string(scene), undoRemoved,
                   redoRemoved);
}

void Undo::trimCache(History& history, std::uint64_t limit)
{
    std::uint64_t sum = 0;
    for (const UndoStep& step : history)
        sum += step.size;
    safelog::info("Checking undo/redo cache size: {}", sum);
    // Removes from the old end: sizes 40, 50, 30 with a limit of 100 sum to 120, and dropping the
    // 30 leaves 90. The sum reaches 0 with the last step, so back is not called on an empty
    // history; this relies on sizes staying unchanged once stored.
    while (sum > limit) {
        safelog::info("  Cache size {} exceeds allowed limit {}, removing oldest step.", sum, limit);
        sum -= history.back().size;
        history.pop_back();
    }
    safelog::info("  Cache trimmed to: {}", sum);
}

std::size_t Undo::undoCount()
{
    // The count can be out of date as soon as it is returned, because the lock ends with the call.
    std::lock_guard lock(mutex);
    return undoHistory.size();
}

std::size_t Undo::redoCount()
{
    std::lock_guard lock(mutex);
    return redoHistory.size();
}
