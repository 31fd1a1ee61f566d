#pragma once

#include "Bounds.h"
#include "DataTypes.h"

#include <Uuid.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace quilm3d {

struct DataBufferDesc {
    Type type = Type::Float;
    std::int32_t components = 0; // per vertex, 1 to 4
    bool enabled = false;        // only enabled streams are uploaded
};

// The CPU copy of a piece of geometry: one tightly packed byte buffer per vertex stream, an index list
// and a box and sphere computed from the positions when asked for. A RenderMesh uploads it lazily.
class Mesh {
public:
    using Streams = std::unordered_map<DataStream, std::vector<std::uint8_t>>;
    using Descriptors = std::unordered_map<DataStream, DataBufferDesc>;

    Mesh();
    // A copy is a new piece of geometry (new id) and is uploaded again by its own RenderMesh.
    Mesh(const Mesh& other);
    // A move keeps the id.
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(const Mesh&) = delete;
    Mesh& operator=(Mesh&&) = delete;

    // Stores `size` bytes of one stream; a change of the positions makes the box stale.
    void setDataBuffer(DataStream stream, const float* data, unsigned long size, Type type, int components);
    // The stream must exist (hasDataBuffer); a missing one ends the process.
    const std::vector<std::uint8_t>& getDataBuffer(DataStream stream) const { return buffers.at(stream); }
    const DataBufferDesc& getDataBufferDesc(DataStream stream) const { return descriptors.at(stream); }
    bool hasDataBuffer(DataStream stream) const { return buffers.contains(stream); }
    const Descriptors& getRawBufferDescriptors() const { return descriptors; }

    // Replaces the index list; the box stays valid.
    void setIndices(const std::vector<std::uint32_t>& list);
    const std::vector<std::uint32_t>& getIndices() const { return indices; }

    // Recomputes box and sphere from the positions (stream 0, read as 3 floats a point) when stale.
    void updateAABB();
    const AABB& getAABB();
    const BoundingSphere& getBoundingSphere();

    const uuids::uuid& getUuid() const { return uuid; }

private:
    friend class RenderMesh;

    Streams buffers;
    Descriptors descriptors;
    std::vector<std::uint32_t> indices;
    BoundingSphere boundingSphere;
    AABB aabb;
    uuids::uuid uuid;
    bool aabbDirty = true;
    bool dataDirty = true;
};

} // namespace quilm3d
