#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Uuid.h"

// Undo and redo of UV channel changes. Before a change, its initiator records a step: a named copy
// of the current data of every (object, channel) pair it will overwrite. Steps of all scenes share
// two histories (newest at the front), each bounded by the bytes its copies hold.
//
// Lock order: this object's mutex first, then at most one channel mutex at a time; never call in
// here while holding a channel mutex.
class Undo {
public:
    struct ChannelSnapshot {
        bool hasData = false;
        bool modified = false;
        float tileU = 0.0f;
        float tileV = 0.0f;
        std::uint32_t object = 0;
        std::uint32_t channel = 0;
        std::vector<float> currentUVs;
        std::vector<std::uint32_t> currentIndices;
    };

    struct UndoStep {
        std::string name;
        std::uint64_t size = 0; // bytes of the copied lists
        uuids::uuid scene;
        std::vector<ChannelSnapshot> snapshots;

        void updateSize();
    };

    using History = std::deque<UndoStep>;
    using ChannelPair = std::pair<std::uint32_t, std::uint32_t>; // object index, channel number

    static constexpr std::uint64_t defaultLimit = 134217728; // 128 MiB per history

    static Undo& get();

    explicit Undo(std::uint64_t undoLimit = defaultLimit, std::uint64_t redoLimit = defaultLimit);

    // Records a step of the pairs' current data and clears the redo history. A step larger than the
    // undo limit is not recorded (older steps stay) and the user is warned: the change it was meant
    // for still happens but cannot be undone. Pairs naming no object or channel are skipped.
    void addUndoStep(const uuids::uuid& scene, const std::vector<ChannelPair>& pairs, const std::string& name);

    // Applies the newest undo step of any scene; false when there is none.
    bool performUndoStep();
    // The same, and reports what changed: the step's scene (nothing when there was no step) with
    // its objects and channels, ascending and without repeats.
    std::optional<uuids::uuid> performUndoStep(std::vector<std::uint32_t>& objects, std::vector<std::uint32_t>& channels);
    // The same, for a window that shows the scene `shown`: the messages name the scene of a step of any
    // other scene, so that the user learns what changed out of sight.
    std::optional<uuids::uuid> performUndoStep(std::vector<std::uint32_t>& objects, std::vector<std::uint32_t>& channels,
                                               const uuids::uuid& shown);
    // Applies the newest undo step of the named scene only (steps of different scenes touch
    // different channels, so their order among each other does not matter).
    bool performUndoStep(const uuids::uuid& scene, std::vector<std::uint32_t>& objects,
                         std::vector<std::uint32_t>& channels);

    bool performRedoStep();
    std::optional<uuids::uuid> performRedoStep(std::vector<std::uint32_t>& objects, std::vector<std::uint32_t>& channels);
    std::optional<uuids::uuid> performRedoStep(std::vector<std::uint32_t>& objects, std::vector<std::uint32_t>& channels,
                                               const uuids::uuid& shown);
    bool performRedoStep(const uuids::uuid& scene, std::vector<std::uint32_t>& objects,
                         std::vector<std::uint32_t>& channels);

    // Drops every step of the scene from both histories.
    void purgeScene(const uuids::uuid& scene);

    // Removes the oldest steps until the history's total fits the limit.
    static void trimCache(History& history, std::uint64_t limit);

    std::size_t undoCount();
    std::size_t redoCount();

private:
    enum class Direction { Undo, Redo };

    std::optional<uuids::uuid> performStep(Direction direction, const uuids::uuid* scene,
                                           std::vector<std::uint32_t>* objects, std::vector<std::uint32_t>* channels,
                                           const uuids::uuid* shown = nullptr);

    const std::uint64_t undoLimit;
    const std::uint64_t redoLimit;
    History undoHistory;
    History redoHistory;
    std::mutex mutex;
};
