#include "Unwrapper/UVWelding.h"

#include <array>
#include <bit>
#include <unordered_map>

namespace StrandelUnwrapper {

namespace {

// Exact equality by bit pattern, with -0 read as 0 so that equal values always meet; unlike an ordered
// comparison this stays well defined should a NaN ever reach it.
using WeldKey = std::array<uint64_t, 3>;

uint64_t Bits(double value) { return std::bit_cast<uint64_t>(value == 0.0 ? 0.0 : value); }

struct WeldKeyHash {
    size_t operator()(const WeldKey& key) const
    {
        uint64_t h = 1469598103934665603ull;
        for (uint64_t part : key)
            h = (h ^ part) * 1099511628211ull;
        return static_cast<size_t>(h ^ (h >> 32));
    }
};

} // namespace

void WeldUVVertices(UnwrapperMesh& mesh, std::vector<uint32_t>& firstCorner)
{
    std::unordered_map<WeldKey, uint32_t, WeldKeyHash> welded;
    welded.reserve(mesh.triangleUVIndices.size());
    std::vector<Vector3> vertices;
    firstCorner.clear();
    for (size_t corner = 0; corner < mesh.triangleUVIndices.size(); ++corner) {
        const Vector3& uv = mesh.uvVertices[mesh.triangleUVIndices[corner]];
        const WeldKey key = {Bits(uv.x), Bits(uv.y), Bits(uv.z)};
        const auto [it, added] = welded.emplace(key, static_cast<uint32_t>(vertices.size()));
        if (added) {
            vertices.push_back(uv);
            firstCorner.push_back(static_cast<uint32_t>(corner));
        }
        mesh.triangleUVIndices[corner] = it->second;
    }
    mesh.uvVertices = std::move(vertices);
}

} // namespace StrandelUnwrapper
