#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <StrandelLib.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Uuid.h"

// Copy and swap of UV channels, and the seam edges and stretch values the viewport shows.
class UVTools {
public:
    using SeamEdge = std::pair<std::uint32_t, std::uint32_t>;

    // For every listed object: the target channel takes the source channel's current data, its
    // data flag and tile extent, and becomes modified. A scene, object or channel that does not
    // exist is skipped. The caller records the undo step first and runs no packing job meanwhile.
    static bool copyUV(const uuids::uuid& scene, std::uint32_t source, std::uint32_t target,
                       const std::vector<std::uint32_t>& objects);
    // For every listed object: the two channels exchange their current data, data flags and tile
    // extents, and both become modified. Bad indices are skipped as for copyUV.
    static bool swapUV(const uuids::uuid& scene, std::uint32_t a, std::uint32_t b,
                       const std::vector<std::uint32_t>& objects);

    // Seam edges of an object of the scene shown in the viewport, in its channel shown in the UV
    // view, as corner positions of the engine's triangulated corner list. Appends to `seams`.
    static void getSeams(std::uint32_t objectIndex, std::vector<SeamEdge>& seams);
    // Welds the record (which must point at the caller's working copies) and appends the engine's
    // seam edges. Inconsistent records (an index outside its array, degrees not matching the
    // corners) give no edges.
    static void getSeams(StrandelLib::SimpleLibObject& object, bool triangulateFirst, std::vector<SeamEdge>& seams);
    // Seam edges of a triangle list that indexes both positions and UVs; the values are positions
    // in that index list.
    static void getSeams(const glm::vec3* positions, std::size_t numPositions, const glm::vec2* uvs, std::size_t numUVs,
                         const std::vector<std::uint32_t>& indices, std::vector<SeamEdge>& seams);

    // One value per triangle: 0 for a mapping that only scales and rotates, towards 1 with growing
    // anisotropy, 1 for a triangle that cannot be measured (degenerate, or indexing past an array).
    static std::vector<float> calculateStretch(const glm::vec3* positions, std::size_t numPositions,
                                               const glm::vec2* uvs, std::size_t numUVs,
                                               const std::vector<std::uint32_t>& indices);
};
