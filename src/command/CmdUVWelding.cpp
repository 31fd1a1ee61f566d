#include "CmdUVWelding.h"

#include <bit>
#include <cmath>

namespace {

constexpr uint32_t emptySlot = 0xffffffffu;

// Zero of either sign hashes as 0, so that +0.0 and -0.0 meet in the same slot.
uint64_t pattern(double d) { return d == 0.0 ? 0 : std::bit_cast<uint64_t>(d); }

uint64_t hashUV(double u, double v)
{
    const uint64_t hu = pattern(u);
    const uint64_t hv = pattern(v);
    return hu ^ (hv + 0x9e3779b9ULL + (hu << 6) + (hu >> 2));
}

// Open addressing over indices into the welded list: one flat array, no allocation per vertex. The
// table is at most half full, so probes stay short.
class UVSlots {
public:
    explicit UVSlots(size_t expected)
        : slots(std::bit_ceil(expected * 2 + 2), emptySlot), mask(slots.size() - 1),
          shift(64 - std::countr_zero(slots.size()))
    {
    }

    // The welded index of (u, v), or emptySlot after reserving the slot for `next`.
    uint32_t findOrInsert(const std::vector<SimpleLibVertex>& welded, double u, double v, uint32_t next)
    {
        // Fibonacci hashing: the top bits of the product depend on every bit of the hash, which matters
        // because coordinates such as whole numbers leave the low bits of their patterns zero.
        size_t slot = static_cast<size_t>((hashUV(u, v) * 0x9e3779b97f4a7c15ULL) >> shift);
        while (slots[slot] != emptySlot) {
            const SimpleLibVertex& held = welded[slots[slot]];
            if (held.x == u && held.y == v)
                return slots[slot];
            slot = (slot + 1) & mask;
        }
        slots[slot] = next;
        return emptySlot;
    }

private:
    std::vector<uint32_t> slots;
    size_t mask;
    int shift;
};

} // namespace

void weldUVVertices(CmdGeometry& object)
{
    std::vector<SimpleLibVertex> welded;
    welded.reserve(object.uvIndices.size());
    std::vector<uint32_t> indices;
    indices.reserve(object.uvIndices.size());
    UVSlots table(object.uvIndices.size());

    for (uint32_t index : object.uvIndices) {
        const SimpleLibVertex& vertex = object.uvVertices.at(index);
        const auto next = static_cast<uint32_t>(welded.size());
        // NaN equals nothing, so such a vertex always stays separate; it never enters the table.
        const bool comparable = !std::isnan(vertex.x) && !std::isnan(vertex.y);
        const uint32_t found = comparable ? table.findOrInsert(welded, vertex.x, vertex.y, next) : emptySlot;
        if (found != emptySlot) {
            indices.push_back(found);
            continue;
        }
        welded.push_back(vertex);
        indices.push_back(next);
    }
    welded.shrink_to_fit();
    object.uvVertices = std::move(welded);
    object.uvIndices = std::move(indices);
}
