/*
 * Turns an object's polygons into separate line segments for drawing. The polygon sizes are walked
 * with a running offset into the corner list, and each polygon is checked as a whole before any of
 * its edges is written. Rejected polygons are counted and reported in one message.
 */
#include "WireframeMesh.h"

#include <SafeLog.h>

#include <quilm3d/Mesh.h>

#include <cstdint>
#include <vector>

std::shared_ptr<quilm3d::Mesh> buildWireframeMesh(const MeshDataStorage& object)
{
    const auto& corners = object.polygonVertexIndices;
    const auto& positions = object.positions;
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> pairs;
    vertices.reserve(positions.size() * 4);
    pairs.reserve(positions.size() * 4);

    std::size_t dropped = 0;
    std::size_t s = 0;
    for (const std::uint32_t n : object.polygonSizes) {
        const std::size_t start = s;
        // Advances before any skip, so later polygons stay aligned: sizes 4, 1, 3 start at corners
        // 0, 4 and 5.
        s += n;
        if (n < 2)
            continue;
        // The range test comes first; when it fails, the loop below reads no corner.
        bool valid = s <= corners.size();
        for (std::size_t k = start; valid && k < s; ++k)
            valid = corners[k] < positions.size();
        if (!valid) {
            ++dropped;
            continue;
        }
        for (std::size_t k = start; k < s; ++k) {
            // The last corner connects back to the first: a triangle starting at 5 gives 5-6, 6-7
            // and 7-5.
            const std::size_t next = k + 1 < s ? k + 1 : start;
            const auto c = static_cast<std::uint32_t>(vertices.size());
            vertices.push_back(positions[corners[k]]);
            vertices.push_back(positions[corners[next]]);
            pairs.insert(pairs.end(), {c, c + 1});
        }
    }
    if (dropped > 0)
        safelog::warn("'{}': {} polygons refer to corners that do not exist; their wireframe is not shown.",
            object.name, dropped);

    auto mesh = std::make_shared<quilm3d::Mesh>();
    mesh->setDataBuffer(quilm3d::DataStream::Position, reinterpret_cast<const float*>(vertices.data()),
        vertices.size() * sizeof(glm::vec3), quilm3d::Type::Float, 3);
    mesh->setIndices(pairs);
    return mesh;
}
