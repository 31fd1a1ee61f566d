/*
 * Keeps geometry as raw bytes per stream and tracks with two flags what has gone stale: one for
 * the box and sphere, recomputed here on demand, and one for the GPU copy, cleared by RenderMesh
 * after an upload. Both setters raise the upload flag, but only new positions raise the other.
 */
#include "Mesh.h"

#include <cstring>

namespace quilm3d {

Mesh::Mesh() : uuid(uuids::uuid_system_generator{}()) {}

Mesh::Mesh(const Mesh& other)
    : buffers(other.buffers), descriptors(other.descriptors), indices(other.indices),
      boundingSphere(other.boundingSphere), aabb(other.aabb), uuid(uuids::uuid_system_generator{}()),
      aabbDirty(other.aabbDirty), dataDirty(true)
{
}

Mesh::Mesh(Mesh&& other) noexcept
    : buffers(std::move(other.buffers)), descriptors(std::move(other.descriptors)), indices(std::move(other.indices)),
      boundingSphere(other.boundingSphere), aabb(other.aabb), uuid(other.uuid), aabbDirty(other.aabbDirty),
      dataDirty(true)
{
}

void Mesh::setDataBuffer(DataStream stream, const float* data, unsigned long size, Type type, int components)
{
    descriptors[stream] = DataBufferDesc{type, components, true};
    auto& bytes = buffers[stream];
    bytes.resize(size);
    if (size > 0)
        std::memcpy(bytes.data(), data, size);
    if (stream == DataStream::Position)
        aabbDirty = true;
    dataDirty = true;
}

void Mesh::setIndices(const std::vector<std::uint32_t>& list)
{
    indices = list;
    dataDirty = true;
}

void Mesh::updateAABB()
{
    if (!aabbDirty)
        return;
    // The flag starts out true, so a mesh that never got positions reaches this line and at()
    // throws.
    const auto& positions = buffers.at(DataStream::Position);
    // The division drops an incomplete last point: 40 bytes at 12 a point give 3 points.
    std::vector<glm::vec3> points(positions.size() / sizeof(glm::vec3));
    if (!points.empty())
        std::memcpy(points.data(), positions.data(), points.size() * sizeof(glm::vec3));
    aabb.calculateFromPoints(points.data(), points.size());
    aabbDirty = false;
    boundingSphere = sphereAroundBox(aabb);
}

const AABB& Mesh::getAABB()
{
    updateAABB();
    return aabb;
}

const BoundingSphere& Mesh::getBoundingSphere()
{
    updateAABB();
    return boundingSphere;
}

} // namespace quilm3d
